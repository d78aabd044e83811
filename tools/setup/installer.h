#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace setup {

struct Options
{
    QString directory;
    QString dbms; // "SQLite" or "PostgreSQL" as chosen; "" when none was (a new folder takes SQLite)
    QString database; // PostgreSQL: the database name (SQLite: always db\qorvi.db in the directory)
    QString server;
    QString logId;
    QString logPassword;
    bool addAdmin = true;
    QString adminId;
    QString adminName;
    QString adminPassword;
};

// Lays out an installation directory. Whatever exists stays: kvt.ini, the key file, the database and its
// rows, pictures a site replaced; only what is missing is made. Every argument and what the folder already
// holds are checked before the first byte is written, so a refused run leaves everything as it was.
class Installer
{
public:
    explicit Installer(Options options);

    // True when the folder has no kvt.ini yet, so the connection comes from the options.
    static bool isNew(const QString &directory);

    // 0 when the directory is ready, else 1 with errorText().
    int run();
    QString errorText() const { return m_error; }
    QStringList notes() const { return m_notes; }

private:
    bool checkArguments();
    bool checkExisting();
    bool checkKey();
    bool buildProfile();
    bool makeFolders();
    bool copyAssets();
    bool writeProfile();
    bool makeKey();
    bool makeDatabase();
    bool addAdministrator();
    bool fail(const QString &text);

    Options m_o;
    QString m_dir;
    QByteArray m_profile; // a new folder's kvt.ini
    QString m_error;
    QStringList m_notes;
};

} // namespace setup

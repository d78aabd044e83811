#pragma once

#include <QString>
#include <QStringList>

namespace setup {

struct Options
{
    QString directory;
    QString dbms = QStringLiteral("SQLite");
    QString database;      // PostgreSQL: the database name (SQLite: always db\qorvi.db in the directory)
    QString server;
    QString logId;
    QString logPassword;
    bool addAdmin = true;
    QString adminId;
    QString adminName;
    QString adminPassword;
};

// Lays out an installation directory. Whatever exists stays: kvt.ini, the key file, the database and its
// rows, pictures a site replaced; only what is missing is made.
class Installer
{
public:
    explicit Installer(Options options);

    // 0 when the directory is ready, else 1 with errorText().
    int run();
    QString errorText() const { return m_error; }
    QStringList notes() const { return m_notes; }

private:
    bool makeFolders();
    bool copyAssets();
    bool writeProfile();
    bool makeKey();
    bool makeDatabase();
    bool addAdministrator();
    bool fail(const QString &text);

    Options m_o;
    QString m_dir;
    QString m_error;
    QStringList m_notes;
};

} // namespace setup

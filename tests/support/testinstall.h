#pragma once

#include "testdb.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testinstall {

// A temporary installation directory as qorvi-setup leaves it: ini/kvt.ini (mode 0600) reaching a fresh
// database of this run's backend with the schema, the password key file, image/ and help/ with the pictures
// of assets/. The registry of the process is pointed at a private folder holding no value.
class TestInstall
{
public:
    explicit TestInstall(bool withSchema = true);
    ~TestInstall();
    TestInstall(const TestInstall &) = delete;
    TestInstall &operator=(const TestInstall &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    QString dir() const; // absolute native path
    QString iniPath() const; // dir() + "/ini/kvt.ini"
    testdb::TestDb &db() { return *m_db; }

    // Replaces kvt.ini with these bytes (mode 0600); the default content is db().kvtConf().
    bool writeIni(const QByteArray &bytes);
    bool removeIni();

    // Makes this the installation of the running test: gs_sysdir and the current directory are dir(), and
    // sqlca is connected to the database (auto-commit on). 0, or -1 with the database's text.
    int activate();

    // A row of QTYHXX with the password enciphered as the system stores it (needs activate() or gs_sysdir).
    bool addUser(const QString &id, const QString &name, const QString &password, const QString &lx = "1",
        const QString &isenter = "1", int fpsyzs = 10, int bssyts = 5);
    // Any statement on a connection of its own: 0 or -1.
    int exec(const QString &sql, const QVariantList &values = {});

    // The registry value "qorviinstalldir": set, or removed when `dir` is null.
    static void setRegistryInstallDir(const QString &dir);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testdb::TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_registry;
    QString m_error;
};

} // namespace testinstall

#define TESTINSTALL_VERIFY(inst) QVERIFY2((inst).isValid(), qPrintable((inst).errorText()))

/*
 * Builds an installation in a temporary folder and points the process at it. After making the
 * database, the constructor adds the folders, the copied assets, the key file and kvt.ini, and
 * stops at the first failure with its reason in m_error. activate makes the installation current
 * through the globals gs_sysdir and sqlca, while exec opens a connection of its own and addUser
 * goes through exec.
 */
#include "testinstall.h"

#include "globals/globals.h"
#include "platform/tripledes/tripledes.h"
#include "runtime/sql/transaction.h"
#include "shared/functions/f_cipher_enc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace testinstall {

namespace {

QString registryFolder;

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // ini/ is left to writeIni, and files whose name starts with a dot are left out.
        if (rel.startsWith(QLatin1String("ini/")) || QFileInfo(src).fileName().startsWith(QLatin1Char('.')))
            continue;
        const QString dst = QDir(to).filePath(rel);
        // QFile::copy does not create missing folders: for image/a.png, image must exist first.
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
    }
}

} // namespace

TestInstall::TestInstall(bool withSchema)
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_db(std::make_unique<testdb::TestDb>(withSchema))
    , m_registry(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid() || !m_registry->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    if (!m_db->isValid()) {
        m_error = m_db->errorText();
        return;
    }
    QDir d(m_dir->path());
    // ini must exist before writeIni, since opening a file does not create its folder.
    for (const char *sub : { "ini", "image", "help" })
        d.mkpath(QString::fromLatin1(sub));
    const QString assets = qEnvironmentVariable("QORVI_SOURCE_DIR") + QStringLiteral("/assets");
    copyTree(assets, m_dir->path());
    if (!tripledes::makeKeyFile(d.filePath(tripledes::keyFileName()))) {
        m_error = QStringLiteral("no key file");
        return;
    }
    if (!writeIni(m_db->kvtConf())) {
        m_error = QStringLiteral("kvt.ini cannot be written");
        return;
    }
    // No value: each test sets the one it means.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_registry->path());
    registryFolder = m_registry->path();
}

TestInstall::~TestInstall()
{
    // The destructor's body runs before the members go, so sqlca is closed before TestDb drops the
    // database.
    if (sqlca.isConnected())
        sqlca.disconnect();
    // The process must not stay in a folder that is about to be deleted.
    QDir::setCurrent(QDir::tempPath());
}

QString TestInstall::dir() const
{
    return QDir(m_dir->path()).absolutePath();
}

QString TestInstall::iniPath() const
{
    return QDir(dir()).filePath(QStringLiteral("ini/kvt.ini"));
}

bool TestInstall::writeIni(const QByteArray &bytes)
{
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The rights are narrowed while the file is still empty, before a password is written into it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(bytes) == bytes.size();
}

bool TestInstall::removeIni()
{
    return QFile::remove(iniPath());
}

int TestInstall::activate()
{
    gs_sysdir = dir();
    QDir::setCurrent(dir());
    return m_db->connect(sqlca);
}

int TestInstall::exec(const QString &sql, const QVariantList &values)
{
    rt::Transaction t;
    if (m_db->connect(t) != 0)
        return -1;
    const int rc = t.exec(sql, values);
    if (rc != 0)
        qWarning("testinstall: %s", qPrintable(t.SQLErrText));
    t.disconnect();
    return rc;
}

bool TestInstall::addUser(const QString &id, const QString &name, const QString &password, const QString &lx,
    const QString &isenter, int fpsyzs, int bssyts)
{
    // gs_sysdir points here only for the enciphering and is put back before the failure check, so
    // the call works without activate() and leaves the global as it was.
    const QString saved = gs_sysdir;
    gs_sysdir = dir();
    QString stored = password;
    const bool enciphered = f_cipher_enc(stored);
    gs_sysdir = saved;
    if (!enciphered)
        return false;
    return exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               { id, name, stored, lx, isenter, fpsyzs, bssyts })
        == 0;
}

void TestInstall::setRegistryInstallDir(const QString &dir)
{
    // System scope leads to the private folder only after a TestInstall constructor has got as far
    // as setPath.
    QSettings s(
        QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Software"), QStringLiteral("meridan_qorvi10"));
    // A null string removes the value, while an empty one that is not null is stored as an empty
    // value.
    if (dir.isNull())
        s.remove(QStringLiteral("qorviinstalldir"));
    else
        s.setValue(QStringLiteral("qorviinstalldir"), dir);
    s.sync();
}

} // namespace testinstall

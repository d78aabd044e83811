#include "tools/setup/installer.h"

#include "platform/tripledes/tripledes.h"
#include "runtime/files/profilefile.h"
#include "runtime/sql/transaction.h"
#include "runtime/text/gbk.h"
#include "shared/functions/f_cipher_enc.h"
#include "shell/globals/connectionprofile.h"
#include "shell/globals/globals.h"
#include "shell/globals/schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

const QString profileName = QStringLiteral("ini/kvt.ini");
const QString sqliteFile = QStringLiteral("db\\qorvi.db");

// Writes a new file that no one else may read, from its first byte.
bool writePrivate(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    bool done = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    while (done && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        done = n > 0;
        written += n > 0 ? n : 0;
    }
    done = ::close(fd) == 0 && done;
    if (!done)
        ::unlink(native.constData());
    return done;
}

bool keepPrivate(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool isPrivate(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

} // namespace

Installer::Installer(Options options)
    : m_o(std::move(options))
{
}

bool Installer::fail(const QString &text)
{
    m_error = text;
    return false;
}

int Installer::run()
{
    m_dir = QDir(m_o.directory).absolutePath();
    const bool done = makeFolders() && copyAssets() && writeProfile() && makeKey() && makeDatabase()
        && (!m_o.addAdmin || addAdministrator());
    return done ? 0 : 1;
}

bool Installer::makeFolders()
{
    QDir d;
    for (const QString &sub : {QString(), QStringLiteral("ini"), QStringLiteral("image"), QStringLiteral("help")}) {
        if (!d.mkpath(QDir(m_dir).filePath(sub.isEmpty() ? QStringLiteral(".") : sub)))
            return fail(QStringLiteral("不能建立目录：") + QDir(m_dir).filePath(sub));
    }
    // The configuration and the key are nobody else's business.
    ::chmod(QFile::encodeName(QDir(m_dir).filePath(QStringLiteral("ini"))).constData(), S_IRWXU);
    return true;
}

bool Installer::copyAssets()
{
    const QString root = QStringLiteral(":/install");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = from.mid(root.size() + 1);
        if (rel.compare(profileName, Qt::CaseInsensitive) == 0)
            continue;   // written from the template below
        const QString to = QDir(m_dir).filePath(rel);
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to))
            return fail(QStringLiteral("不能复制文件：") + to);
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
        ++copied;
    }
    if (copied > 0)
        m_notes << QStringLiteral("已复制 %1 个文件（图片、帮助）").arg(copied);
    return true;
}

bool Installer::writeProfile()
{
    const QString path = QDir(m_dir).filePath(profileName);
    if (QFileInfo::exists(path)) {
        if (!isPrivate(path)) {
            if (!keepPrivate(path))
                return fail(QStringLiteral("不能改为只许本用户读写：") + path);
            m_notes << QStringLiteral("kvt.ini 已改为只许本用户读写");
        }
        m_notes << QStringLiteral("保留原有的 kvt.ini：") + path;
        return true;
    }
    QFile tpl(QStringLiteral(":/install/") + profileName);
    if (!tpl.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("安装程序缺少 kvt.ini 模板"));
    if (!writePrivate(path, tpl.readAll()))
        return fail(QStringLiteral("不能写配置文件：") + path);
    const bool pg = m_o.dbms == QLatin1String("PostgreSQL");
    const QString sys = path;
    const struct
    {
        const char *key;
        QString value;
    } keys[] = {
        {"DBMS", m_o.dbms},
        {"DataBase", pg ? m_o.database : sqliteFile},
        {"LogID", pg ? m_o.logId : QString()},
        {"LogPassword", pg ? m_o.logPassword : QString()},
        {"ServerName", pg ? m_o.server : QString()},
    };
    for (const auto &k : keys) {
        if (rt::ProfileFile::setProfileString(sys, QStringLiteral("kvt_conf"), QString::fromLatin1(k.key),
                                              k.value.isNull() ? QStringLiteral("") : k.value)
            != 1)
            return fail(QStringLiteral("不能写配置文件：") + path);
    }
    if (!isPrivate(path))
        return fail(QStringLiteral("配置文件的权限不是 0600：") + path);
    m_notes << QStringLiteral("已写配置文件：") + path;
    return true;
}

bool Installer::makeKey()
{
    const QString path = QDir(m_dir).filePath(tripledes::keyFileName());
    if (QFileInfo::exists(path)) {
        if (QFileInfo(path).size() != tripledes::keyBytes)
            return fail(QStringLiteral("口令密钥文件已损坏（应为 32 字节）：") + path);
        if (!isPrivate(path))
            keepPrivate(path);
        m_notes << QStringLiteral("保留原有的口令密钥文件：") + path;
        return true;
    }
    if (!tripledes::makeKeyFile(path))
        return fail(QStringLiteral("不能建立口令密钥文件：") + path);
    m_notes << QStringLiteral("已建立口令密钥文件：") + path
               + QStringLiteral("（共用同一数据库的每台工作站都要复制这个文件）");
    return true;
}

bool Installer::makeDatabase()
{
    // The connection comes from the profile, as start-up reads it, and relative names resolve in the directory.
    QDir::setCurrent(m_dir);
    gs_sysdir = m_dir;
    const QString ini = m_dir + QStringLiteral("\\ini\\kvt.ini");
    qorvi_read_connection(sqlca, ini);

    if (sqlca.DBMS.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        QString file = sqlca.Database.trimmed();
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo info(QDir(m_dir), file);
        if (!info.exists()) {
            QDir().mkpath(info.absolutePath());
            // The users' table lives in this file: private like the key.
            if (!writePrivate(info.absoluteFilePath(), QByteArray()))
                return fail(QStringLiteral("不能建立数据库文件：") + info.absoluteFilePath());
            m_notes << QStringLiteral("已建立数据库文件：") + info.absoluteFilePath();
        }
    }
    if (sqlca.connect() != 0)
        return fail(QStringLiteral("不能连接数据库：") + sqlca.SQLErrText);
    if (qorvi_create_schema(sqlca) != 0)
        return fail(QStringLiteral("不能建立数据表：") + sqlca.SQLErrText);
    m_notes << QStringLiteral("数据表齐全");
    return true;
}

bool Installer::addAdministrator()
{
    const QString id = rt::gbk::trim(m_o.adminId);
    const QString name = rt::gbk::trim(m_o.adminName);
    if (id.isEmpty())
        return fail(QStringLiteral("管理员代码不能为空"));
    if (!rt::gbk::canEncode(id) || rt::gbk::length(id) > 20)
        return fail(QStringLiteral("管理员代码最多 20 个字节（10 个汉字）"));
    if (name.isEmpty())
        return fail(QStringLiteral("管理员名称不能为空"));
    if (!rt::gbk::canEncode(name) || rt::gbk::length(name) > 40)
        return fail(QStringLiteral("管理员名称最多 40 个字节（20 个汉字）"));
    if (m_o.adminPassword.isEmpty())
        return fail(QStringLiteral("管理员口令不能为空"));
    if (!rt::gbk::canEncode(m_o.adminPassword) || rt::gbk::length(m_o.adminPassword) > tripledes::maxPasswordBytes)
        return fail(QStringLiteral("管理员口令最多 13 个字节"));

    qint32 count = 0;
    if (sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXX WHERE YH_ID = ?"), {id}, {&count}) != 0)
        return fail(QStringLiteral("不能读用户表：") + sqlca.SQLErrText);
    if (count > 0) {
        m_notes << QStringLiteral("用户 %1 已存在，未改动").arg(id);
        return true;
    }
    QString stored = m_o.adminPassword;
    if (!f_cipher_enc(stored))
        return fail(QStringLiteral("口令不能加密（口令密钥文件读不到）"));
    if (sqlca.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, name, stored, QStringLiteral("1"), QStringLiteral("1"), 10, 5})
        != 0)
        return fail(QStringLiteral("不能添加管理员：") + sqlca.SQLErrText);
    m_notes << QStringLiteral("已添加管理员：%1 %2").arg(id, name);
    return true;
}

} // namespace setup

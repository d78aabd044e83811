/*
 * Sets up an installation folder, or completes one that exists: subfolders, images and help,
 * kvt.ini, the password key, the database tables and, if asked, an administrator. run() first
 * makes its checks on the options, the existing kvt.ini and the key, so that a refusal comes
 * before any folder or file is made. The writing steps then run in a fixed order, because later
 * ones read what earlier ones left. Each step keeps what it finds, so a run that stopped halfway
 * can be repeated. A failing step puts its text in m_error and ends the run, while successes
 * collect in m_notes.
 */
#include "tools/setup/installer.h"

#include "globals/connectionprofile.h"
#include "globals/globals.h"
#include "globals/schema.h"
#include "platform/tripledes/tripledes.h"
#include "runtime/files/profilefile.h"
#include "runtime/files/regularfile.h"
#include "runtime/sql/transaction.h"
#include "runtime/text/gbk.h"
#include "shared/functions/f_cipher_enc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

// Relative both to the installation folder and to the resource root :/install, where the template
// lies.
const QString profileName = QStringLiteral("ini/kvt.ini");
// Stored in kvt.ini with the backslash; the code here turns it into a slash before it looks for
// the file.
const QString sqliteFile = QStringLiteral("db\\qorvi.db");

// Writes a new file that no one else may read, from its first byte.
bool writePrivate(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the open fail if anything already has this name, so an existing file is never
    // emptied or overwritten.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode given to open() is narrowed by the umask; fchmod sets exactly 0600, before the
    // first byte is written.
    bool done = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    while (done && written < bytes.size()) {
        // write() may take fewer bytes than offered, so each round goes on from `written`. Zero or
        // an error ends the loop as a failure; with empty `bytes` the loop does not run and an
        // empty file results.
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        done = n > 0;
        written += n > 0 ? n : 0;
    }
    // close() stands first so that the descriptor is released even when writing failed.
    done = ::close(fd) == 0 && done;
    // A partial file must not stay, or the next run would find it and keep it as an existing one.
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
    struct stat st
    {
    };
    // 077 covers the bits of group and others: 0644 leaves 044 and is not private, 0600 leaves 0.
    // A file that cannot be examined counts as not private.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

// A tab or another control character cannot be typed into the sign-in's fields.
bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

const QString outsideGbk = QStringLiteral("含有不能保存的字符（GBK 以外的字符，如表情符号）");
const QString notTypeable = QStringLiteral("不能含有制表符或其他控制字符（登录时无法输入）");

} // namespace

Installer::Installer(Options options)
    : m_o(std::move(options))
{
}

// Returns false in every case, so that a step can set the message and leave in one statement.
bool Installer::fail(const QString &text)
{
    m_error = text;
    return false;
}

// Only a missing kvt.ini makes a folder new, even if a key or a database is already there. The
// answer changes once writeProfile() has run, so the steps that depend on it come earlier.
bool Installer::isNew(const QString &directory)
{
    return !QFileInfo::exists(QDir(directory).filePath(profileName));
}

int Installer::run()
{
    // Made absolute now, because makeDatabase() changes the current directory.
    m_dir = QDir(m_o.directory).absolutePath();
    if (!checkArguments() || !checkExisting())
        return 1;
    // The default is filled in only after checkExisting(). Earlier, a re-run without options in a
    // PostgreSQL folder would look like a request for SQLite and be refused.
    if (m_o.dbms.isEmpty())
        m_o.dbms = QStringLiteral("SQLite");
    if (!buildProfile() || !checkKey())
        return 1;
    // The order matters: folders before files, kvt.ini before makeDatabase() reads it, the key and
    // the tables before addAdministrator() needs both. The first false skips the rest.
    const bool done = makeFolders() && copyAssets() && writeProfile() && makeKey() && makeDatabase()
        && (!m_o.addAdmin || addAdministrator());
    return done ? 0 : 1;
}

bool Installer::checkArguments()
{
    // What a new folder writes into kvt.ini has to read back as given.
    if (isNew(m_dir) && m_o.dbms == QLatin1String("PostgreSQL")) {
        // Only the PostgreSQL values are looked at: for SQLite, buildProfile() writes none of
        // these options.
        const struct
        {
            const char *what;
            QString value;
        } fields[] = { { "--server", m_o.server }, { "--database", m_o.database }, { "--db-user", m_o.logId },
            { "数据库口令", m_o.logPassword } };
        for (const auto &f : fields) {
            if (hasControl(f.value))
                return fail(QString::fromUtf8(f.what) + QStringLiteral("不能含有制表符或其他控制字符"));
            if (!rt::gbk::canEncode(f.value))
                return fail(QString::fromUtf8(f.what) + outsideGbk);
        }
    }
    if (!m_o.addAdmin)
        return true;
    // The id and the password are typed into the sign-in window; the name is only shown.
    const struct
    {
        const char *what;
        QString value;
        bool typed;
        // Counted in GBK bytes, where a Chinese character takes two, so ten of them fill the 20
        // bytes of the id. Id and name are trimmed first, so blanks alone count as empty; the
        // password is taken exactly as given.
        int maxBytes;
        const char *tooLong;
    } fields[] = {
        { "管理员代码", rt::gbk::trim(m_o.adminId), true, 20, "最多 20 个字节（10 个汉字）" },
        { "管理员名称", rt::gbk::trim(m_o.adminName), false, 40, "最多 40 个字节（20 个汉字）" },
        { "管理员口令", m_o.adminPassword, true, tripledes::maxPasswordBytes, "最多 13 个字节（一个汉字占 2 个字节）" },
    };
    for (const auto &f : fields) {
        const QString what = QString::fromUtf8(f.what);
        if (f.value.isEmpty())
            return fail(what + QStringLiteral("不能为空"));
        if (f.typed && hasControl(f.value))
            return fail(what + notTypeable);
        // Comes before the length test, which counts the bytes of the GBK form.
        if (!rt::gbk::canEncode(f.value))
            return fail(what + outsideGbk);
        // Seven Chinese characters make 14 bytes and are refused as a password, since the limit is
        // 13.
        if (rt::gbk::length(f.value) > f.maxBytes)
            return fail(what + QString::fromUtf8(f.tooLong));
    }
    return true;
}

// An existing kvt.ini is kept, so options that say otherwise would be ignored: refuse them instead.
bool Installer::checkExisting()
{
    if (isNew(m_dir))
        return true;
    // Used only to hold the stored settings; no connection is opened here.
    rt::Transaction stored;
    qorvi_read_connection(stored, QDir(m_dir).filePath(profileName));
    const QString keep = QStringLiteral("；已有的设置没有改动。要换数据库，请改 kvt.ini 或另选一个目录");
    const QString dbms = stored.DBMS.trimmed();
    // An empty dbms means that neither database was asked for, and then whatever kvt.ini names is
    // accepted.
    if (!m_o.dbms.isEmpty() && m_o.dbms.compare(dbms, Qt::CaseInsensitive) != 0)
        return fail(
            QStringLiteral("本目录的 kvt.ini 用的是 %1 数据库，与所给的 %2 不符")
                .arg(dbms.isEmpty() ? QStringLiteral("（未设）") : dbms,
                    m_o.dbms == QLatin1String("PostgreSQL") ? QStringLiteral("--pg") : QStringLiteral("--sqlite"))
            + keep);
    const struct
    {
        const char *option;
        const char *key;
        QString given;
        QString kept;
    } fields[] = {
        { "--server", "ServerName", m_o.server, stored.ServerName },
        { "--database", "DataBase", m_o.database, stored.Database },
        { "--db-user", "LogID", m_o.logId, stored.LogID },
    };
    for (const auto &f : fields) {
        // An option that was not given cannot contradict anything. Blanks around either value are
        // ignored, so "db1 " matches a stored "db1".
        if (!f.given.isEmpty() && f.given.trimmed() != f.kept.trimmed())
            return fail(QStringLiteral("%1 %2 与 kvt.ini 的 %3（%4）不符")
                            .arg(QLatin1String(f.option), f.given, QLatin1String(f.key), f.kept.trimmed())
                + keep);
    }
    return true;
}

// A new key deciphers none of the passwords stored with the first one: nobody could sign in any more.
bool Installer::checkKey()
{
    const QString path = QDir(m_dir).filePath(tripledes::keyFileName());
    // A key that is already there is accepted by its size alone and ends the check without
    // touching the database.
    if (QFileInfo::exists(path)) {
        if (QFileInfo(path).size() != tripledes::keyBytes)
            return fail(QStringLiteral("口令密钥文件已损坏（应为 32 字节）：") + path);
        return true;
    }
    rt::Transaction t;
    // A new folder has no kvt.ini yet, so the connection is put together from the options, with
    // the same database values that buildProfile() writes.
    if (isNew(m_dir)) {
        const bool pg = m_o.dbms == QLatin1String("PostgreSQL");
        t.DBMS = pg ? m_o.dbms : QStringLiteral("SQLite");
        t.Database = pg ? m_o.database : sqliteFile;
        t.ServerName = m_o.server;
        t.LogID = m_o.logId;
        t.LogPass = m_o.logPassword;
        t.AutoCommit = true;
    } else {
        qorvi_read_connection(t, QDir(m_dir).filePath(profileName));
    }
    if (t.DBMS.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        QString file = t.Database.trimmed();
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo info(QDir(m_dir), file);
        if (!info.exists())
            return true; // a database still to be made holds no password
        // The current directory is not yet the installation folder, so a relative name would lead
        // to another file.
        t.Database = info.absoluteFilePath();
    }
    if (t.connect() != 0)
        return fail(QStringLiteral("不能连接数据库：") + t.SQLErrText);
    // Only a table that is not there means no password: a user who may not read it must not get a new key.
    const bool sqlite = t.DBMS.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
    // Both queries count catalogue entries, so a missing table gives 0 and not an error. SQLite
    // compares the name without regard to case; to_regclass gives NULL for an unknown table, which
    // matches no row.
    const QString exists = sqlite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'QTYHXX' COLLATE NOCASE")
        : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE oid = to_regclass('qtyhxx')");
    qint64 tables = 0;
    if (t.selectInto(exists, {}, { &tables }) != 0) {
        // Copied before disconnecting, so that the message still tells about the query that
        // failed.
        const QString text = t.SQLErrText;
        t.disconnect();
        return fail(QStringLiteral("不能查看用户表 QTYHXX 是否存在：") + text);
    }
    qint64 enciphered = 0;
    // Without the table the second query is not run and the count stays 0, which permits a new
    // key. Any stored password, even one, leads to the refusal below.
    if (tables > 0
        && t.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXX WHERE YH_KL IS NOT NULL AND YH_KL <> ''"), {},
               { &enciphered })
            != 0) {
        const QString text = t.SQLErrText;
        t.disconnect();
        return fail(QStringLiteral("不能读用户表 QTYHXX，不知道其中有没有加密的口令，所以不建立新的口令密钥：") + text);
    }
    t.disconnect();
    if (enciphered > 0)
        return fail(QStringLiteral("用户表 QTYHXX 已有 %1 个加密的口令，本目录却没有口令密钥文件 %2；新的密钥解不开"
                                   "这些口令，谁也不能再登录。请把首次安装目录中的 ini/qorvi.key 复制到这里，"
                                   "再运行 qorvi-setup")
                        .arg(enciphered)
                        .arg(path));
    return true;
}

// The new folder's kvt.ini, built in memory: each value must read back as given, or the run would fail after
// writing the folder, and every re-run the same way.
bool Installer::buildProfile()
{
    // For an existing folder m_profile stays empty; writeProfile() then keeps the old file and
    // does not use it.
    if (!isNew(m_dir))
        return true;
    QFile tpl(QStringLiteral(":/install/") + profileName);
    if (!tpl.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("安装程序缺少 kvt.ini 模板"));
    QByteArray profile = tpl.readAll();
    const bool pg = m_o.dbms == QLatin1String("PostgreSQL");
    // `key` is the name in kvt.ini, `what` the option or term shown to the user. With SQLite the
    // last three values are written empty, so nothing from the template remains in them.
    const struct
    {
        const char *key;
        const char *what;
        QString value;
    } keys[] = {
        { "DBMS", "--pg", m_o.dbms },
        { "DataBase", "--database", pg ? m_o.database : sqliteFile },
        { "LogID", "--db-user", pg ? m_o.logId : QString() },
        { "LogPassword", "数据库口令", pg ? m_o.logPassword : QString() },
        { "ServerName", "--server", pg ? m_o.server : QString() },
    };
    const QString section = QStringLiteral("kvt_conf");
    for (const auto &k : keys) {
        const QString key = QString::fromLatin1(k.key);
        const QString value = k.value.isNull() ? QStringLiteral("") : k.value;
        // Writes the value into the buffer and reads it back at once. A password " pw" would come
        // back as "pw" because reading strips the blank, so it is refused here and not at the
        // first connection.
        if (!rt::ProfileFile::setValueIn(profile, section, key, value)
            || rt::ProfileFile::valueIn(profile, section, key, QString()) != value)
            return fail(QString::fromUtf8(k.what)
                + QStringLiteral("不能以空格开头或结尾，也不能用引号括起：kvt.ini 读回时会去掉它们，"
                                 "再连接数据库就会失败"));
    }
    m_profile = profile;
    return true;
}

bool Installer::makeFolders()
{
    QDir d;
    // The empty entry stands for the installation folder itself. mkpath() also succeeds for a
    // folder that exists, so a re-run passes.
    for (const QString &sub : { QString(), QStringLiteral("ini"), QStringLiteral("image"), QStringLiteral("help") }) {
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
        // Cuts off the root and the slash after it: ":/install/image/a.png" becomes "image/a.png".
        const QString rel = from.mid(root.size() + 1);
        if (rel.compare(profileName, Qt::CaseInsensitive) == 0)
            continue; // written from the template below
        const QString to = QDir(m_dir).filePath(rel);
        // A file already in place is kept, even if its contents differ from the packed one.
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to))
            return fail(QStringLiteral("不能复制文件：") + to);
        // Files copied out of Qt resources arrive read-only; this gives the owner write access and
        // lets others read.
        QFile::setPermissions(
            to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ++copied;
    }
    if (copied > 0)
        m_notes << QStringLiteral("已复制 %1 个文件（图片、帮助）").arg(copied);
    return true;
}

bool Installer::writeProfile()
{
    const QString path = QDir(m_dir).filePath(profileName);
    // An existing kvt.ini keeps its contents; only its access is narrowed, and failing to do so
    // ends the run.
    if (QFileInfo::exists(path)) {
        if (!isPrivate(path)) {
            if (!keepPrivate(path))
                return fail(QStringLiteral("不能改为只许本用户读写：") + path);
            m_notes << QStringLiteral("kvt.ini 已改为只许本用户读写");
        }
        m_notes << QStringLiteral("保留原有的 kvt.ini：") + path;
        return true;
    }
    // Written once, whole: a run killed at any moment leaves no kvt.ini or the complete one.
    if (!rt::replaceFile(path, m_profile, S_IRUSR | S_IWUSR))
        return fail(QStringLiteral("不能写配置文件：") + path);
    // Asks the file system for the result, since some mounts do not apply the requested mode.
    if (!isPrivate(path))
        return fail(QStringLiteral("配置文件的权限不是 0600：") + path);
    m_notes << QStringLiteral("已写配置文件：") + path;
    return true;
}

bool Installer::makeKey()
{
    const QString path = QDir(m_dir).filePath(tripledes::keyFileName());
    // checkKey() has already refused a key file of the wrong size, so what is found here can be
    // kept.
    if (QFileInfo::exists(path)) {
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
    // Fills the global sqlca, which stays connected afterwards: addAdministrator() works on the
    // same connection.
    qorvi_read_connection(sqlca, ini);

    if (sqlca.DBMS.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        QString file = sqlca.Database.trimmed();
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo info(QDir(m_dir), file);
        // Made before connecting, so that the file has mode 0600 from the start and not one left
        // to the umask. SQLite accepts an empty file as an empty database.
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
    // Called on every run, also for a database that existed before.
    if (qorvi_create_schema(sqlca) != 0)
        return fail(QStringLiteral("不能建立数据表：") + sqlca.SQLErrText);
    m_notes << QStringLiteral("数据表齐全");
    return true;
}

bool Installer::addAdministrator()
{
    // Checked with every other argument before anything was written.
    const QString id = rt::gbk::trim(m_o.adminId);
    const QString name = rt::gbk::trim(m_o.adminName);

    qint32 count = 0;
    if (sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXX WHERE YH_ID = ?"), { id }, { &count }) != 0)
        return fail(QStringLiteral("不能读用户表：") + sqlca.SQLErrText);
    // An existing user is left alone and the run still succeeds: the name and password given in
    // the options are not applied.
    if (count > 0) {
        m_notes << QStringLiteral("用户 %1 已存在，未改动").arg(id);
        return true;
    }
    // f_cipher_enc() replaces its argument in place, so it works on a copy and the option keeps
    // the typed text. It needs the key that makeKey() provided; if it fails, no row is inserted.
    QString stored = m_o.adminPassword;
    if (!f_cipher_enc(stored))
        return fail(QStringLiteral("口令不能加密（口令密钥文件读不到）"));
    // The values are bound to the placeholders in the order of the column list, so a change to one
    // needs the same change to the other. 10 goes to FPSYZS and 5 to BSSYTS.
    if (sqlca.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { id, name, stored, QStringLiteral("1"), QStringLiteral("1"), 10, 5 })
        != 0)
        return fail(QStringLiteral("不能添加管理员：") + sqlca.SQLErrText);
    m_notes << QStringLiteral("已添加管理员：%1 %2").arg(id, name);
    return true;
}

} // namespace setup

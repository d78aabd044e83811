#include "runtime/sql/sqlitedialect.h"

#include "runtime/sql/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace rt {

QString SqliteDialect::name() const
{
    return QStringLiteral("SQLite");
}

QString SqliteDialect::scriptFolder() const
{
    return QStringLiteral("sqlite");
}

QString SqliteDialect::driverName() const
{
    return QStringLiteral("QSQLITE");
}

bool SqliteDialect::configure(QSqlDatabase &db, const Transaction &trans, QString *error) const
{
    QString file = trans.Database.trimmed();
    if (file.isEmpty()) {
        *error = QStringLiteral("没有指定数据库文件");
        return false;
    }
    // The profile writes Windows paths; the file is found relative to the current directory.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(QDir::current(), file);
    // Opening a missing file would make a new, empty database and hide the mistake.
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("数据库文件不存在：") + QDir::toNativeSeparators(info.absoluteFilePath());
        return false;
    }
    db.setDatabaseName(info.absoluteFilePath());
    QString options = trans.DBParm.trimmed();
    if (!options.contains(QLatin1String("QSQLITE_BUSY_TIMEOUT")))
        options = options.isEmpty() ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000")
                                    : options + QStringLiteral(";QSQLITE_BUSY_TIMEOUT=5000");
    db.setConnectOptions(options);
    return true;
}

QStringList SqliteDialect::sessionStatements(const Transaction &) const
{
    // SQLite opens files lazily: reading the catalogue is what tells a foreign file from a database.
    // Statement journals stay in memory: once one of a long transaction spills to a file, every later statement
    // of it writes its pages there, which doubles the time a save of many rows takes.
    return { QStringLiteral("SELECT count(*) FROM sqlite_master"), QStringLiteral("PRAGMA case_sensitive_like = ON"),
        QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA temp_store = MEMORY") };
}

QString SqliteDialect::dateTimeType() const
{
    return QStringLiteral("TEXT");
}

QString SqliteDialect::identityColumn(const QString &column) const
{
    // Filled by a trigger after the insert, so that the column can also be part of a composite key.
    return column + QStringLiteral(" INTEGER");
}

int SqliteDialect::syncIdentity(Transaction &, const QString &, const QString &) const
{
    // The trigger numbers from the largest value present, so there is nothing to catch up.
    return 0;
}

// An upsert that does nothing (SQLite 3.24 on): the conflict costs no error, so the transaction goes on.
QString SqliteDialect::skipExistingKeys(const QStringList &keyColumns) const
{
    return QStringLiteral(" ON CONFLICT (") + keyColumns.join(QStringLiteral(", ")) + QStringLiteral(") DO NOTHING");
}

} // namespace rt

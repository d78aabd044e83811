#include "runtime/sql/postgresdialect.h"

#include "runtime/sql/transaction.h"

#include <QDateTime>
#include <QLibrary>
#include <QSqlDriver>

#include <algorithm>

namespace rt {

QString PostgresDialect::name() const
{
    return QStringLiteral("PostgreSQL");
}

QString PostgresDialect::scriptFolder() const
{
    return QStringLiteral("postgresql");
}

QString PostgresDialect::driverName() const
{
    return QStringLiteral("QPSQL");
}

bool PostgresDialect::configure(QSqlDatabase &db, const Transaction &trans, QString *error) const
{
    QString server = trans.ServerName.trimmed();
    QString host = server;
    int port = -1;
    // host, host:port, [v6-address]:port
    if (server.startsWith(QLatin1Char('['))) {
        const int close = server.indexOf(QLatin1Char(']'));
        if (close < 0) {
            *error = QStringLiteral("服务器名称无效：") + server;
            return false;
        }
        host = server.mid(1, close - 1);
        const QString rest = server.mid(close + 1);
        if (rest.startsWith(QLatin1Char(':'))) {
            bool ok = false;
            port = rest.mid(1).toInt(&ok);
            if (!ok || port <= 0 || port > 65535) {
                *error = QStringLiteral("服务器端口无效：") + server;
                return false;
            }
        }
    } else if (server.count(QLatin1Char(':')) == 1) {
        const int colon = server.indexOf(QLatin1Char(':'));
        host = server.left(colon);
        bool ok = false;
        port = server.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            *error = QStringLiteral("服务器端口无效：") + server;
            return false;
        }
    }
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    if (trans.Database.trimmed().isEmpty()) {
        *error = QStringLiteral("没有指定数据库名称");
        return false;
    }
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(trans.Database.trimmed());
    db.setUserName(trans.LogID.trimmed());
    // A password of one blank is the profile's default, not a password.
    db.setPassword(trans.LogPass == QLatin1String(" ") ? QString() : trans.LogPass);
    // A server that does not answer, or a dead link, becomes an error instead of a wait without end: keepalives
    // find an idle link dead within about a minute, the user timeout a link that dies under a statement.
    QString options = trans.DBParm.trimmed();
    static const char *const defaults[][2]
        = { { "connect_timeout", "10" }, { "keepalives", "1" }, { "keepalives_idle", "30" },
              { "keepalives_interval", "10" }, { "keepalives_count", "3" }, { "tcp_user_timeout", "60000" } };
    const QStringList given = options.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const auto &option : defaults) {
        const QString key = QLatin1String(option[0]);
        const bool named = std::any_of(given.begin(), given.end(), [&](const QString &o) {
            return o.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!named)
            options += (options.isEmpty() ? QString() : QStringLiteral(";")) + key + u'=' + QLatin1String(option[1]);
    }
    db.setConnectOptions(options);
    return true;
}

QStringList PostgresDialect::sessionStatements(const Transaction &) const
{
    return { QStringLiteral("SET client_encoding TO 'UTF8'"), QStringLiteral("SET standard_conforming_strings TO on"),
        QStringLiteral("SET datestyle TO 'ISO, YMD'"),
        // "already exists, skipping" and the like are not for the user's console.
        QStringLiteral("SET client_min_messages TO warning") };
}

namespace {

// libpq as the Qt driver loaded it: looked up at run time, so that the program does not link it itself.
struct LibPq
{
    using Consume = int (*)(void *);
    using Status = int (*)(const void *);
    Consume consumeInput = nullptr;
    Status status = nullptr;
    LibPq()
    {
        for (const QString &name : { QStringLiteral("pq"), QStringLiteral("libpq") }) {
            QLibrary lib(name, 5);
            if (!lib.load()) {
                lib.setFileName(name);
                if (!lib.load())
                    continue;
            }
            consumeInput = reinterpret_cast<Consume>(lib.resolve("PQconsumeInput"));
            status = reinterpret_cast<Status>(lib.resolve("PQstatus"));
            if (consumeInput && status)
                return;
        }
        consumeInput = nullptr;
        status = nullptr;
    }
};

} // namespace

bool PostgresDialect::isConnectionLost(const QSqlDatabase &db) const
{
    if (!db.isOpen() || !db.driver())
        return true;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    void *conn = *static_cast<void *const *>(handle.constData());
    static const LibPq pq;
    if (!conn || !pq.status)
        return false;
    constexpr int connectionOk = 0; // CONNECTION_OK
    // Reads what the server sent while the connection was idle, without waiting: the first read takes its last
    // words, if any ("terminating connection ..."), the second meets the end of the stream and marks it bad.
    for (int read = 0; read < 2; ++read) {
        if (pq.status(conn) != connectionOk || pq.consumeInput(conn) == 0)
            return true;
    }
    return pq.status(conn) != connectionOk;
}

QVariant PostgresDialect::fromDb(const QVariant &value) const
{
    // timestamp(3) holds local wall-clock time; keep its fields as they are, whatever zone the driver assumed.
    if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
        const QDateTime t = value.toDateTime();
        return QDateTime(t.date(), t.time());
    }
    return value;
}

QString PostgresDialect::dateTimeType() const
{
    return QStringLiteral("timestamp(3)");
}

QString PostgresDialect::identityColumn(const QString &column) const
{
    return column + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY");
}

int PostgresDialect::syncIdentity(Transaction &trans, const QString &table, const QString &column) const
{
    if (!isIdentifier(table) || !isIdentifier(column))
        return -1;
    const QString sql = QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%2), 0) + 1, false) "
                                       "FROM %1")
                            .arg(table, column);
    qint64 next = 0;
    return trans.selectInto(sql, { table.toLower(), column.toLower() }, { &next });
}

// A conflict on the key does nothing and raises no error, so the transaction is not aborted.
QString PostgresDialect::skipExistingKeys(const QStringList &keyColumns) const
{
    return QStringLiteral(" ON CONFLICT (") + keyColumns.join(QStringLiteral(", ")) + QStringLiteral(") DO NOTHING");
}

} // namespace rt

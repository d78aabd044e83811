/*
 * Runs SQL over one named Qt connection and reports the outcome in SQLCode, SQLDBCode, SQLErrText
 * and SQLNRows besides the return value. connect() chooses a dialect, configures the handle and
 * opens a session. A statement then passes beforeStatement(), which may reconnect, begins a
 * transaction unless AutoCommit is set, and runs through prepareAndRun(). commit() or rollback()
 * ends that transaction. The state has no lock, and a Qt connection belongs to the thread that
 * created it.
 */
#include "runtime/sql/transaction.h"

#include "runtime/sql/dialect.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace rt {

namespace {

// Numbers the connection names: adding a database under a name already in use would replace the
// earlier connection.
QAtomicInt connectionCounter;

// Takes the server's text first, then the driver's, then Qt's combined one; "no such table ()" is
// cut to "no such table".
QString databaseText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    // The driver puts the server's error code in brackets after its text, empty ones when there is none.
    if (text.endsWith(QLatin1String("()")))
        text = text.chopped(2).trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// A code that is not a plain decimal number gives -1: "23505" becomes 23505, but "42P01" becomes
// -1.
long nativeCode(const QSqlError &e)
{
    bool ok = false;
    const long code = e.nativeErrorCode().toLong(&ok);
    return ok ? code : -1;
}

// Fractions are cut toward zero, so 3.9 becomes 3, and 40000 is refused for a qint16 instead of
// wrapping.
template<class T> bool convertInteger(const QVariant &value, QVariant *out)
{
    bool ok = false;
    qint64 v = 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max()))
            return false;
        v = qint64(d);
        ok = true;
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString s = value.toString().trimmed();
        // Whole numbers are tried first because a double would round large ones, such as
        // 9007199254740993; "12.0" takes the second way.
        v = s.toLongLong(&ok);
        if (!ok) {
            const double d = s.toDouble(&ok);
            if (ok && (d < double(std::numeric_limits<T>::min()) || d > double(std::numeric_limits<T>::max())))
                return false;
            v = qint64(d);
        }
    } else {
        v = value.toLongLong(&ok);
    }
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    *out = QVariant::fromValue(T(v));
    return true;
}

} // namespace

bool Out::assign(const QVariant &value) const
{
    QVariant converted;
    if (!convert(value, &converted))
        return false;
    store(converted);
    return true;
}

// Converts without touching the receiver, which lets selectInto() check a whole row before it
// stores anything. A NULL becomes a null text, 0, 0.0 or an invalid date-time; the Variant kind
// alone passes the value on unchanged.
bool Out::convert(const QVariant &value, QVariant *converted) const
{
    const bool null = value.isNull();
    switch (m_kind) {
    case Kind::Text:
        if (null)
            *converted = QString();
        else if (value.typeId() == QMetaType::QDateTime)
            *converted = Dialect::dateTimeText(value.toDateTime());
        else
            *converted = value.toString();
        return true;
    case Kind::Int16:
        if (null) {
            *converted = QVariant::fromValue(qint16(0));
            return true;
        }
        return convertInteger<qint16>(value, converted);
    case Kind::Int32:
        if (null) {
            *converted = QVariant::fromValue(qint32(0));
            return true;
        }
        return convertInteger<qint32>(value, converted);
    case Kind::Int64:
        if (null) {
            *converted = QVariant::fromValue(qint64(0));
            return true;
        }
        return convertInteger<qint64>(value, converted);
    case Kind::Double: {
        if (null) {
            *converted = 0.0;
            return true;
        }
        bool ok = false;
        const double v
            = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok)
            return false;
        *converted = v;
        return true;
    }
    case Kind::DateTime: {
        if (null) {
            *converted = QDateTime();
            return true;
        }
        if (value.typeId() == QMetaType::QDateTime) {
            *converted = value.toDateTime();
            return true;
        }
        // Handles back-ends that keep date-times as text. An empty text is not a NULL, so it fails
        // here.
        const QDateTime parsed = Dialect::dateTimeFromText(value.toString());
        if (!parsed.isValid())
            return false;
        *converted = parsed;
        return true;
    }
    case Kind::Variant:
        *converted = value;
        return true;
    }
    return false;
}

// Expects a value that convert() made for the same kind. The casts rely on m_kind matching the
// variable behind m_ptr, which must still exist.
void Out::store(const QVariant &converted) const
{
    switch (m_kind) {
    case Kind::Text:
        *static_cast<QString *>(m_ptr) = converted.toString();
        break;
    case Kind::Int16:
        *static_cast<qint16 *>(m_ptr) = converted.value<qint16>();
        break;
    case Kind::Int32:
        *static_cast<qint32 *>(m_ptr) = converted.value<qint32>();
        break;
    case Kind::Int64:
        *static_cast<qint64 *>(m_ptr) = converted.value<qint64>();
        break;
    case Kind::Double:
        *static_cast<double *>(m_ptr) = converted.toDouble();
        break;
    case Kind::DateTime:
        *static_cast<QDateTime *>(m_ptr) = converted.toDateTime();
        break;
    case Kind::Variant:
        *static_cast<QVariant *>(m_ptr) = converted;
        break;
    }
}

struct Transaction::Private
{
    QString name;
    // Held on the heap: a global transaction may outlive the application object, and then it is left alone.
    QSqlDatabase *db = nullptr;
    std::unique_ptr<Dialect> dialect;
    // Stays true when the link is lost; disconnect() is what clears it.
    bool connected = false;
    bool inTransaction = false;
    bool lost = false; // the server hung up: the next statement outside a transaction connects again
    bool unreachable = false; // the last attempt to connect again failed
    // Counts the calls of open(), reconnects included; disconnect() does not reset it.
    long attempts = 0;
};

Transaction::Transaction()
    : d(std::make_unique<Private>())
{
    d->name = QStringLiteral("qorvi-transaction-%1").arg(connectionCounter.fetchAndAddRelaxed(1) + 1);
}

// Work not yet committed is rolled back here by way of disconnect().
Transaction::~Transaction()
{
    if (QCoreApplication::instance())
        disconnect();
    else
        (void)d.release(); // the process is ending; Qt's connection registry may be gone already
}

// On an object already connected this starts over, and the open transaction is rolled back first.
int Transaction::connect()
{
    if (d->connected)
        disconnect();
    auto dialect = Dialect::forDbms(DBMS);
    if (!dialect) {
        setError(QStringLiteral("不支持的数据库接口：") + DBMS.trimmed());
        return -1;
    }
    if (!QSqlDatabase::isDriverAvailable(dialect->driverName())) {
        setError(QStringLiteral("没有找到数据库驱动程序：") + dialect->driverName());
        return -1;
    }
    // From here on a failure has to go through disconnect(), which frees the handle and takes the
    // name out of Qt's registry.
    d->db = new QSqlDatabase(QSqlDatabase::addDatabase(dialect->driverName(), d->name));
    QString error;
    if (!dialect->configure(*d->db, *this, &error)) {
        // disconnect() ends by clearing the status fields, so the error is set after it.
        disconnect();
        setError(error);
        return -1;
    }
    // open() reads the session statements from the stored dialect, so it has to be in place first.
    d->dialect = std::move(dialect);
    if (open() != 0) {
        // Saves what open() reported before disconnect() wipes it.
        const long code = SQLDBCode;
        const QString text = SQLErrText;
        disconnect();
        setError(text, code);
        return -1;
    }
    d->connected = true;
    return 0;
}

// Opens the configured handle and starts its session: at the connect, and again after a lost connection.
int Transaction::open()
{
    d->db->close();
    d->inTransaction = false;
    d->lost = false;
    d->unreachable = false;
    ++d->attempts;
    if (!d->db->open()) {
        const QSqlError e = d->db->lastError();
        d->db->close();
        d->lost = true;
        d->unreachable = true;
        setError(databaseText(e), nativeCode(e));
        return -1;
    }
    for (const QString &statement : d->dialect->sessionStatements(*this)) {
        QSqlQuery q(*d->db);
        if (!q.exec(statement)) {
            const QSqlError e = q.lastError();
            // Lets go of the query before its connection is closed.
            q = QSqlQuery();
            d->db->close();
            // The database did open, so unreachable stays false; lost makes the next statement try
            // the whole session again.
            d->lost = true;
            setError(databaseText(e), nativeCode(e));
            return -1;
        }
    }
    setOk();
    return 0;
}

// When this returns false the status fields already hold the reason, so callers just return -1.
bool Transaction::beforeStatement()
{
    if (!d->connected) {
        setError(QStringLiteral("数据库没有连接"));
        return false;
    }
    // The statements of an open transaction stay on its connection: one that is lost fails them until the
    // transaction ends, rather than a new connection taking the rest of the work without the start of it.
    if (d->inTransaction)
        return true;
    if (!d->lost && !d->dialect->isConnectionLost(*d->db))
        return true;
    return open() == 0;
}

void Transaction::setError(const QSqlError &error)
{
    setError(databaseText(error), nativeCode(error));
    if (d->connected && d->dialect->isConnectionLost(*d->db)) {
        d->lost = true;
        // The driver gives no text of its own once it has closed the lost connection.
        if (SQLErrText.isEmpty())
            SQLErrText = QStringLiteral("与数据库服务器的连接已断开");
    }
}

int Transaction::disconnect()
{
    if (d->db) {
        if (d->inTransaction)
            d->db->rollback();
        d->db->close();
        // removeDatabase() expects no handle on the connection to be left, so this one goes first.
        // Copies taken from database() have to be gone by then as well.
        delete d->db;
        d->db = nullptr;
        QSqlDatabase::removeDatabase(d->name);
    }
    d->connected = false;
    d->inTransaction = false;
    d->lost = false;
    d->unreachable = false;
    d->dialect.reset();
    setOk();
    return 0;
}

bool Transaction::isConnected() const
{
    return d->connected;
}

// Tells of a failed reconnect only; after a failed connect() the object is not connected and this
// is false.
bool Transaction::isServerUnreachable() const
{
    return d->connected && d->unreachable;
}

long Transaction::connectAttempts() const
{
    return d->attempts;
}

namespace {

bool prepareAndRun(QSqlQuery &q, const Dialect &dialect, const QString &sql, const QVariantList &in)
{
    // Has to be set before the query runs. Both callers read the rows once from front to back, so
    // the driver need not keep them for going back.
    q.setForwardOnly(true);
    // PostgreSQL prepares only queries and data changes; a statement without values runs as it is.
    if (in.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    // Values match the ? marks by position, the first value to the first mark.
    for (int i = 0; i < in.size(); ++i)
        q.bindValue(i, dialect.toDb(in.at(i)));
    return q.exec();
}

} // namespace

// Reads the first row and ignores further ones. Returns 0 with a row, 100 without one and -1 on
// failure.
int Transaction::selectInto(const QString &sql, const QVariantList &in, std::initializer_list<Out> out)
{
    if (!beforeStatement())
        return -1;
    // With AutoCommit off even a read opens a transaction, which then lasts until commit() or
    // rollback().
    if (!AutoCommit && !d->inTransaction && begin() != 0)
        return -1;
    QSqlQuery q(*d->db);
    if (!prepareAndRun(q, *d->dialect, sql, in)) {
        setError(q.lastError());
        return -1;
    }
    if (!q.next()) {
        // next() is false both at the end of the rows and on an error, so the error is ruled out
        // before reporting 100.
        if (q.lastError().isValid()) {
            setError(q.lastError());
            return -1;
        }
        // The receivers keep their old values when no row was found.
        SQLCode = 100;
        SQLDBCode = 0;
        SQLErrText.clear();
        SQLNRows = 0;
        return 100;
    }
    const QSqlRecord record = q.record();
    // Extra columns are allowed and ignored: three columns fill two receivers, but two columns
    // cannot fill three.
    if (int(out.size()) > record.count()) {
        setError(QStringLiteral("查询结果的列数少于接收变量的个数"));
        return -1;
    }
    // A read that fails sets no host variable: every column converts before any is assigned.
    QVariantList converted(qsizetype(out.size()));
    int column = 0;
    for (const Out &o : out) {
        // The dialect restores its stored form first, then the receiver's type is applied.
        if (!o.convert(d->dialect->fromDb(q.value(column)), &converted[column])) {
            setError(
                QStringLiteral("第%1列的值不能转换为接收变量的类型：").arg(column + 1) + q.value(column).toString());
            return -1;
        }
        ++column;
    }
    column = 0;
    for (const Out &o : out)
        o.store(converted.at(column++));
    setOk(1);
    return 0;
}

int Transaction::exec(const QString &sql, const QVariantList &in)
{
    if (!beforeStatement())
        return -1;
    if (!AutoCommit && !d->inTransaction && begin() != 0)
        return -1;
    QSqlQuery q(*d->db);
    if (!prepareAndRun(q, *d->dialect, sql, in)) {
        setError(q.lastError());
        return -1;
    }
    long rows = 0;
    // A statement that returns rows is read to its end just to count them, so three rows give
    // SQLNRows 3.
    if (q.isSelect()) {
        while (q.next())
            ++rows;
    } else {
        // The driver answers -1 when it does not know the number; that is reported as 0.
        rows = qMax(0, q.numRowsAffected());
    }
    setOk(rows);
    return 0;
}

int Transaction::commit()
{
    return endTransaction(true);
}

int Transaction::rollback()
{
    return endTransaction(false);
}

int Transaction::endTransaction(bool commit)
{
    if (!d->connected) {
        setError(QStringLiteral("数据库没有连接"));
        return -1;
    }
    // Ending a transaction that never began counts as success and sends nothing.
    if (!d->inTransaction) {
        setOk();
        return 0;
    }
    // Cleared before the outcome is known: even after a failure the transaction is over here, and
    // the next statement may reconnect.
    d->inTransaction = false;
    if (!(commit ? d->db->commit() : d->db->rollback())) {
        // Copied now, because the rollback below can replace the connection's last error.
        const QSqlError e = d->db->lastError();
        // A failed COMMIT leaves nothing open; the work is lost and the caller learns why.
        if (commit)
            d->db->rollback();
        setError(e);
        return -1;
    }
    setOk();
    return 0;
}

// Does not nest: with a transaction already open it succeeds without starting another, so a single
// commit() ends them all.
int Transaction::begin()
{
    if (!beforeStatement())
        return -1;
    if (d->inTransaction) {
        setOk();
        return 0;
    }
    if (!d->db->transaction()) {
        const QSqlError e = d->db->lastError();
        setError(e);
        return -1;
    }
    d->inTransaction = true;
    setOk();
    return 0;
}

bool Transaction::inTransaction() const
{
    return d->inTransaction;
}

// The copy shares this connection rather than opening its own; without one an invalid handle comes
// back.
QSqlDatabase Transaction::database() const
{
    return d->db ? *d->db : QSqlDatabase();
}

// While a connection exists the reference is to its own dialect, which disconnect() destroys, so
// it should not be kept.
const Dialect &Transaction::dialect() const
{
    if (d->dialect)
        return *d->dialect;
    // Before a connection: the dialect the fields name, SQLite when they name none.
    static const std::unique_ptr<Dialect> sqlite = Dialect::forDbms(QStringLiteral("SQLite"));
    static const std::unique_ptr<Dialect> postgres = Dialect::forDbms(QStringLiteral("PostgreSQL"));
    return DBMS.trimmed().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 ? *postgres : *sqlite;
}

void Transaction::setError(const QString &text, long dbCode)
{
    SQLCode = -1;
    SQLDBCode = dbCode;
    SQLErrText = text;
    SQLNRows = 0;
}

// Sets all four fields together, so no error text or row count of an earlier statement is left
// behind.
void Transaction::setOk(long rows)
{
    SQLCode = 0;
    SQLDBCode = 0;
    SQLErrText.clear();
    SQLNRows = rows;
}

} // namespace rt

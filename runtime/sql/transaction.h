#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <memory>

namespace rt {

class Dialect;

// Where a selected column goes: a host variable of the script. A NULL column makes a text null
// (QString()), a number 0 and the matching isNull flag true when one is given.
class Out
{
public:
    Out(QString *s)
        : m_kind(Kind::Text)
        , m_ptr(s)
    {
    }
    Out(qint16 *i)
        : m_kind(Kind::Int16)
        , m_ptr(i)
    {
    }
    Out(qint32 *l)
        : m_kind(Kind::Int32)
        , m_ptr(l)
    {
    }
    Out(qint64 *l)
        : m_kind(Kind::Int64)
        , m_ptr(l)
    {
    }
    Out(double *d)
        : m_kind(Kind::Double)
        , m_ptr(d)
    {
    }
    Out(QDateTime *t)
        : m_kind(Kind::DateTime)
        , m_ptr(t)
    {
    }
    Out(QVariant *v)
        : m_kind(Kind::Variant)
        , m_ptr(v)
    {
    }
    // Assigns a value read from the database; false when it does not convert, and then nothing is assigned.
    bool assign(const QVariant &value) const;
    // The same in two steps, so that a row is assigned only once every column of it converts.
    bool convert(const QVariant &value, QVariant *converted) const;
    void store(const QVariant &converted) const;

private:
    enum class Kind
    {
        Text,
        Int16,
        Int32,
        Int64,
        Double,
        DateTime,
        Variant
    };
    Kind m_kind;
    void *m_ptr;
};

// The transaction object (sqlca): one connection, its fields filled from kvt_conf.
// Embedded SQL is SQL text with '?' placeholders and bound host values; no API takes user text into SQL.
class Transaction
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Connection fields, as the profile's kvt_conf keys name them.
    QString DBMS; // "SQLite" or "PostgreSQL" (case-insensitive)
    QString Database; // SQLite: the file; PostgreSQL: the database name
    QString LogID;
    QString LogPass;
    QString ServerName; // PostgreSQL: host[:port]
    QString UserID;
    QString DBPass;
    QString Lock;
    QString DBParm; // driver options, passed to the Qt driver as its connect options
    bool AutoCommit = false;

    // Status of the last statement: 0 success, 100 no row found, -1 failure.
    long SQLCode = 0;
    long SQLDBCode = 0;
    QString SQLErrText;
    long SQLNRows = 0;

    int connect(); // 0 on success, else -1 with SQLErrText
    int disconnect();
    bool isConnected() const;
    // True when the last attempt to reach the server again failed and nothing has reached it since. The next
    // statement tries again; one that can do without the server need not make the user wait a second time.
    bool isServerUnreachable() const;
    // How often this transaction has opened its connection or tried to, the first connect included.
    long connectAttempts() const;

    // SELECT ... INTO: the first row goes to the outputs; 100 when there is no row.
    int selectInto(const QString &sql, const QVariantList &in, std::initializer_list<Out> out);
    // Any other statement; SQLNRows holds the rows it touched.
    int exec(const QString &sql, const QVariantList &in = {});
    // COMMIT / ROLLBACK; with no transaction open they succeed and do nothing.
    int commit();
    int rollback();
    // Opens a transaction for work that must land together (a data window's update).
    int begin();
    bool inTransaction() const;

    // For statements run on database() directly (the data windows): before one, false with the status set
    // when there is no connection to run it on; after one that failed, its status from the error.
    bool beforeStatement();
    void setError(const QSqlError &error);

    QSqlDatabase database() const;
    const Dialect &dialect() const; // valid once connected

private:
    int open();
    int endTransaction(bool commit);
    void setError(const QString &text, long dbCode = -1);
    void setOk(long rows = 0);
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rt

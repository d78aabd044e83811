#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace rt {

class Transaction;

// What differs between the database back-ends. Callers bind a QDateTime and read one back; the dialect turns it
// into the stored form and back, so both back-ends keep the same canonical text.
class Dialect
{
public:
    virtual ~Dialect() = default;

    // The dialect for a DBMS field ("SQLite", "PostgreSQL", case-insensitive, blanks ignored); null when unknown.
    static std::unique_ptr<Dialect> forDbms(const QString &dbms);

    // "SQLite" or "PostgreSQL".
    virtual QString name() const = 0;
    // Folder of this back-end's SQL files (db/<folder>/schema.sql): "sqlite" or "postgresql".
    virtual QString scriptFolder() const = 0;
    // The Qt driver: "QSQLITE" or "QPSQL".
    virtual QString driverName() const = 0;

    // Fills the database handle from the transaction's connection fields; false with a text when they cannot work.
    virtual bool configure(QSqlDatabase &db, const Transaction &trans, QString *error) const = 0;
    // Statements run right after connecting, before the connection counts as made.
    virtual QStringList sessionStatements(const Transaction &trans) const = 0;
    // True once the server has hung up on an open connection (looked at without sending anything);
    // a file database is never lost.
    virtual bool isConnectionLost(const QSqlDatabase &db) const;

    // The date-time text every back-end stores or accepts: "yyyy-MM-dd HH:mm:ss.zzz", local wall-clock time.
    static QString dateTimeFormat();
    static QString dateTimeText(const QDateTime &t);
    // Reads the canonical text, also without milliseconds or with a 'T'; invalid when it is none of these.
    static QDateTime dateTimeFromText(const QString &text);

    // A host value as it is bound: a date-time becomes its canonical text, a null text a NULL of type text.
    virtual QVariant toDb(const QVariant &value) const;
    // A value as read from a result: a date-time column comes back as the QDateTime that was bound.
    virtual QVariant fromDb(const QVariant &value) const;

    // Column DDL of this back-end.
    virtual QString dateTimeType() const = 0;
    // An integer column the database numbers by itself, which an insert may still fill with a value of its own.
    virtual QString identityColumn(const QString &column) const = 0;

    // After rows were inserted with their own identity values: makes the next generated value larger than all.
    // table and column are identifiers of the schema, never user text. Returns the statement's status.
    virtual int syncIdentity(Transaction &trans, const QString &table, const QString &column) const = 0;

    // Ends an INSERT so that a row whose key (the columns named, a primary key or unique key of the table) is
    // stored already is passed over without an error; any other refusal still fails the statement.
    virtual QString skipExistingKeys(const QStringList &keyColumns) const = 0;

    // LIKE compares case-sensitively on every back-end. A pattern that must match a text literally uses
    // escapeLike() and likeCondition(), whose escape character is the backslash.
    static QString escapeLike(const QString &text);
    // A pattern a user typed: % and _ keep their meaning, the escape character stands for itself, so the
    // pattern lists the same rows on every back-end.
    static QString likeWildcards(const QString &text);
    static QString likeCondition(const QString &column);

protected:
    static bool isIdentifier(const QString &name);
};

} // namespace rt

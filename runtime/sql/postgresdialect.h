/*
 * Declares the PostgreSQL back-end: it fills in what the base class leaves abstract and replaces
 * the lost-connection check and the reading of values, while binding stays with the base toDb().
 */
#pragma once

#include "runtime/sql/dialect.h"

namespace rt {

// PostgreSQL through QPSQL: ServerName is host[:port], Database the database, LogID/LogPass the login.
class PostgresDialect : public Dialect
{
public:
    QString name() const override;
    QString scriptFolder() const override;
    QString driverName() const override;
    bool configure(QSqlDatabase &db, const Transaction &trans, QString *error) const override;
    QStringList sessionStatements(const Transaction &trans) const override;
    bool isConnectionLost(const QSqlDatabase &db) const override;
    QVariant fromDb(const QVariant &value) const override;
    QString dateTimeType() const override;
    QString identityColumn(const QString &column) const override;
    // Runs its query on the transaction passed in, so that object's status fields change with it.
    int syncIdentity(Transaction &trans, const QString &table, const QString &column) const override;
    QString skipExistingKeys(const QStringList &keyColumns) const override;
};

} // namespace rt

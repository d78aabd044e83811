#pragma once

#include "rowstore.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <vector>

struct sqlite3;

namespace rt::dw {

// Reads a SELECT on a SQLite connection straight through the SQLite library that Qt's driver uses, into typed
// columns: repeated texts are matched by their bytes and never become strings again, so a million log rows read
// in about the time the sqlite3 tool takes. Other back-ends read through Qt SQL.
class SqliteReader
{
public:
    static bool applies(const QSqlDatabase &db);
    // The connection's SQLite handle; null for another back-end or a closed connection.
    static sqlite3 *handle(const QSqlDatabase &db);

    // Appends one record a result row and their ids to `records`. False with the database's text and code.
    static bool read(const QSqlDatabase &db, const QString &sql, const QVariantList &bound, RowStore &store,
                     std::vector<quint32> &records, QString *errorText, long *errorCode);
};

} // namespace rt::dw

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
// in about the time the sqlite3 tool takes. Other back-ends, and a driver built on a SQLite of its own (as a Qt
// that bundles one), read through Qt SQL: that driver's handle must not be driven by a second copy.
class SqliteReader
{
public:
    static bool applies(const QSqlDatabase &db);
    // The connection's SQLite handle; null for another back-end, a closed connection or a driver that does not
    // use the SQLite library linked here (asked once, of the first open connection).
    static sqlite3 *handle(const QSqlDatabase &db);

    // True when the module holding `code` resolves the SQLite library linked here; false where it resolves
    // another copy, none, or the platform cannot tell.
    static bool sharesLibrary(const void *code);
    // Off: every SQLite connection reads and writes through Qt SQL, as with a driver on a SQLite of its own.
    static void setDirectAccess(bool allowed);

    // Appends one record a result row and their ids to `records`. False with the database's text and code.
    static bool read(const QSqlDatabase &db, const QString &sql, const QVariantList &bound, RowStore &store,
        std::vector<quint32> &records, QString *errorText, long *errorCode);
};

} // namespace rt::dw

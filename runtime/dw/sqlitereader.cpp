/*
 * Runs a query through SQLite's C interface on the connection Qt already holds open, and puts the
 * rows straight into a RowStore without a QVariant for each value. handleOf() is the gate for
 * applies(), handle() and read(): it yields the connection only when direct access is on, the
 * driver is QSQLITE and both sides call the same copy of SQLite. read() then prepares, binds,
 * steps and finalizes within one call, converting each value by the store's column type.
 */
#include "sqlitereader.h"

#include "valuetext.h"

#include <QSqlDriver>
#include <cstring>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace rt::dw {

namespace {

bool g_directAccess = true;

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!g_directAccess || !db.isOpen() || !db.driver() || db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    // The driver's meta-object lives in the module of its code, which links the SQLite it drives.
    static const bool oneLibrary = SqliteReader::sharesLibrary(db.driver()->metaObject());
    // The test runs once, for the first open QSQLITE connection to get here, and its answer holds
    // for the rest of the process.
    if (!oneLibrary)
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The variant's bytes are read as a pointer below, so its type name must match exactly first.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// Binds by position: SQLite counts parameters from 1, so bound[0] goes to parameter 1. Types
// without a case of their own go in as their UTF-8 text.
bool bindAll(sqlite3_stmt *stmt, const QVariantList &bound)
{
    for (int i = 0; i < bound.size(); ++i) {
        const QVariant &v = bound[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because `text` is
                // gone before the statement is stepped.
                rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

// A sqlite3 handle may be used only by the library that made it. Two copies in one process have
// their functions at different addresses, so comparing one function's address tells them apart.
bool SqliteReader::sharesLibrary(const void *code)
{
#ifdef Q_OS_UNIX
    Dl_info info {};
    if (!code || !dladdr(code, &info) || !info.dli_fname)
        return false;
    // A module's handle finds a symbol in the module itself or in what it links, as its own calls do.
    void *module = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!module)
        return false;
    const void *theirs = dlsym(module, "sqlite3_libversion_number");
    // RTLD_NOLOAD loads nothing but still counts a reference, which is given back here.
    dlclose(module);
    return theirs && theirs == reinterpret_cast<const void *>(&sqlite3_libversion_number);
#else
    // Without this lookup the answer is no, so handleOf() returns null and read() is not used.
    Q_UNUSED(code);
    return false;
#endif
}

// Takes effect from the next handleOf() call; a read under way keeps the handle it has.
void SqliteReader::setDirectAccess(bool allowed)
{
    g_directAccess = allowed;
}

bool SqliteReader::applies(const QSqlDatabase &db)
{
    return handleOf(db) != nullptr;
}

sqlite3 *SqliteReader::handle(const QSqlDatabase &db)
{
    return handleOf(db);
}

// False has two meanings: without a usable handle the error outputs stay untouched, so ask
// applies() first; after an SQLite error they are filled. Records appended before an error remain
// in `store` and `records`.
bool SqliteReader::read(const QSqlDatabase &db, const QString &sql, const QVariantList &bound, RowStore &store,
    std::vector<quint32> &records, QString *errorText, long *errorCode)
{
    sqlite3 *h = handleOf(db);
    if (!h)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // The message and code are taken before finalizing, as a later call on the connection may
    // replace them. After a failed prepare `stmt` is null.
    auto fail = [&] {
        *errorText = QString::fromUtf8(sqlite3_errmsg(h));
        *errorCode = sqlite3_errcode(h);
        if (stmt)
            sqlite3_finalize(stmt);
        return false;
    };
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        return fail();
    if (!bindAll(stmt, bound))
        return fail();
    // Surplus result columns are ignored, and store columns the query does not supply stay null
    // from append(): 5 store columns and 3 results give 3.
    const int ncol = std::min(store.columnCount(), sqlite3_column_count(stmt));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const quint32 rec = store.append();
        for (int c = 0; c < ncol; ++c) {
            // One call a value that takes the connection's mutex; the value is then read without it, which is
            // safe as long as only this thread drives the statement, as here.
            sqlite3_value *value = sqlite3_column_value(stmt, c);
            const ColumnType type = store.type(c);
            if (type == ColumnType::Char) {
                // No text pointer means a null, or a conversion that ran out of memory: only then is the type asked.
                const char *p = reinterpret_cast<const char *>(sqlite3_value_text(value));
                if (!p) {
                    if (sqlite3_value_type(value) == SQLITE_NULL)
                        continue;
                    return fail();
                }
                // Asked after sqlite3_value_text(), so that the length is that of the UTF-8 text,
                // in bytes.
                const int n = sqlite3_value_bytes(value);
                store.setTextId(rec, c, store.pool(c).internUtf8(p, n));
                continue;
            }
            // Read before any conversion, since converting a value can change the type SQLite
            // reports.
            const int kind = sqlite3_value_type(value);
            if (kind == SQLITE_NULL)
                continue;
            switch (type) {
            case ColumnType::Char:
                break;
            case ColumnType::Number:
                store.setReal(rec, c, sqlite3_value_double(value));
                break;
            case ColumnType::Long:
                store.setInteger(rec, c, sqlite3_value_int64(value));
                break;
            case ColumnType::DateTime: {
                // Date-times are read from text alone; a cell of another kind, such as an integer,
                // becomes null.
                qint64 t = RowStore::NullInt;
                if (kind == SQLITE_TEXT) {
                    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(value));
                    ValueText::parseDateTime(QLatin1String(p, sqlite3_value_bytes(value)), &t);
                }
                store.setInteger(rec, c, t);
                break;
            }
            }
        }
        records.push_back(rec);
    }
    // The loop ends on any code but a row, so an interrupted or locked query must be told from a
    // finished one.
    if (rc != SQLITE_DONE)
        return fail();
    sqlite3_finalize(stmt);
    return true;
}

} // namespace rt::dw

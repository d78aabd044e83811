/*
 * Executes prepared update statements record by record, either through QSqlQuery or through the
 * SQLite C API. prepare() returns an index into the runner's own list, run() binds that
 * statement's parameters from the row store and executes it, and close() empties the list, which
 * voids the numbers given out before. Both runners refer to the store and the dialect without
 * owning them, so these must outlive the runner. A failure leaves its cause in m_error, which a
 * later success does not clear.
 */
#include "updaterunner.h"

#include "sqlitereader.h"
#include "valuetext.h"

#include "runtime/sql/dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <array>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace rt::dw {

namespace {

QVariant valueOf(const RowStore &store, quint32 rec, const UpdateParam &p)
{
    return p.original ? store.original(rec, p.column) : store.value(rec, p.column);
}

// Each value travels as a QVariant through the dialect's toDb(), whatever the column's type.
class QtRunner : public UpdateRunner
{
public:
    QtRunner(const QSqlDatabase &db, const Dialect &dialect, const RowStore &store)
        : m_db(db)
        , m_dialect(dialect)
        , m_store(store)
    {
    }

    int prepare(const QString &sql, std::vector<UpdateParam> params) override
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql)) {
            fail(q);
            return -1;
        }
        m_queries.push_back({ q, std::move(params) });
        return int(m_queries.size() - 1);
    }

    bool run(int statement, quint32 rec, long *affected) override
    {
        auto &[q, params] = m_queries[size_t(statement)];
        // Parameter i belongs to the i-th '?' of the statement; bindValue() counts from 0.
        for (size_t i = 0; i < params.size(); ++i)
            q.bindValue(int(i), m_dialect.toDb(valueOf(m_store, rec, params[i])));
        if (!q.exec()) {
            fail(q);
            return false;
        }
        *affected = q.numRowsAffected();
        return true;
    }

    void close() override { m_queries.clear(); }

private:
    void fail(const QSqlQuery &q) { m_error = q.lastError(); }

    QSqlDatabase m_db;
    const Dialect &m_dialect;
    const RowStore &m_store;
    std::vector<std::pair<QSqlQuery, std::vector<UpdateParam>>> m_queries;
};

// Binds through the SQLite library as Qt's driver would (texts as text, numbers as doubles, date-times as their
// canonical text), but from the store's arrays: a text is encoded once however many rows hold it.
class SqliteRunner : public UpdateRunner
{
public:
    // The text cache gets one entry a column here, so the store's columns must be set up before
    // the runner is made.
    SqliteRunner(sqlite3 *h, const Dialect &dialect, const RowStore &store)
        : m_h(h)
        , m_dialect(dialect)
        , m_store(store)
        , m_utf8(size_t(store.columnCount()))
    {
    }
    ~SqliteRunner() override { close(); }

    int prepare(const QString &sql, std::vector<UpdateParam> params) override
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
            // The error is read first, because it is the connection's latest and a later call may
            // replace it. SQLite leaves `stmt` null on failure, and finalizing null does nothing.
            fail();
            sqlite3_finalize(stmt);
            return -1;
        }
        Statement s;
        s.stmt = stmt;
        // The date-time buffers lie inside the vector itself, so it gets its full size before a
        // binding points into it. Moving the Statement into the list, or the list growing, leaves
        // that heap storage where it is.
        s.times.resize(params.size());
        s.texts.resize(params.size());
        s.params = std::move(params);
        m_statements.push_back(std::move(s));
        return int(m_statements.size() - 1);
    }

    bool run(int statement, quint32 rec, long *affected) override
    {
        Statement &s = m_statements[size_t(statement)];
        for (size_t i = 0; i < s.params.size(); ++i) {
            if (bind(s, int(i), rec) != SQLITE_OK) {
                fail();
                sqlite3_reset(s.stmt);
                return false;
            }
        }
        // One step carries an INSERT, UPDATE or DELETE through; with a RETURNING clause it reports
        // a row instead of the end, which counts as success too.
        const int rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            fail();
            sqlite3_reset(s.stmt);
            return false;
        }
        // SQLite refuses new bindings on a statement that was stepped and not reset. The change
        // count belongs to the statement completed last, so it is read after the reset has ended
        // this one.
        sqlite3_reset(s.stmt);
        *affected = sqlite3_changes(m_h);
        return true;
    }

    void close() override
    {
        // The encoded texts in m_utf8 are kept, so statements prepared later can use them again.
        for (Statement &s : m_statements)
            sqlite3_finalize(s.stmt);
        m_statements.clear();
    }

private:
    struct Statement
    {
        sqlite3_stmt *stmt = nullptr;
        std::vector<UpdateParam> params;
        std::vector<std::array<char, 40>> times; // date-time texts stay put while they are bound
        std::vector<std::vector<char>> texts; // so do texts encoded per row
    };

    void fail()
    {
        // The primary code, as Qt's driver reports it.
        m_error = QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_h)), QSqlError::StatementError,
            QString::number(sqlite3_errcode(m_h)));
    }

    // Returns SQLite's result code. Current values are read from the typed columns without a
    // QVariant; only an original the store holds for this record goes through the dialect.
    int bind(Statement &s, int i, quint32 rec)
    {
        const UpdateParam &p = s.params[size_t(i)];
        const int n = i + 1;
        // Without a stored original the current value is bound by the code below.
        if (p.original && m_store.hasOriginal(rec, p.column))
            return bindVariant(s.stmt, n, m_dialect.toDb(m_store.original(rec, p.column)));
        switch (m_store.type(p.column)) {
        case ColumnType::Char: {
            const quint32 id = m_store.textId(rec, p.column);
            if (!id)
                return sqlite3_bind_null(s.stmt, n);
            const TextPool &pool = m_store.pool(p.column);
            // A column of few distinct texts (a log's users, pages, results) encodes each once; one of many
            // encodes per row, so that a save holds no second copy of every text.
            if (pool.size() <= MaxCachedTexts) {
                auto &cache = m_utf8[size_t(p.column)];
                // The pool may have grown since the last call. Resizing moves the QByteArray
                // objects but not their bytes, so texts already bound for this record stay valid.
                if (id >= cache.size())
                    cache.resize(pool.size());
                QByteArray &bytes = cache[id];
                // A null entry means not encoded yet; an empty text is therefore kept as a
                // non-null "".
                if (bytes.isNull()) {
                    bytes = pool.text(id).toUtf8();
                    if (bytes.isNull())
                        bytes = QByteArray("");
                }
                // SQLITE_STATIC makes SQLite keep the pointer and copy nothing, so the bytes must
                // stay in place until the step is done.
                return sqlite3_bind_text(s.stmt, n, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            }
            const QString &text = pool.text(id);
            std::vector<char> &buf = s.texts[size_t(i)];
            // The extra byte keeps the pointer non-null for an empty text, since SQLite binds a
            // null pointer as NULL. Overwriting the buffer is fine because this parameter is bound
            // anew before the next step.
            buf.resize(size_t(m_encoder.requiredSpace(text.size())) + 1);
            const char *end = m_encoder.appendToBuffer(buf.data(), text);
            return sqlite3_bind_text(s.stmt, n, buf.data(), int(end - buf.data()), SQLITE_STATIC);
        }
        case ColumnType::Number: {
            // A null number is held as NaN, a null counter or date-time as NullInt.
            const double v = m_store.real(rec, p.column);
            return std::isnan(v) ? sqlite3_bind_null(s.stmt, n) : sqlite3_bind_double(s.stmt, n, v);
        }
        case ColumnType::Long: {
            const qint64 v = m_store.integer(rec, p.column);
            return v == RowStore::NullInt ? sqlite3_bind_null(s.stmt, n) : sqlite3_bind_int64(s.stmt, n, v);
        }
        case ColumnType::DateTime: {
            const qint64 v = m_store.integer(rec, p.column);
            if (v == RowStore::NullInt)
                return sqlite3_bind_null(s.stmt, n);
            // The canonical text always carries its milliseconds, as the dialect binds a date-time.
            char *buf = s.times[size_t(i)].data();
            int len = ValueText::writeDateTime(buf, v);
            // "2024-01-02 03:04:05" has 19 characters and becomes "2024-01-02 03:04:05.000" with
            // 23.
            if (len == 19) {
                std::memcpy(buf + 19, ".000", 4);
                len = 23;
            }
            return sqlite3_bind_text(s.stmt, n, buf, len, SQLITE_STATIC);
        }
        }
        return SQLITE_MISUSE;
    }

    static int bindVariant(sqlite3_stmt *stmt, int n, const QVariant &v)
    {
        if (v.isNull())
            return sqlite3_bind_null(stmt, n);
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(stmt, n, v.toDouble());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
            return sqlite3_bind_int64(stmt, n, v.toLongLong());
        default: {
            // This text ends with the block, so SQLITE_TRANSIENT has SQLite take its own copy.
            const QByteArray text = v.toString().toUtf8();
            return sqlite3_bind_text(stmt, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    sqlite3 *m_h;
    const Dialect &m_dialect;
    const RowStore &m_store;
    std::vector<Statement> m_statements;
    static constexpr quint32 MaxCachedTexts = 1 << 16;
    std::vector<std::vector<QByteArray>> m_utf8; // per column, by pool id
    QStringEncoder m_encoder { QStringEncoder::Utf8 };
};

} // namespace

std::unique_ptr<UpdateRunner> UpdateRunner::make(const QSqlDatabase &db, const Dialect &dialect, const RowStore &store)
{
    // The handle belongs to the connection, which must stay open as long as this runner lives.
    if (sqlite3 *h = SqliteReader::handle(db))
        return std::make_unique<SqliteRunner>(h, dialect, store);
    return std::make_unique<QtRunner>(db, dialect, store);
}

} // namespace rt::dw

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
    if (!oneLibrary)
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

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
                rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The texts of one column already read, found by their UTF-8 bytes: an open-addressed table over one arena of
// bytes. It runs for every text item of a retrieval (a log repeats a few texts a million times), where a general
// hash of byte arrays costs several times as much.
class SeenTexts
{
public:
    SeenTexts()
        : m_slots(64)
    {
    }

    static quint64 hash(const char *p, size_t n)
    {
        quint64 h = 0x9e3779b97f4a7c15ull ^ n;
        auto mix = [&h](quint64 w) {
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        };
        // Fixed-size loads only (overlapping at the end), so that no load is a call.
        if (n >= 8) {
            const char *last = p + n - 8;
            for (; p < last; p += 8)
                mix(load<quint64>(p));
            mix(load<quint64>(last));
        } else if (n >= 4) {
            mix(load<quint32>(p) | quint64(load<quint32>(p + n - 4)) << 32);
        } else if (n) {
            mix(uchar(p[0]) | uchar(p[n / 2]) << 8 | quint64(uchar(p[n - 1])) << 16);
        }
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 29);
    }

    // The pool id of these bytes; 0 when they have not been seen.
    quint32 find(const char *p, size_t n, quint64 h) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (!s.id)
                return 0;
            if (s.hash == h && s.length == n && std::memcmp(m_bytes.data() + s.offset, p, n) == 0)
                return s.id;
        }
    }

    void add(const char *p, size_t n, quint64 h, quint32 id)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        place({ h, m_bytes.size(), quint32(n), id });
        m_bytes.insert(m_bytes.end(), p, p + n);
        ++m_used;
    }

private:
    template<typename T> static T load(const char *p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    struct Slot
    {
        quint64 hash = 0;
        size_t offset = 0;
        quint32 length = 0;
        quint32 id = 0; // 0: empty (pool ids of texts start at 1)
    };

    void place(const Slot &slot)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = slot.hash & mask;
        while (m_slots[i].id)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot &s : old)
            if (s.id)
                place(s);
    }

    std::vector<Slot> m_slots;
    std::vector<char> m_bytes;
    size_t m_used = 0;
};

} // namespace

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
    dlclose(module);
    return theirs && theirs == reinterpret_cast<const void *>(&sqlite3_libversion_number);
#else
    Q_UNUSED(code);
    return false;
#endif
}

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

bool SqliteReader::read(const QSqlDatabase &db, const QString &sql, const QVariantList &bound, RowStore &store,
    std::vector<quint32> &records, QString *errorText, long *errorCode)
{
    sqlite3 *h = handleOf(db);
    if (!h)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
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
    const int ncol = std::min(store.columnCount(), sqlite3_column_count(stmt));
    std::vector<SeenTexts> seen(ncol);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const quint32 rec = store.append();
        for (int c = 0; c < ncol; ++c) {
            const ColumnType type = store.type(c);
            if (type == ColumnType::Char) {
                // No text pointer means a null, or a conversion that ran out of memory: only then is the type asked.
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                if (!p) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                        continue;
                    return fail();
                }
                const int n = sqlite3_column_bytes(stmt, c);
                const quint64 h = SeenTexts::hash(p, size_t(n));
                quint32 id = seen[c].find(p, size_t(n), h);
                if (!id) {
                    id = store.pool(c).intern(QString::fromUtf8(p, n));
                    seen[c].add(p, size_t(n), h, id);
                }
                store.setTextId(rec, c, id);
                continue;
            }
            const int kind = sqlite3_column_type(stmt, c);
            if (kind == SQLITE_NULL)
                continue;
            switch (type) {
            case ColumnType::Char:
                break;
            case ColumnType::Number:
                store.setReal(rec, c, sqlite3_column_double(stmt, c));
                break;
            case ColumnType::Long:
                store.setInteger(rec, c, sqlite3_column_int64(stmt, c));
                break;
            case ColumnType::DateTime: {
                qint64 t = RowStore::NullInt;
                if (kind == SQLITE_TEXT) {
                    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                    ValueText::parseDateTime(QLatin1String(p, sqlite3_column_bytes(stmt, c)), &t);
                }
                store.setInteger(rec, c, t);
                break;
            }
            }
        }
        records.push_back(rec);
    }
    if (rc != SQLITE_DONE)
        return fail();
    sqlite3_finalize(stmt);
    return true;
}

} // namespace rt::dw

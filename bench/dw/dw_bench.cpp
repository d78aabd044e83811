// Makes a million-entry operation log in a SQLite file with the system's schema and measures the log window's
// paths on it against the sqlite3 command-line tool on the same file: the default query listing every entry,
// selection, sort, back-up, restore into an empty and into the full log, and a save of 100,000 deletions. Each
// is also set beside the same work done the shortest way: the query beside a loop stepping the same statement
// through the SQLite library, the back-up with its query beside the tool's, the restore into the full log beside
// an INSERT ... ON CONFLICT DO NOTHING from a temporary table, the deletions beside one prepared DELETE bound once
// an entry. A second log, whose every entry has a result text of its own, shows what such texts cost.
#include "runtime/dw/control.h"
#include "runtime/sql/transaction.h"
#include "windows/oplog/d_xtgl_rzgl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int Rows = 1000000;

long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

void resetPeak()
{
    // Writing 5 to clear_refs resets the peak resident size, so the peak below is the data window's own.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double sqlite3Run(const QString &db, const QString &script, const QString &stdoutFile = QStringLiteral("/dev/null"))
{
    QProcess p;
    p.setStandardOutputFile(stdoutFile);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), { db });
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed() / 1000.0;
}

QString schema()
{
    QFile f(QStringLiteral(QORVI_SOURCE_DIR "/db/sqlite/schema.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

long long tableCount(rt::Transaction &trans)
{
    QSqlQuery q(trans.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM QTXTRZGL")) && q.next() ? q.value(0).toLongLong() : -1;
}

bool connectTo(rt::Transaction &trans, const QString &file)
{
    trans.DBMS = QStringLiteral("SQLite");
    trans.Database = file;
    trans.AutoCommit = true;
    if (trans.connect() == 0)
        return true;
    std::fprintf(stderr, "connect: %s\n", qPrintable(trans.SQLErrText));
    return false;
}

// The restore as the window runs it: the file into the emptied list, every row marked new, one update that passes
// over stored entries, the marks cleared.
long restore(rt::dw::Control &dw, const QString &file, long *importPeakKb = nullptr)
{
    dw.reset();
    const long n = dw.importFile(file);
    if (importPeakKb)
        *importPeakKb = statusKb("VmHWM:");
    if (n < 1)
        return n;
    for (long r = 1; r <= n; ++r)
        dw.setItemStatus(r, 0, rt::dw::Buffer::Primary, rt::dw::ItemStatus::NewModified);
    dw.setSkipExistingKeys(true);
    const int stored = dw.update(true, false);
    dw.resetUpdate();
    return stored == 1 ? n : -100;
}

// The same query for sqlite3, its arguments as the window binds them for every entry.
const char *selectAll = "SELECT RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                        "WHERE RZ_SJ >= '1950-01-01 00:00:00.000' AND RZ_SJ <= '2999-12-31 23:59:59.999' "
                        "AND YH_ID LIKE '%' ESCAPE '\\' AND (YH_LX = '0' OR '0' = '0') "
                        "AND (CZ_LX = '00' OR '00' = '00') ORDER BY RZ_SJ DESC, RZ_JSQ DESC;\n";

double peakKbSince(long rssKb)
{
    return double(statusKb("VmHWM:") - rssKb);
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

// The floor of the query: the same statement stepped through the SQLite library, each value taken in the form
// the list keeps it (texts as UTF-8 bytes, the counter as an integer), nothing stored.
double floorQuery(const QString &file, long long *rows)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(h, selectAll, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return -1;
    }
    long long n = 0;
    size_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 8; ++c) {
            if (c == 1) {
                sum += size_t(sqlite3_column_int64(stmt, c));
            } else {
                sum += size_t(reinterpret_cast<quintptr>(sqlite3_column_text(stmt, c)));
                sum += size_t(sqlite3_column_bytes(stmt, c));
            }
        }
        ++n;
    }
    sqlite3_finalize(stmt);
    const double elapsed = t.nsecsElapsed() / 1e9;
    sqlite3_close(h);
    *rows = sum ? n : -1;
    return elapsed;
}

// The deletions done the shortest way: one DELETE prepared once and bound for every key, in one transaction.
double preparedDeletes(const QString &file, const std::vector<std::pair<QByteArray, qint64>> &keys)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *stmt = nullptr;
    bool ok = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(h, "DELETE FROM QTXTRZGL WHERE RZ_SJ = ? AND RZ_JSQ = ?", -1, &stmt, nullptr)
            == SQLITE_OK;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
        sqlite3_bind_text(stmt, 1, keys[i].first.constData(), int(keys[i].first.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, keys[i].second);
        ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(h) == 1;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double elapsed = t.nsecsElapsed() / 1e9;
    sqlite3_close(h);
    return ok ? elapsed : -1;
}

// The log's rows: unique times and counters; users, pages and tables repeat, as a real log's do, and so do the
// results unless every entry is to have its own. No time falls on a whole second: the back-up writes those
// without milliseconds, which the table takes from no other tool than the program, and sqlite3's .import is
// another tool.
QString makeLog(const QString &tables, bool uniqueResults)
{
    const QString result = uniqueResults
        ? QStringLiteral("'操作结果第' || i || '号：' || CASE i % 2 WHEN 0 THEN '成功！'"
                         " ELSE '失败，请重试！' END")
        : QStringLiteral("'操作结果第' || (i % 37) || '种：' || CASE i % 2 WHEN 0 THEN"
                         " '成功！' ELSE '失败，请重试！' END");
    return tables
        + QStringLiteral(
            "BEGIN;\n"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
            "INSERT INTO QTXTRZGL SELECT strftime('%Y-%m-%d %H:%M:%f', 1735689600 + i * 7 + (1 + i % 999) / 1000.0,"
            " 'unixepoch'), i + 1, 'user' || (i % 50), CASE WHEN i % 5 = 0 THEN '1' ELSE '2' END,"
            " '0' || (1 + i % 9), CASE i % 4 WHEN 0 THEN '用户管理' WHEN 1 THEN '日志管理' WHEN 2 THEN '发票开具'"
            " ELSE '发票作废' END, CASE i % 3 WHEN 0 THEN 'QTYHXX' WHEN 1 THEN 'QTXTRZGL' ELSE 'QTFPMX' END,"
            " %2 FROM n;\n"
            "COMMIT;\n")
              .arg(Rows - 1)
              .arg(result);
}

const QVariantList everyEntry()
{
    return { QDateTime(QDate(1950, 1, 1), QTime(0, 0)), QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999)),
        QStringLiteral("%"), QStringLiteral("0"), QStringLiteral("00") };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("log.db"));
    const QString tables = schema();
    if (tables.isEmpty()) {
        std::fprintf(stderr, "no schema\n");
        return 1;
    }

    const QString make = makeLog(tables, false);
    const QByteArray loadBefore = loadAverage();
    QElapsedTimer t;
    t.start();
    if (sqlite3Run(db, make) < 0)
        return 1;
    std::printf("made %d rows of QTXTRZGL in %s (%.2f s)\n", Rows, qPrintable(db), t.elapsed() / 1000.0);
    const QString emptyDb = dir.filePath(QStringLiteral("empty.db"));
    if (sqlite3Run(emptyDb, tables) < 0)
        return 1;
    auto copyOf = [&](const QString &from, const QString &name) {
        const QString to = dir.filePath(name);
        return QFile::copy(from, to) ? to : QString();
    };

    // The command line on the same file.
    const double cliSelect = sqlite3Run(db, QString::fromLatin1(selectAll));
    const QString cliExportFile = dir.filePath(QStringLiteral("cli.txt"));
    const double cliExport = sqlite3Run(
        db, QStringLiteral(".mode tabs\n.output %1\n").arg(cliExportFile) + QString::fromLatin1(selectAll));

    long long floorRows = 0;
    const double floorSelect = floorQuery(db, &floorRows);

    // The log whose every result text differs: the tool, the floor and the window on it, then it is dropped.
    const QString uniqueDb = dir.filePath(QStringLiteral("unique.db"));
    if (sqlite3Run(uniqueDb, makeLog(tables, true)) < 0)
        return 1;
    const double uniqueCli = sqlite3Run(uniqueDb, QString::fromLatin1(selectAll));
    long long uniqueFloorRows = 0;
    const double uniqueFloor = floorQuery(uniqueDb, &uniqueFloorRows);
    double uniqueRetrieve = 0, uniqueBytes = 0, uniqueTextBytes = 0, uniquePeak = 0;
    long uniqueRows = 0;
    {
        rt::Transaction uniqueTrans;
        if (!connectTo(uniqueTrans, uniqueDb))
            return 1;
        rt::dw::Control list;
        list.setDefinition(d_xtgl_rzgl());
        list.setTransObject(&uniqueTrans);
        const long before = statusKb("VmRSS:");
        resetPeak();
        uniqueRetrieve = seconds([&] { uniqueRows = list.retrieve(everyEntry()); });
        uniquePeak = peakKbSince(before) * 1024.0 / Rows;
        uniqueBytes = double(list.storageBytes()) / Rows;
        for (long r = 1; r <= uniqueRows; ++r)
            uniqueTextBytes += list.getItemString(r, QStringLiteral("cz_jg")).size() * 2.0;
        uniqueTextBytes /= Rows;
        uniqueTrans.disconnect();
    }
    QFile::remove(uniqueDb);

    rt::Transaction trans;
    if (!connectTo(trans, db))
        return 1;
    rt::dw::Control dw;
    dw.setDefinition(d_xtgl_rzgl());
    dw.setTransObject(&trans);
    QStringList errors;
    dw.onDbError = [&](long, const QString &text, const QString &, rt::dw::Buffer, long) {
        errors << text;
        return 1L;
    };

    const long rssBefore = statusKb("VmRSS:");
    resetPeak();
    long n = 0;
    const double retrieve = seconds([&] { n = dw.retrieve(everyEntry()); });
    const long peak = statusKb("VmHWM:");
    const long rssAfter = statusKb("VmRSS:");
    if (n != Rows) {
        std::fprintf(stderr, "retrieve gave %ld rows: %s\n", n, qPrintable(trans.SQLErrText));
        return 1;
    }

    // 全选, then a Shift+click range as the window runs it: everything off, the range from the anchor on.
    const double selectAllTime = seconds([&] { dw.selectRow(0, true); });
    const double rangeTime = seconds([&] {
        dw.selectRow(0, false);
        dw.selectRows(Rows, 1, true);
    });
    const bool allSelected = dw.getSelectedRow(0) == 1 && dw.isSelected(Rows);
    dw.selectRow(0, false);

    const double sort = seconds([&] {
        dw.setSort(QStringLiteral("cz_jg A"));
        dw.sort();
    });
    dw.setSort(QStringLiteral("rz_sj D, rz_jsq D"));
    dw.sort();

    const QString exportFile = dir.filePath(QStringLiteral("系统日志.txt"));
    int saved = 0;
    const double exportTime = seconds([&] { saved = dw.saveAs(exportFile); });
    // The back-up as a user runs it: the query, then the file.
    double queryAndExport = 0;
    {
        rt::dw::Control again;
        again.setDefinition(d_xtgl_rzgl());
        again.setTransObject(&trans);
        const QString file = dir.filePath(QStringLiteral("again.txt"));
        queryAndExport = seconds([&] {
            if (again.retrieve(everyEntry()) != Rows || again.saveAs(file) != 1)
                saved = -1;
        });
        QFile::remove(file);
    }
    if (saved != 1) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }

    // .import of the same file into the empty log, in one transaction.
    const QString cliEmpty = copyOf(emptyDb, QStringLiteral("cli-empty.db"));
    const double cliImport
        = sqlite3Run(cliEmpty, QStringLiteral("BEGIN;\n.mode tabs\n.import '%1' QTXTRZGL\nCOMMIT;\n").arg(exportFile));

    // The same work as the restore into the full log: the file into a temporary table, then every row the log
    // does not hold yet (none) into it, in one transaction.
    trans.disconnect();
    const QString peerFull = copyOf(db, QStringLiteral("peer-full.db"));
    if (!connectTo(trans, db))
        return 1;
    const double cliRestoreFull = sqlite3Run(peerFull,
        QStringLiteral("BEGIN;\nCREATE TEMP TABLE backup AS SELECT * FROM QTXTRZGL WHERE 0;\n.mode tabs\n"
                       ".import --schema temp '%1' backup\n"
                       "INSERT INTO QTXTRZGL SELECT * FROM temp.backup WHERE true ON CONFLICT DO NOTHING;\n"
                       "COMMIT;\n")
            .arg(exportFile));
    QFile::remove(peerFull);

    // Restore into the full log: every entry is stored already and passed over.
    long restoredFull = 0;
    rt::dw::Control full;
    full.setDefinition(d_xtgl_rzgl());
    full.setTransObject(&trans);
    full.onDbError = dw.onDbError;
    const long fullBefore = statusKb("VmRSS:");
    resetPeak();
    const double restoreFull = seconds([&] { restoredFull = restore(full, exportFile); });
    const double fullPeak = peakKbSince(fullBefore);
    const double fullHeld = double(statusKb("VmRSS:") - fullBefore);
    const long long afterFull = tableCount(trans);

    // Restore into an empty log, then the round trip: what the restored table lists equals what was exported.
    rt::Transaction emptyTrans;
    const QString ourEmpty = copyOf(emptyDb, QStringLiteral("our-empty.db"));
    if (!connectTo(emptyTrans, ourEmpty))
        return 1;
    rt::dw::Control empty;
    empty.setDefinition(d_xtgl_rzgl());
    empty.setTransObject(&emptyTrans);
    empty.onDbError = dw.onDbError;
    long restoredEmpty = 0;
    const long emptyBefore = statusKb("VmRSS:");
    resetPeak();
    long importPeak = 0;
    const double restoreEmpty = seconds([&] { restoredEmpty = restore(empty, exportFile, &importPeak); });
    const double emptyPeak = peakKbSince(emptyBefore);
    const double emptyHeld = double(statusKb("VmRSS:") - emptyBefore);
    const long long afterEmpty = tableCount(emptyTrans);
    empty.retrieve(everyEntry());
    const bool same = empty.exportText() == dw.exportText();

    // 100,000 deletions: every tenth listed entry. Each way runs three times, each time on a copy of the same
    // file written out to disk first, and keeps its best time: the save's own writes are what is measured.
    constexpr long Deletions = Rows / 10;
    constexpr int Rounds = 3;
    QString script = QStringLiteral("BEGIN;\n");
    std::vector<std::pair<QByteArray, qint64>> keys;
    for (long r = 10; r <= Rows; r += 10) {
        dw.selectRow(r, true);
        const QString time
            = dw.getItemDateTime(r, QStringLiteral("rz_sj")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        script += QStringLiteral("DELETE FROM QTXTRZGL WHERE RZ_SJ = '%1' AND RZ_JSQ = %2;\n")
                      .arg(time, dw.getItemString(r, QStringLiteral("rz_jsq")));
        keys.emplace_back(time.toLatin1(), qint64(dw.getItemNumber(r, QStringLiteral("rz_jsq"))));
    }
    script += QStringLiteral("COMMIT;\n");
    long moved = 0;
    const double deleteRows = seconds([&] { moved = dw.deleteSelectedRows(); });
    trans.disconnect();
    auto onCopy = [&](const std::function<double(const QString &)> &work) {
        double best = -1;
        for (int i = 0; i < Rounds; ++i) {
            const QString file = copyOf(db, QStringLiteral("delete.db"));
            ::sync();
            const double s = file.isEmpty() ? -1 : work(file);
            QFile::remove(file);
            if (s < 0)
                return -1.0;
            best = best < 0 ? s : std::min(best, s);
        }
        return best;
    };
    long long afterDelete = -1;
    const double saveDeletes = onCopy([&](const QString &file) {
        rt::Transaction t;
        if (!connectTo(t, file))
            return -1.0;
        rt::dw::Control list;
        list.setDefinition(d_xtgl_rzgl());
        list.setTransObject(&t);
        list.onDbError = dw.onDbError;
        if (list.retrieve(everyEntry()) != Rows)
            return -1.0;
        for (long r = 10; r <= Rows; r += 10)
            list.selectRow(r, true);
        if (list.deleteSelectedRows() != Deletions)
            return -1.0;
        int updated = 0;
        const double s = seconds([&] { updated = list.update(); });
        afterDelete = tableCount(t);
        t.disconnect();
        return updated == 1 && afterDelete == Rows - Deletions ? s : -1.0;
    });
    const double cliDelete = onCopy([&](const QString &file) { return sqlite3Run(file, script); });
    const double peerDelete = onCopy([&](const QString &file) { return preparedDeletes(file, keys); });

    const bool ok = same && allSelected && floorRows == Rows && uniqueFloorRows == Rows && uniqueRows == Rows
        && cliRestoreFull > 0 && peerDelete > 0 && restoredFull == Rows && afterFull == Rows && restoredEmpty == Rows
        && afterEmpty == Rows && moved == Deletions && saveDeletes > 0 && cliDelete > 0 && errors.isEmpty();

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    auto line
        = [&](const char *what, double ours, double cli, const char *goal, double peer = 0, const char *peerGoal = "") {
              std::printf("%-46s %8.3fs %8.3fs %6.2f %6s", what, ours, cli, ratio(ours, cli), goal);
              if (peer > 0)
                  std::printf(" %8.3fs %6.2f %6s", peer, ratio(ours, peer), peerGoal);
              std::printf("\n");
          };
    std::printf("\nload average before: %s, after: %s\n", loadBefore.constData(), loadAverage().constData());
    std::printf("same work: the query stepped through the SQLite library; the back-up with its query beside the\n"
                "tool's; the full restore beside .import into a temporary table and INSERT ... ON CONFLICT DO\n"
                "NOTHING; the deletions beside one prepared DELETE bound 100,000 times (each way the best of\n"
                "three saves, each on a copy of the log written out to disk first)\n");
    std::printf(
        "\n%-46s %9s %9s %6s %6s %9s %6s %6s\n", "", "qorvi", "sqlite3", "ratio", "goal", "same work", "ratio", "goal");
    line("default query, 1,000,000 entries", retrieve, cliSelect, "<= 1.5", floorSelect, "<= 1.3");
    line("  every result text its own", uniqueRetrieve, uniqueCli, "<= 1.5", uniqueFloor, "<= 1.3");
    line("back-up (.mode tabs)", exportTime, cliExport, "<= 1.5");
    line("  with its query", queryAndExport, cliExport, "<= 1.0");
    line("restore into the empty log (.import)", restoreEmpty, cliImport, "<= 2");
    line("restore into the full log (.import empty)", restoreFull, cliImport, "<= 2", cliRestoreFull, "<= 1.5");
    line("save 100,000 deletions (100,000 DELETEs)", saveDeletes, cliDelete, "<= 1.5", peerDelete, "<= 1.1");
    std::printf(
        "%-46s %8.1fms %9s %6s %6s\n", "select all (selectRow(0, true))", selectAllTime * 1000, "", "", "<= 100");
    std::printf("%-46s %8.1fms %9s %6s %6s\n", "Shift+click range over the list", rangeTime * 1000, "", "", "<= 100");
    std::printf("%-46s %8.1fms\n", "delete 100,000 selected rows", deleteRows * 1000);
    std::printf("%-46s %8.3fs %9s %6s %6s\n", "sort on CZ_JG", sort, "", "", "<= 1 s");
    std::printf("%-46s %8.1fB %9s %6s %6s\n", "peak memory per entry (query)", (peak - rssBefore) * 1024.0 / Rows, "",
        "", "<= 250");
    std::printf("%-46s %8.1fB\n", "resident per entry after the query", (rssAfter - rssBefore) * 1024.0 / Rows);
    std::printf("%-46s %8.1fB\n", "row storage per entry", double(dw.storageBytes()) / Rows);
    std::printf("%-46s %8.1fB %9s %6s %6s\n", "  every result text its own", uniqueBytes, "", "", "");
    std::printf("%-46s %8.1fB\n", "    of which its result text (UTF-16)", uniqueTextBytes);
    std::printf(
        "%-46s %8.1fB %9s %6s %6s\n", "    beyond the result text", uniqueBytes - uniqueTextBytes, "", "", "<= 64");
    std::printf("%-46s %8.1fB\n", "  its peak memory per entry (query)", uniquePeak);
    auto restoreMemory = [&](const char *what, double peakKb, double heldKb) {
        std::printf("%-46s %8.1fB %8.1fB %6.2f %6s\n", what, peakKb * 1024.0 / Rows, heldKb * 1024.0 / Rows,
            ratio(peakKb, heldKb), "<= 1.25");
    };
    std::printf("%-46s %9s %9s %6s\n", "restore: memory per entry", "peak", "held", "ratio");
    restoreMemory("  into the empty log", emptyPeak, emptyHeld);
    restoreMemory("    its reading of the file alone", double(importPeak - emptyBefore), emptyHeld);
    restoreMemory("  into the full log", fullPeak, fullHeld);
    std::printf("%-46s %9s\n", "restored table lists what was backed up", same ? "yes" : "NO");
    if (!ok)
        std::fprintf(stderr,
            "check failed: selected %d, restored %ld/%lld full, %ld/%lld empty, moved %ld, deletions saved in "
            "%.3f s, left %lld, errors: %s\n",
            allSelected, restoredFull, afterFull, restoredEmpty, afterEmpty, moved, saveDeletes, afterDelete,
            qPrintable(errors.join(u'\n')));
    return ok ? 0 : 1;
}

// Makes a million-entry operation log in a SQLite file with the system's schema and measures the log window's
// paths on it against the sqlite3 command-line tool on the same file: the default query listing every entry,
// selection, sort, back-up, restore into an empty and into the full log, and a save of 100,000 deletions.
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
long restore(rt::dw::Control &dw, const QString &file)
{
    dw.reset();
    const long n = dw.importFile(file);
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

    // The log: unique times and counters; users, pages, tables and results repeat, as a real log's do. No time
    // falls on a whole second: the back-up writes those without milliseconds, which the table takes from no
    // other tool than the program, and sqlite3's .import below is another tool.
    const QString make = tables
        + QStringLiteral(
            "BEGIN;\n"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
            "INSERT INTO QTXTRZGL SELECT strftime('%Y-%m-%d %H:%M:%f', 1735689600 + i * 7 + (1 + i % 999) / 1000.0,"
            " 'unixepoch'), i + 1, 'user' || (i % 50), CASE WHEN i % 5 = 0 THEN '1' ELSE '2' END,"
            " '0' || (1 + i % 9), CASE i % 4 WHEN 0 THEN '用户管理' WHEN 1 THEN '日志管理' WHEN 2 THEN '发票开具'"
            " ELSE '发票作废' END, CASE i % 3 WHEN 0 THEN 'QTYHXX' WHEN 1 THEN 'QTXTRZGL' ELSE 'QTFPMX' END,"
            " '操作结果第' || (i % 37) || '种：' || CASE i % 2 WHEN 0 THEN '成功！' ELSE '失败，请重试！' END FROM n;\n"
            "COMMIT;\n")
              .arg(Rows - 1);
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
    const double retrieve = seconds([&] {
        n = dw.retrieve(
            { QDateTime(QDate(1950, 1, 1), QTime(0, 0)), QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999)),
                QStringLiteral("%"), QStringLiteral("0"), QStringLiteral("00") });
    });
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
    if (saved != 1) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }

    // .import of the same file into the empty log, in one transaction.
    const QString cliEmpty = copyOf(emptyDb, QStringLiteral("cli-empty.db"));
    const double cliImport
        = sqlite3Run(cliEmpty, QStringLiteral("BEGIN;\n.mode tabs\n.import '%1' QTXTRZGL\nCOMMIT;\n").arg(exportFile));

    // Restore into the full log: every entry is stored already and passed over.
    long restoredFull = 0;
    rt::dw::Control full;
    full.setDefinition(d_xtgl_rzgl());
    full.setTransObject(&trans);
    full.onDbError = dw.onDbError;
    const double restoreFull = seconds([&] { restoredFull = restore(full, exportFile); });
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
    const double restoreEmpty = seconds([&] { restoredEmpty = restore(empty, exportFile); });
    const long long afterEmpty = tableCount(emptyTrans);
    empty.retrieve({ QDateTime(QDate(1950, 1, 1), QTime(0, 0)), QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999)),
        QStringLiteral("%"), QStringLiteral("0"), QStringLiteral("00") });
    const bool same = empty.exportText() == dw.exportText();

    // 100,000 deletions: every tenth listed entry. sqlite3 runs the same DELETEs on a copy of the same file.
    constexpr long Deletions = Rows / 10;
    QString script = QStringLiteral("BEGIN;\n");
    for (long r = 10; r <= Rows; r += 10) {
        dw.selectRow(r, true);
        script += QStringLiteral("DELETE FROM QTXTRZGL WHERE RZ_SJ = '%1' AND RZ_JSQ = %2;\n")
                      .arg(dw.getItemDateTime(r, QStringLiteral("rz_sj"))
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                          dw.getItemString(r, QStringLiteral("rz_jsq")));
    }
    script += QStringLiteral("COMMIT;\n");
    trans.disconnect();
    const QString cliFull = copyOf(db, QStringLiteral("cli-full.db"));
    const double cliDelete = sqlite3Run(cliFull, script);
    if (!connectTo(trans, db))
        return 1;
    long moved = 0;
    const double deleteRows = seconds([&] { moved = dw.deleteSelectedRows(); });
    int updated = 0;
    const double saveDeletes = seconds([&] { updated = dw.update(); });
    const long long afterDelete = tableCount(trans);

    const bool ok = same && allSelected && restoredFull == Rows && afterFull == Rows && restoredEmpty == Rows
        && afterEmpty == Rows && moved == Deletions && updated == 1 && afterDelete == Rows - Deletions
        && errors.isEmpty();

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    auto line = [&](const char *what, double ours, double cli, const char *goal) {
        std::printf("%-44s %9.3fs %9.3fs %8.2f %8s\n", what, ours, cli, ratio(ours, cli), goal);
    };
    std::printf("\n%-44s %10s %10s %8s %8s\n", "", "qorvi", "sqlite3", "ratio", "goal");
    line("default query, 1,000,000 entries", retrieve, cliSelect, "<= 1.5");
    line("back-up (.mode tabs)", exportTime, cliExport, "<= 1.5");
    line("restore into the empty log (.import)", restoreEmpty, cliImport, "<= 2");
    line("restore into the full log (.import empty)", restoreFull, cliImport, "<= 2");
    line("save 100,000 deletions (100,000 DELETEs)", saveDeletes, cliDelete, "<= 1.5");
    std::printf(
        "%-44s %8.1fms %10s %8s %8s\n", "select all (selectRow(0, true))", selectAllTime * 1000, "", "", "<= 100");
    std::printf("%-44s %8.1fms %10s %8s %8s\n", "Shift+click range over the list", rangeTime * 1000, "", "", "<= 100");
    std::printf("%-44s %8.1fms\n", "delete 100,000 selected rows", deleteRows * 1000);
    std::printf("%-44s %9.3fs %10s %8s %8s\n", "sort on CZ_JG", sort, "", "", "<= 1 s");
    std::printf("%-44s %9.1fB %10s %8s %8s\n", "peak memory per entry (query)", (peak - rssBefore) * 1024.0 / Rows, "",
        "", "<= 250");
    std::printf("%-44s %9.1fB\n", "resident per entry after the query", (rssAfter - rssBefore) * 1024.0 / Rows);
    std::printf("%-44s %9.1fB\n", "row storage per entry", double(dw.storageBytes()) / Rows);
    std::printf("%-44s %10s\n", "restored table lists what was backed up", same ? "yes" : "NO");
    if (!ok)
        std::fprintf(stderr,
            "check failed: selected %d, restored %ld/%lld full, %ld/%lld empty, moved %ld, update %d, "
            "left %lld, errors: %s\n",
            allSelected, restoredFull, afterFull, restoredEmpty, afterEmpty, moved, updated, afterDelete,
            qPrintable(errors.join(u'\n')));
    return ok ? 0 : 1;
}

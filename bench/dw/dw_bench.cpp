// Makes a million-row operation log in a SQLite file and measures the data window on it against the sqlite3
// command-line tool: retrieval, memory per row, sort on CZ_JG, export and import of the tab-separated text.
#include "runtime/dw/control.h"
#include "runtime/sql/transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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
    p.start(QStringLiteral("sqlite3"), {db});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.elapsed() / 1000.0;
}

rt::dw::Definition logLayout()
{
    using namespace rt::dw;
    Definition d;
    d.name = QStringLiteral("d_bench_rzgl");
    auto col = [](const char *name, ColumnType type, int width, const char *db) {
        Column c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.width = width;
        c.dbName = QString::fromLatin1(db);
        return c;
    };
    d.columns = {col("rz_sj", ColumnType::DateTime, 0, "RZ_SJ"), col("rz_jsq", ColumnType::Number, 0, "RZ_JSQ"),
                 col("yh_id", ColumnType::Char, 20, "YH_ID"),     col("yh_lx", ColumnType::Char, 1, "YH_LX"),
                 col("cz_lx", ColumnType::Char, 2, "CZ_LX"),      col("cz_ym", ColumnType::Char, 50, "CZ_YM"),
                 col("cz_bm", ColumnType::Char, 40, "CZ_BM"),     col("cz_jg", ColumnType::Char, 100, "CZ_JG")};
    d.sql = QStringLiteral("SELECT RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                           "WHERE RZ_SJ BETWEEN :adt_qs AND :adt_zz AND YH_ID LIKE :as_yh_id "
                           "AND (:as_yh_lx = '0' OR YH_LX = :as_yh_lx) AND (:as_cz_lx = '00' OR CZ_LX = :as_cz_lx) "
                           "ORDER BY RZ_SJ DESC");
    d.arguments = {{"adt_qs", ColumnType::DateTime}, {"adt_zz", ColumnType::DateTime}, {"as_yh_id", ColumnType::Char},
                   {"as_yh_lx", ColumnType::Char},   {"as_cz_lx", ColumnType::Char}};
    d.update = {QStringLiteral("QTXTRZGL"), {QStringLiteral("rz_sj"), QStringLiteral("rz_jsq")}, {}};
    d.detailHeight = 72;
    return d;
}

// The same rows the list's query gives, for sqlite3 (the canonical texts compare as the bound ones do).
const char *selectAll = "SELECT RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                        "WHERE RZ_SJ BETWEEN '1950-01-01 00:00:00.000' AND '2999-12-31 23:59:59.999' "
                        "AND YH_ID LIKE '%' ORDER BY RZ_SJ DESC;\n";

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("log.db"));

    // The log: unique times and counters; users, pages, tables and results repeat, as a real log's do.
    const QString make = QStringLiteral(
        "CREATE TABLE QTXTRZGL (RZ_SJ TEXT NOT NULL, RZ_JSQ INTEGER, YH_ID VARCHAR(20), YH_LX VARCHAR(1),"
        " CZ_LX VARCHAR(2), CZ_YM VARCHAR(50), CZ_BM VARCHAR(40), CZ_JG VARCHAR(100), PRIMARY KEY (RZ_SJ, RZ_JSQ));\n"
        "BEGIN;\n"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
        "INSERT INTO QTXTRZGL SELECT strftime('%Y-%m-%d %H:%M:%f', 1735689600 + i * 7 + (i % 1000) / 1000.0,"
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

    const double cliSelect = sqlite3Run(db, QString::fromLatin1(selectAll));
    const QString cliExportFile = dir.filePath(QStringLiteral("cli.txt"));
    const double cliExport = sqlite3Run(db, QStringLiteral(".mode tabs\n.output %1\n").arg(cliExportFile)
                                                + QString::fromLatin1(selectAll));
    const QString cliDb = dir.filePath(QStringLiteral("import.db"));
    const double cliImport = sqlite3Run(
        cliDb, QStringLiteral("CREATE TABLE T (RZ_SJ TEXT, RZ_JSQ INTEGER, YH_ID TEXT, YH_LX TEXT, CZ_LX TEXT,"
                              " CZ_YM TEXT, CZ_BM TEXT, CZ_JG TEXT);\n.mode tabs\n.import %1 T\n")
                   .arg(cliExportFile));

    rt::Transaction trans;
    trans.DBMS = QStringLiteral("SQLite");
    trans.Database = db;
    trans.AutoCommit = true;
    if (trans.connect() != 0) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(trans.SQLErrText));
        return 1;
    }
    rt::dw::Control dw;
    dw.setDefinition(logLayout());
    dw.setTransObject(&trans);

    const long rssBefore = statusKb("VmRSS:");
    resetPeak();
    t.restart();
    const long n = dw.retrieve({QDateTime(QDate(1950, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999)), QStringLiteral("%"),
                                QStringLiteral("0"), QStringLiteral("00")});
    const double retrieve = t.elapsed() / 1000.0;
    const long peak = statusKb("VmHWM:");
    const long rssAfter = statusKb("VmRSS:");
    if (n != Rows) {
        std::fprintf(stderr, "retrieve gave %ld rows: %s\n", n, qPrintable(trans.SQLErrText));
        return 1;
    }

    t.restart();
    dw.setSort(QStringLiteral("cz_jg A"));
    dw.sort();
    const double sort = t.elapsed() / 1000.0;
    dw.setSort(QStringLiteral("rz_sj D"));
    dw.sort();

    const QString exportFile = dir.filePath(QStringLiteral("系统日志.txt"));
    t.restart();
    const int saved = dw.saveAs(exportFile);
    const double exportTime = t.elapsed() / 1000.0;

    rt::dw::Control in;
    in.setDefinition(logLayout());
    t.restart();
    const long imported = in.importFile(exportFile);
    const double importTime = t.elapsed() / 1000.0;
    if (saved != 1 || imported != Rows) {
        std::fprintf(stderr, "export %d, import %ld\n", saved, imported);
        return 1;
    }
    const bool same = in.exportText() == dw.exportText();

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\n%-34s %10s %10s %8s %8s\n", "", "qorvi", "sqlite3", "ratio", "goal");
    std::printf("%-34s %9.3fs %9.3fs %8.2f %8s\n", "retrieve 1,000,000 rows", retrieve, cliSelect,
                ratio(retrieve, cliSelect), "<= 1.5");
    std::printf("%-34s %9.3fs %9.3fs %8.2f %8s\n", "export (.mode tabs)", exportTime, cliExport,
                ratio(exportTime, cliExport), "<= 1.5");
    std::printf("%-34s %9.3fs %9.3fs %8.2f %8s\n", "import (.import)", importTime, cliImport,
                ratio(importTime, cliImport), "<= 2");
    std::printf("%-34s %9.3fs %10s %8s %8s\n", "sort on CZ_JG", sort, "", "", "<= 1 s");
    std::printf("%-34s %9.1fB %10s %8s %8s\n", "peak memory per row (retrieve)", (peak - rssBefore) * 1024.0 / Rows,
                "", "", "<= 250");
    std::printf("%-34s %9.1fB\n", "resident per row after retrieve", (rssAfter - rssBefore) * 1024.0 / Rows);
    std::printf("%-34s %9.1fB\n", "row storage per row", double(dw.storageBytes()) / Rows);
    std::printf("%-34s %10s\n", "import equals what was exported", same ? "yes" : "NO");
    return same ? 0 : 1;
}

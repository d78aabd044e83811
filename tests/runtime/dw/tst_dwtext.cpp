/*
 * Exercises a Control from outside: sorting, selection, describe and modify, and above all the
 * import and export of tab-separated GBK text, together with the date and number readers of
 * ValueText that work on such text. A test that needs a Control builds its own from a fixture
 * definition, users() for the sorting and property tests and log() for the files, then fills it in
 * memory or from a file in a temporary directory. importFile gives the number of rows added or a
 * negative import:: code, so a single long carries both outcomes. Many import tests lean on the
 * round trip: text that was taken must come out of exportText with the same content.
 */
#include "fixtures.h"

#include "runtime/dw/control.h"
#include "runtime/dw/valuetext.h"
#include "runtime/print/fixedprinterprovider.h"
#include "runtime/text/gbk.h"
#include "support/latefifo.h"

#include <QRandomGenerator>
#include <QtTest>

#include <linux/capability.h>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

using namespace rt::dw;

namespace {

// Root reads any file through its DAC capabilities; this thread gives them up for a while, so that a file
// without read permission is refused to it as to anyone. Capabilities are per thread and come back at the end.
class WithoutReadOverride
{
public:
    // Only the effective set is lowered. The permitted set keeps both capabilities, which is what
    // lets the destructor raise them again without any further privilege.
    WithoutReadOverride()
    {
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        // Nothing has been changed at this point, and with m_ok false the destructor leaves the
        // thread alone.
        if (!m_ok)
            return;
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        // Both capabilities have numbers below 32, so their bits lie in the first of the two
        // words; the second word is passed back as it was read.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // From here m_ok means that the reduction took effect. A failed capset changes nothing, so
        // there is then nothing to restore.
        m_ok = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutReadOverride()
    {
        if (m_ok)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Version 3 of the interface spreads 64-bit sets over two data structures, hence the arrays of
    // two. The pid 0 stands for the calling thread.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    // True only after both calls have succeeded; the destructor writes m_saved back on no other
    // condition.
    bool m_ok = false;
};

} // namespace

// QtTest runs the private slots as tests, and a slot named with _data feeds rows to the slot of
// the same name, which then runs once per row and picks its values up by column name through
// QFETCH. The helpers stand outside the slots section so that they are not run as tests.
class tst_dwtext : public QObject
{
    Q_OBJECT

private:
    // Appends one row per list, the value at index c going to column c + 1 because columns count
    // from one. A null QString is stored as a null value while "" stays an empty text, a
    // difference the sort and export tests depend on. Columns beyond the end of a short list are
    // not set.
    static void fill(Control &dw, const QList<QStringList> &rows)
    {
        for (const QStringList &values : rows) {
            const long r = dw.insertRow(0);
            for (int c = 0; c < values.size(); ++c)
                dw.setItem(r, c + 1, values[c].isNull() ? QVariant() : QVariant(values[c]));
        }
    }
    // Rows count from one, so the loop runs up to and including rowCount().
    static QStringList column(const Control &dw, const QString &name)
    {
        QStringList out;
        for (long r = 1; r <= dw.rowCount(); ++r)
            out << dw.getItemString(r, name);
        return out;
    }
    // Returns the path only after the bytes have reached the file: f is closed when it goes out of
    // scope.
    static QString writeFile(QTemporaryDir &dir, const QByteArray &bytes)
    {
        // Shared by all calls in the process, so two files written into the same directory never
        // get the same name.
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void sortIsStableByGbkBytes_data()
    {
        // "order" is the text given to setSort; "ids" lists the yh_id values expected from the
        // first row down.
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("ids");
        // 啊 (B0A1) sorts before 一 (D2BB) in GBK although U+554A follows U+4E00; "b" before both.
        QTest::newRow("text ascending") << "yh_mc A" << QStringList { "n", "e", "b", "d", "a", "c" };
        // Descending is not the ascending list reversed: a stays before c and b before d, as they
        // were inserted, while the null of row n moves from the first place to the last.
        QTest::newRow("text descending") << "yh_mc D" << QStringList { "a", "c", "b", "d", "e", "n" };
        // The numbers give e (9), d (7), then a, b and c (5 each), then n (1). Among the fives the
        // text decides: b with 啊 comes first, and a and c, both 一, keep their order.
        QTest::newRow("number then text") << "fpsyzs D, yh_mc A" << QStringList { "e", "d", "b", "a", "c", "n" };
        QTest::newRow("code column by code") << "yh_lx A" << QStringList { "n", "a", "b", "d", "c", "e" };
        // "#2" picks the column by position. It is yh_mc here, so the expected order is that of
        // the first case.
        QTest::newRow("column number") << "#2 A" << QStringList { "n", "e", "b", "d", "a", "c" };
    }
    void sortIsStableByGbkBytes()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, ids);
        Control dw;
        dw.setDefinition(fixtures::users());
        fill(dw,
            { { "a", "一", "", "1", "1", "5" }, { "b", "啊", "", "1", "1", "5" }, { "c", "一", "", "2", "1", "5" },
                { "d", "啊", "", "1", "1", "7" }, { "e", "b", "", "2", "1", "9" },
                { "n", QString(), "", QString(), "1", "1" } });
        // setSort only records the order; the rows move when sort() is called.
        QCOMPARE(dw.setSort(order), 1);
        QCOMPARE(dw.sort(), 1);
        QCOMPARE(column(dw, "yh_id"), ids);
        // The serial number is computed from the row's position, so the first row shows 1
        // whichever record the sort has put there.
        QCOMPARE(dw.displayText(1, "compute_serial"), QStringLiteral("1"));
    }

    // A refused setSort also drops the order set before it, so that a later sort() leaves the rows
    // where they are and still returns 1.
    void refusedSortOrderSortsNothing()
    {
        Control dw;
        dw.setDefinition(fixtures::users());
        fill(dw, { { "b" }, { "a" }, { "c" } });
        QCOMPARE(dw.setSort("yh_id A"), 1);
        dw.sort();
        // A "z" in front of the sorted rows makes a leftover "yh_id A" visible: that order would
        // move it to the end and give a, b, c, z.
        dw.insertRow(1);
        dw.setItem(1, "yh_id", "z");
        QCOMPARE(dw.setSort("t_ser A"), -1); // the serial header names no column
        QCOMPARE(dw.sort(), 1);
        QCOMPARE(column(dw, "yh_id"), (QStringList { "z", "a", "b", "c" }));
        // A direction other than those known and an empty order are refused in the same way as an
        // unknown column.
        QCOMPARE(dw.setSort("yh_id X"), -1);
        QCOMPARE(dw.setSort(""), -1);
    }

    // The selection belongs to the record and not to the position: d and a are selected in rows 1
    // and 3 and must be found in rows 4 and 1 after sorting.
    void selectionTravelsWithRows()
    {
        Control dw;
        dw.setDefinition(fixtures::users());
        fill(dw, { { "d" }, { "b" }, { "a" }, { "c" } });
        dw.selectRow(1, true); // d
        dw.selectRow(3, true); // a
        dw.setSort("yh_id A");
        dw.sort();
        QCOMPARE(column(dw, "yh_id"), (QStringList { "a", "b", "c", "d" }));
        QVERIFY(dw.isSelected(1));
        QVERIFY(!dw.isSelected(2));
        QVERIFY(!dw.isSelected(3));
        QVERIFY(dw.isSelected(4));
        // getSelectedRow looks for the next selected row after the one given, so 0 starts a search
        // and a result of 0 ends it. With rows 1 and 4 selected the chain is 0, 1, 4, 0.
        QCOMPARE(dw.getSelectedRow(0), 1L);
        QCOMPARE(dw.getSelectedRow(1), 4L);
        QCOMPARE(dw.getSelectedRow(4), 0L);
        // Row 0 addresses all rows at once, for clearing as well as for selecting.
        dw.selectRow(0, false);
        QCOMPARE(dw.getSelectedRow(0), 0L);
        dw.selectRow(0, true);
        QCOMPARE(dw.getSelectedRow(3), 4L);
        // There are four rows, so row 5 does not exist and the call reports -1.
        QCOMPARE(dw.selectRow(5, true), -1);
    }

    void describeAndModify()
    {
        Control dw;
        dw.setDefinition(fixtures::users());
        QCOMPARE(dw.describe("yh_id_t.Border"), QStringLiteral("6"));
        // An empty result means success; otherwise modify returns a text that describes the error.
        QCOMPARE(dw.modify("yh_id_t.Border=5"), QString());
        // Several properties may be asked for in one call, separated by blanks; the answers come
        // back in the same order, one per line. A flag such as Visible reads as 0 or 1.
        QCOMPARE(dw.describe("yh_id_t.Border yh_kl.Visible"), QStringLiteral("5\n0"));
        // Blanks on either side of the equals sign belong to the assignment and do not split it in
        // two.
        QCOMPARE(dw.modify("Layout.Print.Margin.Top    = 120"), QString());
        QCOMPARE(dw.modify("Layout.Print.Paper.Size    = 12"), QString());
        QCOMPARE(dw.describe("Layout.Print.Margin.Top Layout.Print.Paper.Size"), QStringLiteral("120\n12"));
        QCOMPARE(dw.modify("Layout.Print.Margin.Left   = -5"), QString());
        QCOMPARE(dw.describe("Layout.Print.Margin.Left"), QStringLiteral("-5"));
        // An unknown object and an unknown property both answer "!", which keeps them apart from a
        // property whose value is empty.
        QCOMPARE(dw.describe("nosuch.Border"), QStringLiteral("!"));
        QCOMPARE(dw.describe("yh_id_t.NoSuch"), QStringLiteral("!"));
        QCOMPARE(dw.describe("yh_id_t.Type yh_id.Type compute_serial.Type"), QStringLiteral("text\ncolumn\ncompute"));
    }

    void modifyErrorsChangeNothing_data()
    {
        QTest::addColumn<QString>("assignments");
        // The valid assignment in front would change the border to 5, so the row fails if modify
        // applies assignments one by one before it has checked them all.
        QTest::newRow("unknown object after a good one") << "yh_id_t.Border=5 nosuch.Border=1";
        QTest::newRow("unknown property") << "yh_id_t.Border=5 yh_id_t.Nonsense=1";
        QTest::newRow("border out of range") << "yh_id_t.Border=7";
        QTest::newRow("margin beyond 16 bits") << "yh_id_t.Border=5 Layout.Print.Margin.Top = 99999";
        // Here the bad assignment comes first and the good one last, which catches an
        // implementation that skips the error and carries on.
        QTest::newRow("margin not a number") << "Layout.Print.Margin.Top = abc yh_id_t.Border=5";
        QTest::newRow("missing equals") << "yh_id_t.Border 5";
        QTest::newRow("missing value") << "yh_id_t.Border=";
        // The quote never closes, so the border assignment after it is part of the quoted text and
        // must not be carried out.
        QTest::newRow("open quote") << "yh_id_t.Tag='abc yh_id_t.Border=5";
        QTest::newRow("empty") << "   ";
        QTest::newRow("visible not a flag") << "yh_id_t.Border=5 yh_kl.Visible=maybe";
    }
    // The properties touched by the cases are read as one text before and after, and the two must
    // be equal.
    void modifyErrorsChangeNothing()
    {
        QFETCH(QString, assignments);
        Control dw;
        dw.setDefinition(fixtures::users());
        const QString before = dw.describe("yh_id_t.Border yh_kl.Visible yh_id_t.Tag Layout.Print.Margin.Top");
        QVERIFY(!dw.modify(assignments).isEmpty());
        QCOMPARE(dw.describe("yh_id_t.Border yh_kl.Visible yh_id_t.Tag Layout.Print.Margin.Top"), before);
    }

    // Until a printer has been chosen, Layout.Printer answers with the provider's default printer;
    // after modify it answers with the chosen one.
    void printerProperty()
    {
        Control dw;
        dw.setDefinition(fixtures::users());
        rt::print::FixedPrinterProvider printers({ "默认", "PDF 打印机" }, "默认");
        rt::print::setPrinterProvider(&printers);
        QCOMPARE(dw.describe("Layout.Printer"), QStringLiteral("默认"));
        // The single quotes keep the blank inside the name, which would otherwise end the value.
        QCOMPARE(dw.modify("Layout.Printer='PDF 打印机'"), QString());
        QCOMPARE(dw.describe("Layout.Printer"), QStringLiteral("PDF 打印机"));
        // With no printer left, the name chosen before no longer counts: the property reads as
        // empty and print() fails with -1.
        printers.setPrinters({});
        QCOMPARE(dw.describe("Layout.Printer"), QString());
        QCOMPARE(dw.print(), -1);
        rt::print::setPrinterProvider(nullptr);
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind"); // 0 file content, 1 empty path, 2 missing file, 3 a folder, 4 no read
                                       // permission, 5 a file that opens but fails to read
        QTest::addColumn<long>("code");
        const QByteArray good = "2026-01-02 03:04:05\t1\tu\t1\t01\tp\tt\tok\n";
        // Puts a good line in front of the faulty one, so that importRefusals can see whether the
        // good line was left behind. The time is filled in here, so "fields" starts at the second
        // column.
        auto row = [&good](const QByteArray &fields) { return good + "2026-01-02 03:04:05\t" + fields + "\n"; };
        // The restore shows the reason of the code, so each case gets the code whose reason tells the user what
        // is wrong with the file:
        //   -3 参数无效      the call itself: a blank path
        //   -5 不能打开文件  nothing readable at the path: missing, a directory, no read permission
        //   -7 读文件内容时出错  it opened but the read failed
        //   -2 空文件        no byte;  -1 没有数据行: empty lines only
        //   -8 不是文本文件  bytes no GBK text holds: NUL bytes, invalid pairs, codes outside the GBK table, GB18030
        //       four-byte characters; a text re-saved as UTF-8
        //   -10 不是本系统支持的文件  text, but not in the back-up's form: a UTF-8 byte-order mark, CR-only line
        //       ends (a bare CR the export would have written as "\r"), a line with the wrong field count, an
        //       empty line among rows
        //   -4 输入无效      the form is right but a value is not its column's: a date that does not exist, a
        //       counter past what the column holds, "1,234", a text over its width, an unknown escape, any value
        //       not spelt as the export spells it, a null key
        QTest::newRow("empty path") << QByteArray() << 1 << long(import::BadArgument);
        QTest::newRow("missing file") << QByteArray() << 2 << long(import::CannotOpen);
        QTest::newRow("a folder") << QByteArray() << 3 << long(import::CannotOpen);
        QTest::newRow("no read permission") << good << 4 << long(import::CannotOpen);
        // This process's own memory file opens, but reading its first page (never mapped) fails.
        QTest::newRow("read fails") << QByteArray() << 5 << long(import::ReadError);
        QTest::newRow("empty file") << QByteArray() << 0 << long(import::EmptyFile);
        // The file has bytes but no row, which is reported differently from a file with no byte at
        // all.
        QTest::newRow("no data line") << QByteArray("\n\r\n\n") << 0 << long(import::NoDataRow);
        QTest::newRow("too few fields") << good + "2026-01-02 03:04:05\t1\tu\n" << 0 << long(import::WrongShape);
        // chopped(1) removes the line end of the second good line, so "extra" joins that line as
        // its ninth field instead of standing on a line of its own.
        QTest::newRow("too many fields") << good + good.chopped(1) + "\textra\n" << 0 << long(import::WrongShape);
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good << 0 << long(import::WrongShape);
        QTest::newRow("CR-only line ends")
            << QByteArray(good).replace('\n', '\r').repeated(2) << 0 << long(import::WrongShape);
        // The line still has its eight fields, so the bare CR is the only reason for refusing it.
        QTest::newRow("bare CR inside a value") << row("1\tu\t1\t01\tp\r\tt\tok") << 0 << long(import::WrongShape);
        QTest::newRow("number does not convert") << row("x1\tu\t1\t01\tp\tt\tok") << 0 << long(import::BadValue);
        QTest::newRow("thousands separator") << row("1,234\tu\t1\t01\tp\tt\tok") << 0 << long(import::BadValue);
        QTest::newRow("counter overflows")
            << row("99999999999999999999\tu\t1\t01\tp\tt\tok") << 0 << long(import::BadValue);
        // This is 2^53 + 1, which a double would round to 9007199254740992.
        QTest::newRow("counter past 2^53")
            << row("9007199254740993\tu\t1\t01\tp\tt\tok") << 0 << long(import::BadValue);
        QTest::newRow("date does not exist") << good + "2026-02-30 03:04:05\t1\tu\t1\t01\tp\tt\tok\n"
                                             << 0 << long(import::BadValue);
        // Eleven characters of two bytes each make 22 bytes; the round trip of ten thousand rows
        // keeps the texts of this column within 20.
        QTest::newRow("text too wide") << row("1\t" + rt::gbk::encode(QString(11, u'中')) + "\t1\t01\tp\tt\tok") << 0
                                       << long(import::BadValue);
        QTest::newRow("unknown escape") << row("1\tu\\x\t1\t01\tp\tt\tok") << 0 << long(import::BadValue);
        QTest::newRow("not GBK") << row("1\t\xff\xff\t1\t01\tp\tt\tok") << 0 << long(import::NotText);
        QTest::newRow("GB18030 four-byte character")
            << row("1\tu\x81\x30\x81\x30\t1\t01\tp\tt\tok") << 0 << long(import::NotText);
        // The NUL is appended as a char because a string literal turned into a QByteArray would
        // end at it.
        QTest::newRow("NUL byte in a value")
            << row(QByteArray("1\tu") + '\0' + "v\t1\t01\tp\tt\tok") << 0 << long(import::NotText);
        // The explicit length is needed: without it the leading NUL would end the array at once
        // and the case would test an empty file.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02", 3) << 0 << long(import::NotText);
        // UTF-8 Chinese mostly reads as other GBK text: 登陆 as 鐧婚檰.
        QTest::newRow("re-saved as UTF-8")
            << QStringLiteral("2026-01-02 03:04:05\t1\tadmin\t1\t01\t日志管理\tQTXTRZGL\t登陆成功\n").toUtf8() << 0
            << long(import::NotText);
    }
    // "kind" decides how the path comes about; "content" is written only for kinds 0 and 4.
    void importRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(long, code);
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(fixtures::log());
        // A row that was there before the import shows that a refusal neither adds to the control
        // nor clears it.
        fill(dw, { { "2025-05-05 05:05:05", "9", "keep" } });
        QString path;
        // Declared after dir, so it is destroyed first and the capabilities are back before the
        // temporary directory is removed. It stays empty in all cases but 4.
        std::optional<WithoutReadOverride> unprivileged;
        switch (kind) {
        case 0:
            path = writeFile(dir, content);
            break;
        case 1:
            path = "  ";
            break;
        case 2:
            path = dir.filePath("系统日志.txt");
            break;
        case 3:
            path = dir.path();
            break;
        case 4:
            path = writeFile(dir, content);
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            // The capabilities are given up only now, when the file has been written and its mode
            // changed.
            unprivileged.emplace();
            // If the file still opens, the reduction did not take effect and the case cannot be
            // tested, so it is skipped rather than reported as a failure.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("the file can be read without permission (running as root)");
            break;
        case 5:
            path = QStringLiteral("/proc/self/mem");
            break;
        }
        QCOMPARE(dw.importFile(path), code);
        // All or nothing: the good first line was not added either.
        QCOMPARE(dw.rowCount(), 1L);
        QCOMPARE(dw.getItemString(1, "yh_id"), QStringLiteral("keep"));
    }

    // Each field in the one form the export writes, or refused; a counter column either a number (as the test
    // log has it) or a long (as the operation log's list has it).
    void importTakesTheExportFormOnly_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("asNumber"); // taken into a number column
        QTest::addColumn<bool>("asLong"); // taken into a long column
        // One flag serves both expectations, since the type given to the counter column has no
        // bearing on the time column.
        auto time = [](const char *name, const char *field, bool taken) {
            QTest::newRow(name) << "rz_sj" << QString::fromLatin1(field) << taken << taken;
        };
        time("seconds", "2026-01-02 03:04:05", true);
        time("milliseconds", "2026-01-02 03:04:05.120", true);
        time("T between", "2026-01-02T03:04:05", false);
        time("no seconds", "2026-01-02 03:04", false);
        time("no time", "2026-01-02", false);
        // The export leaves out milliseconds that are zero and otherwise writes three digits. Both
        // this field and ".5" would therefore come back spelt differently.
        time("zero milliseconds", "2026-01-02 03:04:05.000", false);
        time("one fraction digit", "2026-01-02 03:04:05.5", false);
        time("beyond milliseconds", "2026-01-02 03:04:05.9999", false);
        time("leading blank", " 2026-01-02 03:04:05", false);
        time("two blanks between", "2026-01-02  03:04:05", false);
        // The time is a key column of the updatable log, and keys take no null; see
        // importTakesNoNullKey.
        time("a null time", "\\N", false);
        auto counter = [](const char *field, bool asNumber, bool asLong) {
            QTest::newRow(field) << "rz_jsq" << QString::fromLatin1(field) << asNumber << asLong;
        };
        counter("7", true, true);
        counter("-7", true, true);
        counter("0", true, true);
        counter("999999999999999", true, true);
        counter("9223372036854775807", false, true); // a number column writes 9223372036854776000
        counter("-9223372036854775807", false, true);
        // This is how a number column writes the double nearest to 9223372036854775807. As a whole
        // number it is past the largest 64-bit value, so a long column refuses it.
        counter("9223372036854776000", true, false);
        // Of two spellings of the same double, these cases take the shorter: the plain digits have
        // 19 characters against 21 here, while 1e+15 has 5 against 16 for its digits.
        counter("9.223372036854776e+18", false, false);
        // Past 2^53 a number column would store another number than the file's.
        counter("9007199254740993", false, true);
        counter("1000000000000000", false, true); // a number column writes 1e+15
        counter("0.125", true, false);
        counter("1e+15", true, false);
        counter("1e-07", true, false);
        // Several of these have a clear value but not the export's spelling: "+7", "07" and "7.0"
        // would all be written back as "7". 9223372036854775808 is one more than a long holds, and
        // a number column would write it as 9223372036854776000.
        for (const char *refused :
            { "+7", "07", "-0", " 7", "7 ", "7.0", "7e0", "1e15", "1,234", "", "-", "0x10", "9223372036854775808",
                "+9007199254740993", "9007199254740993.0", "9.007199254740993e15", "inf", "nan", "\\N" })
            counter(refused, false, false);
    }
    void importTakesTheExportFormOnly()
    {
        QFETCH(QString, column);
        QFETCH(QString, field);
        QFETCH(bool, asNumber);
        QFETCH(bool, asLong);
        // The same field is tried against both types of the counter column, each time with a fresh
        // Control and directory.
        for (const bool isLong : { false, true }) {
            Definition def = fixtures::log();
            // Index 1 is the counter column rz_jsq; the definition's list counts from zero, unlike
            // the columns of getItem and setItem.
            if (isLong)
                def.columns[1].type = ColumnType::Long;
            const bool taken = isLong ? asLong : asNumber;
            QStringList fields = { "2026-01-02 03:04:05", "1", "u", "1", "01", "p", "t", "ok" };
            fields[column == QLatin1String("rz_sj") ? 0 : 1] = field;
            const QByteArray line = fields.join(u'\t').toLatin1() + '\n';
            QTemporaryDir dir;
            Control dw;
            dw.setDefinition(def);
            QCOMPARE(dw.importFile(writeFile(dir, line)), taken ? 1L : long(import::BadValue));
            // What was taken is written back as it was read.
            QCOMPARE(dw.exportText(), taken ? line : QByteArray());
        }
    }

    void importTakesNoNullKey_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("updatable");
        QTest::addColumn<long>("code");
        // The code is the refusal or the number of rows taken. A null counter is refused while the
        // definition is updatable and taken when it is not.
        QTest::newRow("time, updatable") << 0 << true << long(import::BadValue);
        QTest::newRow("counter, updatable") << 1 << true << long(import::BadValue);
        QTest::newRow("counter, not updatable") << 1 << false << 2L;
        QTest::newRow("text beside the keys") << 2 << true << 2L;
    }
    void importTakesNoNullKey()
    {
        QFETCH(int, column);
        QFETCH(bool, updatable);
        QFETCH(long, code);
        Definition def = fixtures::log();
        // Without an update table the definition is not updatable, and the key columns then accept
        // nulls.
        if (!updatable)
            def.update.table.clear();
        QStringList fields = { "2026-01-02 03:04:05", "1", "u", "1", "01", "p", "t", "ok" };
        const QByteArray good = fields.join(u'\t').toLatin1() + '\n';
        // \N is the file's spelling of a null, distinct from an empty field.
        fields[column] = "\\N";
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(def);
        QCOMPARE(dw.importFile(writeFile(dir, good + fields.join(u'\t').toLatin1() + '\n')), code);
        // Either both rows were added or neither, although the first line is good in every case.
        QCOMPARE(dw.rowCount(), code > 0 ? 2L : 0L);
    }

    // The two line-end tolerances change no value; an empty line among rows is no form the export writes.
    void importLineEnds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<long>("code");
        const QByteArray a = "2026-01-02 03:04:05\t1\tu\t1\t01\tp\tt\tok";
        const QByteArray b = "2026-01-02 03:04:06\t2\tv\t2\t02\tq\ts\tfine";
        QTest::newRow("LF") << a + "\n" + b + "\n" << 2L;
        QTest::newRow("CRLF") << a + "\r\n" + b + "\r\n" << 2L;
        QTest::newRow("no end after the last line") << a + "\n" + b << 2L;
        QTest::newRow("CRLF, no end after the last line") << a + "\r\n" + b << 2L;
        // A single empty line is enough to refuse the whole file, wherever it stands: here, at the
        // end or at the start.
        QTest::newRow("empty line between rows") << a + "\n\n" + b + "\n" << long(import::WrongShape);
        QTest::newRow("empty CRLF line between rows") << a + "\r\n\r\n" + b + "\r\n" << long(import::WrongShape);
        QTest::newRow("empty line at the end") << a + "\n" + b + "\n\n" << long(import::WrongShape);
        QTest::newRow("empty line at the start") << "\n" + a + "\n" + b + "\n" << long(import::WrongShape);
        // With no row at all the answer is that there is no data, not that the form is wrong.
        QTest::newRow("empty lines alone") << QByteArray("\n\n") << long(import::NoDataRow);
    }
    void importLineEnds()
    {
        QFETCH(QByteArray, content);
        QFETCH(long, code);
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(fixtures::log());
        QCOMPARE(dw.importFile(writeFile(dir, content)), code);
        // Whatever line ends were read, the export writes LF after every row, the last one
        // included.
        QCOMPARE(dw.exportText(),
            code > 0 ? "2026-01-02 03:04:05\t1\tu\t1\t01\tp\tt\tok\n"
                       "2026-01-02 03:04:06\t2\tv\t2\t02\tq\ts\tfine\n"
                     : QByteArray());
    }

    // Import then export gives the same bytes for every code of the GBK table; a code outside it is no GBK text,
    // and a file of UTF-8 is not this system's.
    void importOfEveryTwoByteCode()
    {
        QTemporaryDir dir;
        QByteArray file, text;
        QList<QByteArray> outside;
        // Wraps the collected codes as the last column of one more log row. Counting the line ends
        // already in the file numbers the rows 1, 2, 3 and so on.
        auto flush = [&] {
            file += "2026-01-02 03:04:05\t" + QByteArray::number(file.count('\n') + 1) + "\tu\t1\t01\tp\tt\t" + text
                + '\n';
            text.clear();
        };
        // Walks every lead byte from 81 to FE with every trail byte from 40 to FE except 7F: 126
        // times 190, or 23940 pairs, each either in the table or put aside in "outside".
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const QByteArray code = QByteArray(1, char(lead)) + char(trail);
                if (!rt::gbk::isGbk(code)) {
                    outside << code;
                    continue;
                }
                text += code;
                // Codes are two bytes long, so the size meets 100 exactly after 50 of them. The
                // round trip test uses the same 100 bytes as the limit for this column.
                if (text.size() == 100)
                    flush();
            }
        // The last row usually holds fewer than 50 codes and is written here.
        if (!text.isEmpty())
            flush();
        Control dw;
        dw.setDefinition(fixtures::log());
        const QString path = writeFile(dir, file);
        QCOMPARE(dw.importFile(path), long(file.count('\n')));
        QCOMPARE(dw.exportText(), file);
        const QString back = dir.filePath("back.txt");
        QCOMPARE(dw.saveAs(back), 1);
        QFile f(back);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);

        // Without this check the loop below could pass without having tested a single code.
        QVERIFY(!outside.isEmpty());
        // A fresh Control for each code means that a row count of zero proves this very file added
        // nothing.
        for (const QByteArray &code : outside) {
            Control refused;
            refused.setDefinition(fixtures::log());
            const QString one = writeFile(dir, "2026-01-02 03:04:05\t1\tu\t1\t01\tp\tt\t" + code + "\n");
            if (refused.importFile(one) != import::NotText || refused.rowCount() != 0)
                QFAIL(qPrintable(QStringLiteral("%1 was taken").arg(QString::fromLatin1(code.toHex()))));
        }
    }

    void importAddsNewUnchangedRows()
    {
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(fixtures::log());
        fill(dw, { { "2025-05-05 05:05:05", "9", "first" } });
        // Clears the change marks of the row filled in above, so that the modifiedCount() of 0 at
        // the end speaks for the imported rows.
        dw.resetUpdate();
        const QString path = writeFile(dir,
            rt::gbk::encode("2026-01-02 03:04:05\t1\t用户\t1\t01\t页面\t表\t结果\r\n"
                            "2026-01-02 03:04:06\t2\t\\N\t2\t02\t\t\t\\t\\n\\\\"));
        QCOMPARE(dw.importFile(path), 2L);
        QCOMPARE(dw.rowCount(), 3L);
        QCOMPARE(dw.getItemString(2, "yh_id"), QStringLiteral("用户"));
        QCOMPARE(dw.getItemString(2, "cz_jg"), QStringLiteral("结果"));
        // \N gives a null, while an empty field gives an empty text that is not null.
        QVERIFY(dw.getItemString(3, "yh_id").isNull());
        QVERIFY(!dw.getItemString(3, "cz_ym").isNull());
        QCOMPARE(dw.getItemString(3, "cz_jg"), QStringLiteral("\t\n\\"));
        // Column 0 asks for the status of the row as a whole. Imported rows are New although
        // values were put into them, so they do not count as modified.
        QCOMPARE(dw.getItemStatus(2, 0), ItemStatus::New);
        QCOMPARE(dw.getItemStatus(3, 0), ItemStatus::New);
        QCOMPARE(dw.modifiedCount(), 0L);
    }

    void dateTextsCountDaysAsTheCalendarDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the text is refused
        auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
        };
        QTest::newRow("first day of year 1") << "0001-01-01 00:00:00" << at(1, 1, 1);
        QTest::newRow("no year 0") << "0000-12-31" << QDateTime();
        // This day was skipped in the historical change from the Julian to the Gregorian calendar.
        // It is accepted, as the Gregorian rules are applied backwards without a gap.
        QTest::newRow("before the reform") << "1582-10-10" << at(1582, 10, 10);
        // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 below is
        // divisible by 400 and has 29.
        QTest::newRow("century not leap") << "1900-02-29" << QDateTime();
        QTest::newRow("end of a century's February") << "1900-02-28 23:59:59.999" << at(1900, 2, 28, 23, 59, 59, 999);
        QTest::newRow("fourth century leap") << "2000-02-29 12:00" << at(2000, 2, 29, 12);
        QTest::newRow("2100 not leap") << "2100-02-29" << QDateTime();
        QTest::newRow("leap year") << "2024-02-29 01:02:03" << at(2024, 2, 29, 1, 2, 3);
        QTest::newRow("common year") << "2023-02-29" << QDateTime();
        // A single fraction digit counts as tenths, so ".5" is 500 ms. The parser accepts this and
        // dates without a time, while the import refuses both: its stricter check comes on top of
        // the parser.
        QTest::newRow("day after February") << "2024-03-01 00:00:00.5" << at(2024, 3, 1, 0, 0, 0, 500);
        QTest::newRow("before the epoch") << "1969-12-31 23:59:59.999" << at(1969, 12, 31, 23, 59, 59, 999);
        QTest::newRow("the epoch") << "1970-01-01" << at(1970, 1, 1);
        QTest::newRow("last day") << "9999-12-31 23:59:59.999" << at(9999, 12, 31, 23, 59, 59, 999);
        QTest::newRow("month 0") << "2026-00-10" << QDateTime();
        QTest::newRow("month 13") << "2026-13-01" << QDateTime();
        QTest::newRow("day 0") << "2026-01-00" << QDateTime();
        QTest::newRow("April 31") << "2026-04-31" << QDateTime();
        QTest::newRow("January 32") << "2026-01-32" << QDateTime();
        QTest::newRow("December 31") << "2026-12-31 23:59:59" << at(2026, 12, 31, 23, 59, 59);
    }
    void dateTextsCountDaysAsTheCalendarDoes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Needs a name of its own because QLatin1String is only a view and the bytes must outlive
        // it.
        const QByteArray latin = text.toLatin1();
        qint64 fromView = 0, fromLatin = 0;
        // The two overloads, for UTF-16 and for Latin-1, must agree on whether the text is a date
        // and, further down, on the value.
        QCOMPARE(ValueText::parseDateTime(QStringView(text), &fromView), expected.isValid());
        QCOMPARE(ValueText::parseDateTime(QLatin1String(latin), &fromLatin), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(fromView, RowStore::fromDateTime(expected));
            QCOMPARE(fromLatin, fromView);
            QCOMPARE(RowStore::toDateTime(fromView), expected);
            // The milliseconds appear only when they are not zero, so "2024-03-01 00:00:00.5" is
            // written back as "2024-03-01 00:00:00.500".
            const QString canonical
                = expected.toString(expected.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                           : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QCOMPARE(ValueText::formatDateTime(fromView), canonical);
        }
    }
    void everyDayOfFourCenturiesReadsAndWritesBack()
    {
        // The Gregorian calendar repeats after 400 years, so the years 1800 to 2199 cover every
        // pattern of leap years. Each day is read, compared with RowStore's own conversion and
        // written back.
        for (QDate d(1800, 1, 1); d.year() < 2200; d = d.addDays(1)) {
            qint64 v = 0;
            const QByteArray text = d.toString(Qt::ISODate).toLatin1();
            if (!ValueText::parseDateTime(QLatin1String(text), &v) || v != RowStore::fromDateTime(d.startOfDay())
                || ValueText::formatDateTime(v) != QLatin1String(text + " 00:00:00"))
                QFAIL(text.constData());
        }
    }

    void numberTextsReadAsTheCLocaleReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused"); // 0 read as the C locale reads it, 1 refused as a number, 2 refused by both
        // These include spellings the import refuses, such as "007" and "+5": the readers are more
        // lenient than the import. 9007199254740992 is 2^53, the last whole number before doubles
        // begin to leave gaps.
        for (const char *t : { "0", "-0", "007", "5", " 12 ", "-123456789012345", "999999999999999", "1234567890123456",
                 "9007199254740992", "+5", "1e3", "1e+20", "0.125", "", "-", "12a", "--1", "1-" })
            QTest::newRow(t) << QString::fromLatin1(t) << 0;
        // A double holds whole numbers exactly up to 2^53 only: past that the value read is not the file's.
        for (const char *t :
            { "9007199254740993", "-999999999999999999", "9223372036854775807", "92233720368547758070" })
            QTest::newRow(t) << QString::fromLatin1(t) << 1;
        // The export writes no thousands separators.
        for (const char *t : { "1,000", "1,234.5", "-12,345" })
            QTest::newRow(t) << QString::fromLatin1(t) << 2;
    }
    void numberTextsReadAsTheCLocaleReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, refused);
        const QString trimmed = text.trimmed();
        bool ok = false, expectedOk = false;
        const double d = ValueText::parseNumber(text, &ok);
        // An empty text is no number: expectedOk stays false, whatever the value.
        const double expected = trimmed.isEmpty() ? 0 : QLocale::c().toDouble(trimmed, &expectedOk);
        QCOMPARE(ok, expectedOk && refused == 0);
        if (ok) {
            QCOMPARE(d, expected);
            // 0.0 and -0.0 compare as equal, so only the sign bit shows whether "-0" kept its
            // sign.
            QCOMPARE(std::signbit(d), std::signbit(expected));
        }
        const qint64 l = ValueText::parseLong(text, &ok);
        const qint64 expectedLong = trimmed.isEmpty() ? 0 : QLocale::c().toLongLong(trimmed, &expectedOk);
        // Only the texts with separators are refused here as well. 9007199254740993 is refused as
        // a number but read exactly as a long, and 92233720368547758070 is ruled out by the
        // reference, since it overflows 64 bits.
        QCOMPARE(ok, expectedOk && refused < 2);
        if (ok)
            QCOMPARE(l, expectedLong);
    }

    void roundTripOfTenThousandRows()
    {
        QTemporaryDir dir;
        // Not updatable, so that the counter, a key column of the log, may be null in the file.
        Definition def = fixtures::log();
        def.update.table.clear();
        Control out;
        out.setDefinition(def);
        // The fixed seed produces the same texts on every run, so a failure can be repeated.
        QRandomGenerator rng(20261231);
        // Chosen to collide with the file's own syntax: real tabs, line ends and backslashes
        // beside the two-character texts \N and \t, which must not be read back as a null or a
        // tab.
        const QStringList fragments = { "中文", "\t", "\n", "\r", "\\", "\\N", "a", " ", "！", "\\t", "'", "\"" };
        // Joins up to five fragments and stops before the one that would exceed the column's
        // bytes. Whole fragments are added, so no character is cut in half.
        auto randomText = [&](int maxBytes) {
            QString s;
            const int n = int(rng.bounded(6));
            for (int i = 0; i < n; ++i) {
                const QString next = s + fragments[rng.bounded(int(fragments.size()))];
                if (rt::gbk::length(next) > maxBytes)
                    break;
                s = next;
            }
            return s;
        };
        for (int i = 0; i < 10000; ++i) {
            const long r = out.insertRow(0);
            out.setItem(r, "rz_sj",
                QDateTime(
                    QDate(2020, 1, 1).addDays(i % 900), QTime::fromMSecsSinceStartOfDay(int(rng.bounded(86400000)))));
            // Steps of an eighth are exact in a double, so the values, from -299.875 to 949.875,
            // can be compared for equality. Every seventh counter is null.
            out.setItem(r, "rz_jsq", i % 7 == 0 ? QVariant() : QVariant(double(i) / 8.0 - 300.0));
            out.setItem(r, "yh_id", i % 11 == 0 ? QVariant() : QVariant(randomText(20)));
            out.setItem(r, "yh_lx", i % 2 ? "1" : "2");
            out.setItem(r, "cz_lx", QStringLiteral("0%1").arg(i % 10));
            out.setItem(r, "cz_ym", randomText(50));
            // Every thirteenth text is explicitly empty, to be told apart from the nulls set in
            // yh_id.
            out.setItem(r, "cz_bm", i % 13 == 0 ? QString("") : randomText(40));
            out.setItem(r, "cz_jg", randomText(100));
        }
        const QString path = dir.filePath("系统日志.txt");
        QCOMPARE(out.saveAs(path), 1);
        Control in;
        in.setDefinition(def);
        QCOMPARE(in.importFile(path), 10000L);
        for (long r = 1; r <= 10000; ++r)
            for (int c = 1; c <= 8; ++c) {
                const QVariant a = out.getItem(r, c), b = in.getItem(r, c);
                // Nullness is compared separately, so that a null which came back as an empty
                // text, or the reverse, does not pass as equal.
                if (a != b || a.isNull() != b.isNull())
                    QFAIL(qPrintable(
                        QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c).arg(a.toString(), b.toString())));
            }
        // And the file written from what was read is the file that was read.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(in.exportText(), f.readAll());
    }

    void exportRefusesTextsGbkCannotHold()
    {
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(fixtures::log());
        // U+1F600 has no code in GBK, so the export has to fail rather than write a substitute,
        // and it must leave no file behind.
        fill(dw, { { "2025-05-05 05:05:05", "1", QStringLiteral("\U0001F600") } });
        QCOMPARE(dw.saveAs(dir.filePath("x.txt")), -1);
        QVERIFY(!QFile::exists(dir.filePath("x.txt")));
        QCOMPARE(dw.saveAs(""), -1);
    }

    // A back-up written over a hard link reaches every name of the file; one over a FIFO is refused and the
    // FIFO stays, with nothing left beside it.
    void backUpOverLinksAndFifos()
    {
        QTemporaryDir dir;
        Control dw;
        dw.setDefinition(fixtures::log());
        fill(dw, { { "2025-05-05 05:05:05", "1", QStringLiteral("登陆") } });
        const QString file = dir.filePath("系统日志.txt"), other = dir.filePath("副本.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old\n") == 4);
        // Closed before linking and saving, so that the old content is in the file and no buffered
        // bytes can follow later.
        f.close();
        // Both names now lead to one file. A save that put a new file in place of the old one
        // would leave "old" under the second name.
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
        QCOMPARE(dw.saveAs(file), 1);
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), dw.exportText());

        const QString fifoPath = dir.filePath("fifo.txt");
        testsupport::LateFifo fifo(fifoPath);
        QVERIFY(fifo.isValid());
        QCOMPARE(dw.saveAs(fifoPath), -1);
        QVERIFY(fifo.isFifo());
        // QDir::System is needed to list the FIFO and QDir::Hidden to list dot files, so a
        // temporary file left by the refused save would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({ "fifo.txt", "副本.txt", "系统日志.txt" }));
    }
};

// Supplies main() and runs the slots. The class with Q_OBJECT is defined in a .cpp file, so its
// moc file has to be included after it.
QTEST_MAIN(tst_dwtext)
#include "tst_dwtext.moc"

#include "invoiceform.h"

#include "globals/globals.h"
#include "globals/printprofile.h"
#include "outside/registry.h"
#include "runtime/dw/control.h"
#include "runtime/files/profilefile.h"
#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/printersetupdialog.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"
#include "shell/app/qorvi.h"
#include "shell/windows/registry.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/pdftext.h"
#include "support/screenshot.h"
#include "support/typing.h"
#include "windows/registry.h"
#include "windows/settings/w_qorvi_dysz.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The dialog's caption, which is also expected in gs_windowname and, behind four blanks, in the
// frame's status bar while the dialog is open.
const QString kTitle = QStringLiteral("打印边界设置");
// The printer that init() installs; tests that need none, or a second one, replace the list
// themselves.
const QString kPrinter = QStringLiteral("LQ-1600K");

// Brings the application to rest after a window has closed or a key has moved the focus, so that
// the next check sees the final state.
void flush()
{
    // Objects released by deleteLater() need this explicit call: processEvents() alone, outside a
    // running event loop, leaves deferred deletions waiting, and closed windows would live on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// kvt.ini as an installation holds it: CRLF lines, GBK text, a password, sections before and after prn_conf.
QByteArray iniBytes(const QByteArray &prnConf)
{
    // The GBK parts are not valid UTF-8, so a rewrite of the file that passed through the wrong
    // encoding would change these bytes and fail the byte comparisons.
    QByteArray bytes = "; qorvi\r\n[kvt_conf]\r\nDBMS=SQLite\r\nDataBase=" + rt::gbk::encode("数据\\qorvi.db")
        + "\r\nLogPassword=" + rt::gbk::encode("秘密口令") + "\r\n\r\n";
    // A null array leaves the section out altogether, which is how the tests get an installation
    // without stored print settings; an empty but non-null one would still write the heading.
    if (!prnConf.isNull())
        bytes += "[prn_conf]\r\n" + prnConf + "\r\n";
    bytes += "[tool_conf]\r\nTOOLTIP=1\r\n";
    return bytes;
}

// The values are taken as text, not numbers, so that a test can store and expect forms such as
// "0050", whose leading zeros a number would lose.
QByteArray prnConf(const char *top, const char *bottom, const char *left, const char *right, const char *rowspacing,
    const char *papersize)
{
    return QByteArray("TOP=") + top + "\r\nBOTTOM=" + bottom + "\r\nLEFT=" + left + "\r\nRIGHT=" + right
        + "\r\nROWSPACING=" + rowspacing + "\r\nPAPERSIZE=" + papersize + "\r\n";
}

// The margins go top, bottom, left, right here, as in prnConf() and fieldTexts();
// invoiceform::checkTexts() takes left before top.
str_print settings(qint16 top, qint16 bottom, qint16 left, qint16 right, double rowspacing, qint16 papersize)
{
    str_print s;
    s.top = top;
    s.bottom = bottom;
    s.left = left;
    s.right = right;
    s.rowspacing = rowspacing;
    s.papersize = papersize;
    return s;
}

// Turns the settings into one string, so that a failed QCOMPARE prints both sides whole. The
// defaults give "96/96/110/110 1.2 paper 12".
QString show(const str_print &s)
{
    return QStringLiteral("%1/%2/%3/%4 %5 paper %6")
        .arg(s.top)
        .arg(s.bottom)
        .arg(s.left)
        .arg(s.right)
        .arg(s.rowspacing)
        .arg(s.papersize);
}

// The fifth text comes from the row spacing field, which the user never sees but which OK stores
// with the margins.
QStringList fieldTexts(const w_qorvi_dysz *dlg)
{
    return { dlg->em_top->text(), dlg->em_bottom->text(), dlg->em_left->text(), dlg->em_right->text(),
        dlg->em_rowspacing->text() };
}

// Replaces a field's text by key strokes, so that the field's own filter for typed characters
// takes part.
void setField(rt::EditMask *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    // The old text is deleted on its own, not just typed over: with an empty `text` nothing is
    // typed afterwards, and the field must still end up empty.
    typing::press(field, Qt::Key_Delete);
    typing::type(field, text);
}

} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around each data row of a test, so
// rows share no installation or prompter. What does last for the whole run is m_printers, whose
// state init() therefore sets anew.
class tst_w_qorvi_dysz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opening_data();
    void opening();
    void tabOrder();
    void enterChain_data();
    void enterChain();
    void marginFields_data();
    void marginFields();
    void okStores_data();
    void okStores();
    void okWithoutSection();
    void restoreDefaults_data();
    void restoreDefaults();
    void leavingStoresNothing_data();
    void leavingStoresNothing();
    void printerSetup_data();
    void printerSetup();
    void printerSetupDialog_data();
    void printerSetupDialog();
    void testPrint();
    void testPrintAnsweredNo();
    void testPrintUsesTheSettingsInForce();
    void printedForm();
    void printerGone();
    void printFails();
    void statusBarShowsTheTitle();
    void enterChainShowsTheFocus();
    void boxIcons_data();
    void boxIcons();

private:
    // Opens the dialog as the menu does, modal, and plays `steps` inside it; closes it afterwards when the steps
    // left it open. False when the dialog did not open.
    bool run(const std::function<void(w_qorvi_dysz *)> &steps);
    // The same file that the tests pass to qorvi_read_print_settings() as gs_sysdir with
    // "\ini\kvt.ini" appended.
    QString iniPath() const { return m_install->filePath(QStringLiteral("ini/kvt.ini")); }
    bool writeIni(const QByteArray &bytes);
    QByteArray readIni() const;

    // The temporary installation, replaced for each test and removed from disk with its object;
    // kvt.ini, the printed PDF and copied images live in it.
    std::unique_ptr<QTemporaryDir> m_install;
    // Answers message boxes and the printer set-up from a queue and records in `boxes` what was
    // shown. Tests read it after run(), so it must outlive the dialog.
    std::unique_ptr<rt::ScriptedPrompter> m_prompter;
    // Takes the place of the system's printers: it keeps the jobs in `printed` and writes the form
    // to its output file. It is registered by address, so it has to be a member and not a local of
    // initTestCase().
    rt::print::FixedPrinterProvider m_printers;
    // Passed as the opening parameter where the menu passes the frame; statusBarShowsTheTitle()
    // checks the real frame.
    QObject m_frameStandIn;
    QString m_shots;
};

// Windows are opened by their class names in these tests, so the classes have to be registered
// before the first one opens.
void tst_w_qorvi_dysz::initTestCase()
{
    m_shots = screenshot::folder();
    veldapages::registerClasses();
    outside::registerClasses();
    qorvi_shell::registerClasses();
    rt::print::setPrinterProvider(&m_printers);
}

// The globals are reset first, because gs_sysdir and gs_prnset are filled further down. The ini
// file must be written before it is read, and gs_sysdir be set before its path is built.
void tst_w_qorvi_dysz::init()
{
    resetGlobals();
    rt::resetApplication();
    m_install = std::make_unique<QTemporaryDir>();
    QVERIFY(m_install->isValid());
    QVERIFY(QDir(m_install->path()).mkpath(QStringLiteral("ini")));
    QVERIFY(QDir::setCurrent(m_install->path()));
    gs_sysdir = QDir::toNativeSeparators(m_install->path());
    // The values equal the defaults, so a test that needs to tell stored settings from defaults
    // writes other ones, such as 50, 51, 52, 53.
    QVERIFY(writeIni(iniBytes(prnConf("96", "96", "110", "110", "1.2", "12"))));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    m_printers.setPrinters({ kPrinter });
    m_printers.setOutputFile(m_install->filePath(QStringLiteral("printed.pdf")));
    // The provider lives through all tests; without this, jobs of an earlier test would count in
    // checks such as printed.size() being 1.
    m_printers.printed.clear();
    // Drops the printer an earlier test may have chosen in the set-up, which would otherwise
    // decide where the next one prints.
    rt::print::setApplicationPrinter(QString());
    m_prompter = std::make_unique<rt::ScriptedPrompter>();
}

// The prompter goes only after the windows have been ended and their deletion flushed. The last
// check lets no window leak into the next test, where run() takes the first open window of its
// name.
void tst_w_qorvi_dysz::cleanup()
{
    rt::endApplication();
    flush();
    m_prompter.reset();
    QTRY_VERIFY(rt::openWindows().isEmpty());
}

// Replaces the whole file and reports a short write as a failure, so a test never starts from half
// an ini file.
bool tst_w_qorvi_dysz::writeIni(const QByteArray &bytes)
{
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Access for the owner alone; okStores() checks that storing the settings leaves it that way.
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file that cannot be opened reads as empty, which fails the comparisons with expected contents.
QByteArray tst_w_qorvi_dysz::readIni() const
{
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The zero timer is queued first because openWithParm() returns only once the modal dialog has
// closed; it fires inside the dialog's own event loop. A QVERIFY or QCOMPARE that fails in `steps`
// leaves only that lambda: the failure is recorded, and run() still closes the dialog and returns
// true.
bool tst_w_qorvi_dysz::run(const std::function<void(w_qorvi_dysz *)> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        // value(0) yields a null pointer when no such window is open, so `ran` stays false and the
        // caller's QVERIFY(run(...)) fails.
        auto *dlg = qobject_cast<w_qorvi_dysz *>(rt::openWindows(QStringLiteral("w_qorvi_dysz")).value(0));
        if (!dlg)
            return;
        ran = true;
        // Qt reports a focus widget only within the active window, so the focus checks in the
        // steps depend on this.
        QApplication::setActiveWindow(dlg);
        // The steps may close the dialog and flush its deletion; the guarded pointer turns null
        // then, where `dlg` would dangle.
        QPointer<w_qorvi_dysz> guard(dlg);
        steps(dlg);
        if (guard && !guard->isClosed())
            guard->closeWindow();
    });
    rt::openWithParm(QStringLiteral("w_qorvi_dysz"), &m_frameStandIn);
    // Deletes the closed window before the caller goes on. When no dialog opened, this is also
    // where the timer fires at the latest, while the locals it captured by reference still exist.
    flush();
    return ran;
}

// Without stored settings the defaults are expected, whether or not a printer exists. The last row
// covers both ends of the margin range, 0 and 32767.
void tst_w_qorvi_dysz::opening_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("fields");
    const QStringList defaults = { "96", "96", "110", "110", "1.2" };
    QTest::newRow("no prn_conf, a printer") << QStringList { kPrinter } << QByteArray() << defaults;
    QTest::newRow("no prn_conf, no printer") << QStringList() << QByteArray() << defaults;
    // Stored with leading zeros, shown as the plain number in force.
    QTest::newRow("stored settings") << QStringList { kPrinter } << prnConf("0050", "60", "0", "32767", "1.5", "9")
                                     << QStringList { "50", "60", "0", "32767", "1.5" };
}

// The file from init() is overwritten and read again, and the printers are set before the dialog
// opens, since the state of the print button is checked right after opening.
void tst_w_qorvi_dysz::opening()
{
    QFETCH(QStringList, printers);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, fields);
    QVERIFY(writeIni(iniBytes(stored)));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    m_printers.setPrinters(printers);

    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QCOMPARE(dlg->windowTitle(), kTitle);
        QCOMPARE(dlg->kind(), rt::WindowKind::Response);
        QCOMPARE(QApplication::activeModalWidget(), dlg);
        QCOMPARE(fieldTexts(dlg), fields);
        QCOMPARE(dlg->cb_print->isEnabled(), !printers.isEmpty());
        for (QWidget *w :
            std::initializer_list<QWidget *> { dlg->cb_default, dlg->cb_setup, dlg->cb_ok, dlg->cb_cancel })
            QVERIFY(w->isEnabled());
        // Both are part of the dialog but out of sight: one carries the row spacing, the other the
        // form that the test print fills.
        QVERIFY(!dlg->em_rowspacing->isVisible() && !dlg->dw_print->isVisible());
        // The focus may arrive only after further events, hence the waiting form of the
        // comparison. The whole first field is then selected, so typing replaces it.
        QTRY_COMPARE(QApplication::focusWidget(), dlg->em_top);
        QCOMPARE(dlg->em_top->selectedText(), fields.first());
        // Set only while the dialog is open; after run() the flag must be false and the name empty
        // again.
        QVERIFY(gb_response);
        QCOMPARE(gs_windowname, kTitle);
        // With a printer the settings in force are on the hidden layout already.
        if (!printers.isEmpty())
            QCOMPARE(dlg->dw_print->describe(QStringLiteral("Layout.Print.Margin.Top Layout.Print.Margin.Right "
                                                            "Layout.Print.Paper.Size")),
                QStringLiteral("%1\n%2\n%3").arg(gs_prnset.top).arg(gs_prnset.right).arg(gs_prnset.papersize));
        // Opening prepares the layout but adds no row to it; the sample row comes with a confirmed
        // test print.
        QCOMPARE(dlg->dw_print->rowCount(), 0L);
        // The ten controls with a tag carry it as their tip, in the order of the opening.
        const QList<QWidget *> tools = { dlg->em_top, dlg->em_bottom, dlg->em_left, dlg->em_right, dlg->em_rowspacing,
            dlg->cb_print, dlg->cb_default, dlg->cb_setup, dlg->cb_ok, dlg->cb_cancel };
        QCOMPARE(dlg->iuo_tooltip->hwndtt()->toolCount(), 10);
        // Tool ids count from 1 and the list from 0, so id 10 belongs to tools.at(9), the cancel
        // button.
        for (int id = 1; id <= 10; ++id)
            QCOMPARE(dlg->iuo_tooltip->hwndtt()->toolText(tools.at(id - 1), id), rt::tagOf(tools.at(id - 1)));
        // Limited to one data row, as the others would write their pictures to the same file name.
        if (QByteArray(QTest::currentDataTag()) == "no prn_conf, a printer")
            QVERIFY(screenshot::shoot(dlg, m_shots, QStringLiteral("print-settings.png")));
    }));
    // Even without a printer the dialog opens silently; the notice about it waits until someone
    // tries to print.
    QVERIFY(m_prompter->boxes.isEmpty());
    QVERIFY(!gb_response);
    QCOMPARE(gs_windowname, QStringLiteral(""));
}

// Walks a full circle with Tab, starting at the top margin and coming back to it. The hidden row
// spacing field is not a stop on the way.
void tst_w_qorvi_dysz::tabOrder()
{
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QTRY_COMPARE(QApplication::focusWidget(), dlg->em_top);
        const QList<QWidget *> order = { dlg->em_bottom, dlg->em_left, dlg->em_right, dlg->cb_print, dlg->cb_default,
            dlg->cb_setup, dlg->cb_ok, dlg->cb_cancel, dlg->em_top };
        for (QWidget *next : order) {
            typing::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Down moves like Tab, Up like Shift+Tab.
        typing::press(Qt::Key_Down);
        flush();
        QCOMPARE(QApplication::focusWidget(), dlg->em_bottom);
        typing::press(Qt::Key_Up);
        flush();
        QCOMPARE(QApplication::focusWidget(), dlg->em_top);
    }));
}

void tst_w_qorvi_dysz::enterChain_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("a printer") << true;
    QTest::newRow("no printer") << false;
}

// Four times Enter leads through the margins to the print button. With no printer that button is
// disabled, and the fourth Enter lands on the button for the defaults instead.
void tst_w_qorvi_dysz::enterChain()
{
    QFETCH(bool, printer);
    if (!printer)
        m_printers.setPrinters({});
    // Queued for both rows though only the one with a printer gets as far as the question; 2 is
    // No.
    m_prompter->answer(2);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QTRY_COMPARE(QApplication::focusWidget(), dlg->em_top);
        const QList<QWidget *> chain = { dlg->em_bottom, dlg->em_left, dlg->em_right,
            printer ? static_cast<QWidget *>(dlg->cb_print) : dlg->cb_default };
        for (QWidget *next : chain) {
            typing::press(Qt::Key_Return);
            flush();
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Moving along the chain must not press anything by itself; the first box may appear only
        // with the fifth Enter.
        QVERIFY(m_prompter->boxes.isEmpty());
        if (!printer)
            return;
        // The fifth Enter presses 打印测试: its question, answered No.
        typing::press(Qt::Key_Return);
        flush();
        QCOMPARE(m_prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否打印测试？") });
        QVERIFY(!dlg->isClosed());
    }));
    // Holds for both rows: either the question was answered No or it was never asked.
    QVERIFY(m_printers.printed.isEmpty());
}

// A field passes the focus on when its fifth character goes in, whatever its value. In the first
// row "a" and "-" are dropped, which leaves two characters, so the focus stays.
void tst_w_qorvi_dysz::marginFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("digits only") << "1a2-"
                                 << "12" << false;
    QTest::newRow("largest margin, full: moves on") << "32767"
                                                    << "32767" << true;
    // 4000 is accepted; one more 0 would make 40000, above 32767, and is refused. The field holds
    // four characters and keeps the focus.
    QTest::newRow("beyond 16 bits refused") << "40000"
                                            << "4000" << false;
    // The value is 0, yet five characters fill the field, so it is the length that counts.
    QTest::newRow("five zeros") << "00000"
                                << "00000" << true;
}

// Types the same text into the four margin fields in turn, then tries the limits of the spin
// buttons. The focus is set by hand for each field, because a row may or may not have moved it on.
void tst_w_qorvi_dysz::marginFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, movedOn);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        const QList<rt::EditMask *> fields = { dlg->em_top, dlg->em_bottom, dlg->em_left, dlg->em_right };
        for (qsizetype i = 0; i < fields.size(); ++i) {
            rt::EditMask *field = fields.at(i);
            QTRY_VERIFY(QApplication::activeWindow() == dlg);
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), field);
            // Select-all on focus: typing replaces the whole margin.
            typing::type(typed);
            QCOMPARE(field->text(), text);
            // After the right margin comes the print button, which is enabled because init()
            // installed a printer.
            const QWidget *next = i + 1 < fields.size() ? fields.at(i + 1) : static_cast<QWidget *>(dlg->cb_print);
            // Comparing two truth values tests both directions: a full field has to move on, and
            // one that is not full must not.
            QCOMPARE(QApplication::focusWidget() == next, movedOn);
        }
        // The spin buttons: whole steps, never below 0 nor above 32767.
        auto *up = dlg->em_top->findChild<QToolButton *>(QStringLiteral("rt_spinUp"));
        auto *down = dlg->em_top->findChild<QToolButton *>(QStringLiteral("rt_spinDown"));
        QVERIFY(up && down && up->isVisible());
        // From 1 the first click gives 0 and the second changes nothing. At the other end 32766
        // goes to 32767 and stays there.
        dlg->em_top->setText(QStringLiteral("1"));
        down->click();
        QCOMPARE(dlg->em_top->text(), QStringLiteral("0"));
        down->click();
        QCOMPARE(dlg->em_top->text(), QStringLiteral("0"));
        dlg->em_top->setText(QStringLiteral("32766"));
        up->click();
        up->click();
        QCOMPARE(dlg->em_top->text(), QStringLiteral("32767"));
        // The row spacing steps by a tenth.
        QCOMPARE(dlg->em_rowspacing->spinStep(), 0.1);
        // Starts from the 1.2 that init() stored, so one step up gives 1.3.
        dlg->em_rowspacing->spin(1);
        QCOMPARE(dlg->em_rowspacing->text(), QStringLiteral("1.3"));
    }));
}

// A margin is followed in three forms: the text typed, the text in the file and the number in
// gs_prnset.
void tst_w_qorvi_dysz::okStores_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<int>>("inForce");
    // "00120" goes to the file as typed but is 120 in force, so text and number have to be
    // compared separately.
    QTest::newRow("leading zeros kept in the file")
        << QStringList { "0096", "00120", "0", "7" } << QStringList { "0096", "00120", "0", "7" }
        << QList<int> { 96, 120, 0, 7 };
    QTest::newRow("largest margins") << QStringList { "32767", "32767", "1", "99" }
                                     << QStringList { "32767", "32767", "1", "99" }
                                     << QList<int> { 32767, 32767, 1, 99 };
    // An empty field is 0, in force and in the file, so the next start reads the same.
    QTest::newRow("empty fields") << QStringList { "", "5", "", "000" } << QStringList { "0", "5", "0", "000" }
                                  << QList<int> { 0, 5, 0, 0 };
}

// Starts from settings that differ from the defaults and from one another, so a value falling back
// to its default or landing under a wrong key shows up.
void tst_w_qorvi_dysz::okStores()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, inForce);
    QVERIFY(writeIni(iniBytes(prnConf("50", "51", "52", "53", "1.5", "9"))));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));

    // Noted inside the steps, because run() closes a dialog left open and afterwards it could not
    // be told whether OK had closed it.
    bool closed = false;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QPointer<w_qorvi_dysz> guard(dlg);
        const QList<rt::EditMask *> fields = { dlg->em_top, dlg->em_bottom, dlg->em_left, dlg->em_right };
        for (qsizetype i = 0; i < fields.size(); ++i)
            setField(fields.at(i), typed.at(i));
        QTest::mouseClick(dlg->cb_ok, Qt::LeftButton);
        flush();
        // After the flush a closed dialog may already be deleted; a null guard therefore counts as
        // closed too.
        closed = !guard || guard->isClosed();
    }));
    QVERIFY(closed);
    QVERIFY(m_prompter->boxes.isEmpty());
    // The row spacing 1.5 and paper 9 come from the file written above; OK must carry both through
    // although the user cannot edit them here.
    QCOMPARE(show(gs_prnset),
        show(settings(qint16(inForce[0]), qint16(inForce[1]), qint16(inForce[2]), qint16(inForce[3]), 1.5, 9)));
    // The keys as typed, the row spacing as the hidden field holds it, PAPERSIZE untouched; every other byte kept.
    const QByteArray expected = iniBytes(prnConf(stored[0].toLatin1().constData(), stored[1].toLatin1().constData(),
        stored[2].toLatin1().constData(), stored[3].toLatin1().constData(), "1.5", "9"));
    QCOMPARE(readIni(), expected);
    // Qt reports the current user's rights besides the owner's, hence four flags for the two that
    // writeIni() set. Rights for the group or others would mean that storing had opened up the
    // file.
    QCOMPARE(QFile(iniPath()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The next start puts the same settings in force.
    const str_print now = gs_prnset;
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    QCOMPARE(show(gs_prnset), show(now));
}

// Stores into a file that has no prn_conf yet: the section has to be created with the other
// sections left intact.
void tst_w_qorvi_dysz::okWithoutSection()
{
    const QByteArray before = iniBytes(QByteArray());
    QVERIFY(writeIni(before));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        setField(dlg->em_left, QStringLiteral("200"));
        QTest::mouseClick(dlg->cb_ok, Qt::LeftButton);
    }));
    // Only the left margin was typed; the other values are the defaults that reading a file
    // without the section put in force.
    QCOMPARE(show(gs_prnset), show(settings(96, 96, 200, 110, 1.2, 12)));
    const QByteArray after = readIni();
    // Everything ahead of [tool_conf] must be unchanged to the byte. The new section may stand
    // before or after [tool_conf], as either place passes this check and the next.
    QVERIFY2(after.startsWith(before.left(before.indexOf("[tool_conf]"))), after.constData());
    QVERIFY(after.contains("[tool_conf]\r\nTOOLTIP=1\r\n"));
    const QString ini = iniPath();
    const QStringList keys = { "TOP", "BOTTOM", "LEFT", "RIGHT", "ROWSPACING", "PAPERSIZE" };
    QStringList values;
    for (const QString &k : keys)
        values << rt::ProfileFile::profileString(ini, QStringLiteral("prn_conf"), k, QStringLiteral("missing"));
    // OK writes five keys and leaves PAPERSIZE out, so the lookup returns its fallback "missing".
    // Reading the file again still gives paper 12, the default for an absent key.
    QCOMPARE(values, (QStringList { "96", "96", "200", "110", "1.2", "missing" }));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    QCOMPARE(show(gs_prnset), show(settings(96, 96, 200, 110, 1.2, 12)));
}

void tst_w_qorvi_dysz::restoreDefaults_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("no") << 2 << "取 消";
    QTest::newRow("yes, then 取 消") << 1 << "取 消";
    QTest::newRow("yes, then 确 定") << 1 << "确 定";
}

// Answers the question about the defaults with Yes or No and leaves by either button. Yes takes
// effect at once, in gs_prnset and in the file, so cancelling afterwards does not undo it.
void tst_w_qorvi_dysz::restoreDefaults()
{
    QFETCH(int, answer);
    QFETCH(QString, leaveBy);
    const QByteArray before = iniBytes(prnConf("050", "51", "52", "53", "1.5", "9"));
    QVERIFY(writeIni(before));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    const str_print started = gs_prnset;
    m_prompter->answer(answer);

    QStringList fieldsAfter;
    bool stayedOpen = false;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        // An edit not yet stored: No has to leave this 77 in the field, while Yes replaces it by
        // 96.
        setField(dlg->em_top, QStringLiteral("77"));
        QTest::mouseClick(dlg->cb_default, Qt::LeftButton);
        // Read before the dialog is left, as the question alone should have changed the fields,
        // not the closing.
        fieldsAfter = fieldTexts(dlg);
        stayedOpen = !dlg->isClosed();
        (leaveBy == QLatin1String("确 定") ? dlg->cb_ok : dlg->cb_cancel)->click();
    }));
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompter->boxes.size(), 1);
    const rt::BoxRequest &box = m_prompter->boxes.first();
    QCOMPARE(box.caption, QStringLiteral("提示信息"));
    QCOMPARE(box.text, QStringLiteral("是否恢复缺省设置？"));
    QCOMPARE(box.icon, rt::Icon::Exclamation);
    QCOMPARE(box.buttons, rt::Buttons::YesNo);
    // The second button, No, is the default one, so a stray Enter keeps the settings.
    QCOMPARE(box.defaultButton, 2);

    if (answer == 2) {
        // Cancelling then drops the typed 77 as well: the settings in force and the file, with its
        // "050", are as they were.
        QCOMPARE(fieldsAfter, (QStringList { "77", "51", "52", "53", "1.5" }));
        QCOMPARE(show(gs_prnset), show(started));
        QCOMPARE(readIni(), before);
        return;
    }
    QCOMPARE(fieldsAfter, (QStringList { "96", "96", "110", "110", "1.2" }));
    // The defaults in force at once, the paper size start-up read; the file holds the default paper for next time.
    QCOMPARE(show(gs_prnset), show(settings(96, 96, 110, 110, 1.2, 9)));
    QCOMPARE(readIni(), iniBytes(prnConf("96", "96", "110", "110", "1.2", "12")));
    qorvi_read_print_settings(gs_sysdir + QStringLiteral("\\ini\\kvt.ini"));
    // The paper changes from 9 to 12 only here, by reading the file again; restoring the defaults
    // had written it to the file alone.
    QCOMPARE(show(gs_prnset), show(settings(96, 96, 110, 110, 1.2, 12)));
}

void tst_w_qorvi_dysz::leavingStoresNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("取 消") << false;
    QTest::newRow("close box") << true;
}

// Changes two fields and leaves by the cancel button or the window's close box; neither may touch
// the settings in force or the file.
void tst_w_qorvi_dysz::leavingStoresNothing()
{
    QFETCH(bool, closeBox);
    const QByteArray before = readIni();
    const str_print started = gs_prnset;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QPointer<w_qorvi_dysz> guard(dlg);
        setField(dlg->em_top, QStringLiteral("500"));
        // Set directly, not typed, because this field is hidden and cannot take the focus.
        dlg->em_rowspacing->setText(QStringLiteral("3"));
        if (closeBox)
            dlg->close();
        else
            QTest::mouseClick(dlg->cb_cancel, Qt::LeftButton);
        flush();
        // Checked before run() gets the chance to close the dialog itself, which would hide a
        // button that does nothing.
        QVERIFY(!guard || guard->isClosed());
    }));
    QVERIFY(!gb_response);
    QCOMPARE(gs_windowname, QStringLiteral(""));
    QCOMPARE(show(gs_prnset), show(started));
    QCOMPARE(readIni(), before);
    // The next opening starts afresh from the settings in force.
    QStringList fields;
    QVERIFY(run([&](w_qorvi_dysz *dlg) { fields = fieldTexts(dlg); }));
    QCOMPARE(fields, (QStringList { "96", "96", "110", "110", "1.2" }));
}

// Both rows script the same second printer; result 0 stands for a cancelled set-up, where that
// choice must be ignored and the first printer stay in use.
void tst_w_qorvi_dysz::printerSetup_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("printsOn");
    QTest::newRow("another printer chosen") << 1 << "Office Laser";
    QTest::newRow("cancelled") << 0 << "LQ-1600K";
}

// The choice is verified by its effect: a test print follows, and the job must carry the expected
// printer's name.
void tst_w_qorvi_dysz::printerSetup()
{
    QFETCH(int, result);
    QFETCH(QString, printsOn);
    m_printers.setPrinters({ kPrinter, QStringLiteral("Office Laser") }, kPrinter);
    m_prompter->answerPrinterSetup(result, QStringLiteral("Office Laser"));
    m_prompter->answer(1);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        const QStringList fields = fieldTexts(dlg);
        QTest::mouseClick(dlg->cb_setup, Qt::LeftButton);
        // The set-up opens on the printer in use and changes neither the fields nor 打印测试.
        QCOMPARE(m_prompter->printerNames, QStringList { kPrinter });
        QCOMPARE(fieldTexts(dlg), fields);
        QVERIFY(dlg->cb_print->isEnabled());
        QTest::mouseClick(dlg->cb_print, Qt::LeftButton);
    }));
    QCOMPARE(m_printers.printed.size(), 1);
    QCOMPARE(m_printers.printed.first().job.printerName, printsOn);
}

void tst_w_qorvi_dysz::printerSetupDialog_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::newRow("two printers") << QStringList { kPrinter, QStringLiteral("Office Laser") };
    QTest::newRow("no printer") << QStringList();
}

// 其它设置 through the runtime's own set-up, as a user meets it: the installed printers, the one in use selected;
// without a printer, the word that none is installed.
void tst_w_qorvi_dysz::printerSetupDialog()
{
    QFETCH(QStringList, printers);
    m_printers.setPrinters(printers, printers.value(0));
    // With no scripted prompter in place the button opens the real set-up dialog, which is what
    // this test looks at.
    m_prompter.reset();
    QStringList listed;
    QString selected, notice;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        // The same pattern as in run(), one level deeper: the click below blocks until the set-up
        // closes, so its inspection has to be queued beforehand.
        QTimer::singleShot(0, dlg, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *setup = qobject_cast<rt::print::PrinterSetupDialog *>(modal);
            if (!setup) {
                // Some other modal window is closed so that the click returns and the test fails
                // instead of hanging. If the settings dialog itself is on top, nothing has opened
                // and it is left alone.
                if (modal != dlg)
                    modal->close();
                return;
            }
            for (int i = 0; i < setup->printerList()->count(); ++i)
                listed << setup->printerList()->itemData(i).toString();
            selected = setup->printerName();
            // Only a visible notice counts; with printers installed the text stays empty.
            if (setup->notice()->isVisible())
                notice = setup->notice()->text();
            if (!printers.isEmpty())
                QVERIFY(screenshot::shoot(setup, m_shots, QStringLiteral("printer-setup.png")));
            setup->cancelButton()->click();
        });
        dlg->cb_setup->click();
        // Once the set-up is gone, the settings dialog must be the modal window again.
        QCOMPARE(QApplication::activeModalWidget(), dlg);
    }));
    QCOMPARE(listed, printers);
    QCOMPARE(selected, printers.isEmpty() ? QString("") : kPrinter);
    QCOMPARE(notice, printers.isEmpty() ? QStringLiteral("本机没有安装打印机，请先安装打印机！") : QString());
}

void tst_w_qorvi_dysz::testPrint()
{
    // Two test prints in a row, each one form of one row: Yes and OK, twice.
    for (int i = 0; i < 4; ++i)
        m_prompter->answer(1);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        for (int n = 1; n <= 2; ++n) {
            QTest::mouseClick(dlg->cb_print, Qt::LeftButton);
            // Still 1 after the second print: the sample row is replaced, not added, or the second
            // form would have two rows.
            QCOMPARE(dlg->dw_print->rowCount(), 1L);
            QCOMPARE(m_printers.printed.size(), n);
            QCOMPARE(m_printers.printed.last().pages, 1);
        }
        QVERIFY(dlg->cb_print->isEnabled());
        QCOMPARE(fieldTexts(dlg), (QStringList { "96", "96", "110", "110", "1.2" }));
    }));
    QCOMPARE(m_prompter->shown(),
        (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印成功！", "提示信息 / 是否打印测试？",
            "提示信息 / 发票测试打印成功！" }));
    const rt::BoxRequest &question = m_prompter->boxes.first();
    QCOMPARE(question.buttons, rt::Buttons::YesNo);
    QCOMPARE(question.defaultButton, 2);
    QCOMPARE(m_prompter->boxes.at(1).buttons, rt::Buttons::OK);
    QCOMPARE(m_prompter->boxes.at(1).icon, question.icon);
    // The job carries the settings in force, the paper being the PAPERSIZE value from the ini
    // file.
    const rt::print::PrintJob &job = m_printers.printed.last().job;
    QCOMPARE(job.printerName, kPrinter);
    QCOMPARE(job.paperCode, 12);
    QCOMPARE((QList<int> { job.marginTop, job.marginBottom, job.marginLeft, job.marginRight }),
        (QList<int> { 96, 96, 110, 110 }));
    // Left comes before top in this call, so 110 precedes 96, the reverse of the list above. The
    // helper also insists on a single page, so the second print must not have been appended to the
    // first.
    QCOMPARE(invoiceform::checkTexts(m_printers.outputFile(), 110, 96, QDate::currentDate()), QString());
}

// The row count is read inside the steps, while the dialog exists; 0 shows that the sample row is
// written only after Yes.
void tst_w_qorvi_dysz::testPrintAnsweredNo()
{
    m_prompter->answer(2);
    long rows = -1;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        dlg->cb_print->click();
        rows = dlg->dw_print->rowCount();
    }));
    QCOMPARE(rows, 0L);
    QCOMPARE(m_prompter->boxes.size(), 1);
    QVERIFY(m_printers.printed.isEmpty());
}

// Prints twice in one dialog. The typed 300 and 400 were never confirmed, so the first job has 50,
// 51, 52, 53; restoring the defaults changes what is in force, so the second has 96, 96, 110, 110.
void tst_w_qorvi_dysz::testPrintUsesTheSettingsInForce()
{
    // Set in the global alone, without the file: the dialog takes its settings from gs_prnset when
    // it opens.
    gs_prnset = settings(50, 51, 52, 53, 1.5, 12);
    m_prompter->answer(1); // 打印测试 with margins typed, not confirmed
    m_prompter->answer(1); // its result
    m_prompter->answer(1); // 恢复缺省设置
    m_prompter->answer(1); // 打印测试 again
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        setField(dlg->em_top, QStringLiteral("300"));
        setField(dlg->em_left, QStringLiteral("400"));
        dlg->em_rowspacing->setText(QStringLiteral("9"));
        dlg->cb_print->click();
        dlg->cb_default->click();
        dlg->cb_print->click();
    }));
    QCOMPARE(m_printers.printed.size(), 2);
    const auto margins = [](const rt::print::PrintJob &j) {
        return QList<int> { j.marginTop, j.marginBottom, j.marginLeft, j.marginRight };
    };
    QCOMPARE(margins(m_printers.printed.at(0).job), (QList<int> { 50, 51, 52, 53 }));
    QCOMPARE(margins(m_printers.printed.at(1).job), (QList<int> { 96, 96, 110, 110 }));
}

void tst_w_qorvi_dysz::printedForm()
{
    // The same form without margins and with the default ones: every text moves by exactly the margins.
    QList<PdfText> prints;
    for (const str_print &s : { settings(0, 0, 0, 0, 1.2, 12), settings(96, 96, 110, 110, 1.2, 12) }) {
        gs_prnset = s;
        m_prompter->answer(1);
        QVERIFY(run([&](w_qorvi_dysz *dlg) { dlg->cb_print->click(); }));
        const QString file = m_install->filePath(QStringLiteral("form-%1.pdf").arg(s.left));
        // Both rounds print to the same path, so the first PDF has to be moved away before the
        // second is written. The names differ by the left margin: form-0.pdf and form-110.pdf.
        QVERIFY(QFile::rename(m_printers.outputFile(), file));
        QCOMPARE(invoiceform::checkTexts(file, s.left, s.top, QDate::currentDate()), QString());
        prints << PdfText::read(file);
        // One round is enough for the colours, as the margins only move the form.
        if (s.left == 0)
            QCOMPARE(invoiceform::checkColours(invoiceform::render(file, 300), 300, 0, 0), QString());
    }
    // The words are paired by index below, which works only if both prints hold equally many in
    // the same order.
    QCOMPARE(prints.at(0).words.size(), prints.at(1).words.size());
    // The margins in points, with the layout's 96 * 32 / 7 units to the inch across and 384 down:
    // 110 units give about 18.05 points and 96 give 18.
    const QPointF shift(110 * 72 / (96.0 * 32 / 7), 96 * 72 / 384.0);
    for (qsizetype i = 0; i < prints.at(0).words.size(); ++i) {
        const PdfWord &a = prints.at(0).words.at(i);
        const PdfWord &b = prints.at(1).words.at(i);
        QCOMPARE(b.text, a.text);
        const QPointF moved = b.box.topLeft() - a.box.topLeft();
        QVERIFY2(std::abs(moved.x() - shift.x()) < 0.05 && std::abs(moved.y() - shift.y()) < 0.05,
            qPrintable(QStringLiteral("%1 moved by %2, %3").arg(a.text).arg(moved.x()).arg(moved.y())));
    }

    // The tax-control code lies below the row band: whatever it holds is never printed.
    gs_prnset = settings(96, 96, 110, 110, 1.2, 12);
    // Fills the sample row directly and prints without the button, so that marker texts can be put
    // into the row in between; the button would write the row afresh.
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QVERIFY(dlg->wf_qorvifpmx_write_data());
        dlg->dw_print->setItem(1, QStringLiteral("skm"), QStringLiteral("SKMMARKER"));
        dlg->dw_print->setItem(1, QStringLiteral("jqbh"), QStringLiteral("JQBHMARK"));
        QCOMPARE(dlg->dw_print->print(), 1);
    }));
    QCOMPARE(
        invoiceform::checkTexts(m_printers.outputFile(), 110, 96, QDate::currentDate(), QStringLiteral("SKMMARKER")),
        QString());
    // The counterpart that gives the check above its weight: a marker set the same way in another
    // column does reach the paper.
    QVERIFY(PdfText::read(m_printers.outputFile()).find(QStringLiteral("JQBHMARK")));
}

// The printer disappears after the dialog has opened. The button was enabled then and stays so,
// and the missing printer is noticed only when the print is tried.
void tst_w_qorvi_dysz::printerGone()
{
    m_prompter->answer(1);
    long rows = -1;
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QVERIFY(dlg->cb_print->isEnabled());
        m_printers.setPrinters({});
        dlg->cb_print->click();
        rows = dlg->dw_print->rowCount();
        QVERIFY(dlg->cb_print->isEnabled());
    }));
    QCOMPARE(m_prompter->shown(),
        (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 本机没有安装打印机，请先安装打印机！" }));
    // The row is there although nothing was printed: it is written before the printer is looked
    // for.
    QCOMPARE(rows, 1L);
    QVERIFY(m_printers.printed.isEmpty());
    QVERIFY(!QFile::exists(m_printers.outputFile()));
}

// The output folder does not exist in the fresh installation, so the print fails each time.
// Question and failure notice must come in pairs, and the second click must work like the first.
void tst_w_qorvi_dysz::printFails()
{
    // A printer whose output cannot be written.
    m_printers.setOutputFile(m_install->filePath(QStringLiteral("missing/folder/printed.pdf")));
    for (int i = 0; i < 4; ++i)
        m_prompter->answer(1);
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        dlg->cb_print->click();
        // The user may try again.
        dlg->cb_print->click();
    }));
    QCOMPARE(m_prompter->shown(),
        (QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印失败！", "提示信息 / 是否打印测试？",
            "提示信息 / 发票测试打印失败！" }));
    QCOMPARE(m_prompter->boxes.at(1).caption, QStringLiteral("提示信息"));
    // The provider lists a job here only when its output was written, so two failures leave the
    // list empty.
    QVERIFY(m_printers.printed.isEmpty());
}

void tst_w_qorvi_dysz::statusBarShowsTheTitle()
{
    // Through the frame: the menu item and the toolbar button open the dialog modally with the frame.
    QDir dir(m_install->path());
    QVERIFY(dir.mkpath(QStringLiteral("image")));
    const QString assets = qEnvironmentVariable("QORVI_SOURCE_DIR") + QStringLiteral("/assets/image");
    for (const QString &f : QDir(assets).entryList(QDir::Files))
        QFile::copy(assets + QLatin1Char('/') + f, dir.filePath(QStringLiteral("image/") + f));
    qorvi::wf_setup_pagename();
    rt::Window *opened = nullptr;
    QCOMPARE(rt::open(QStringLiteral("w_qorvi_main"), nullptr, &opened), 1);
    auto *frame = qobject_cast<w_qorvi_main *>(opened);
    QVERIFY(frame);
    w_qorvi_back *back = nullptr;
    for (rt::Window *w : frame->sheets())
        if (auto *b = qobject_cast<w_qorvi_back *>(w))
            back = b;
    QVERIFY(back);
    const QString pageTitle = QStringLiteral("    甲式凭单开票开票软件主界面");
    // The status bar is refreshed by calling the window's timer handler directly, which spares
    // waiting for the real interval and fixes the moment of the update.
    back->timer();
    QCOMPARE(back->dw_status_bar->getItemString(1, "other"), pageTitle);

    auto *item = rt::menuOf(frame)->findChild<rt::MenuItem *>(QStringLiteral("m_打印设置"));
    QVERIFY(item);
    for (QAction *action : { item->menuAction(), item->toolbarAction() }) {
        QVERIFY(action);
        QString whileOpen;
        QObject *parm = nullptr;
        // Queued before the trigger, since the dialog opened by it blocks. The parameter and
        // status text are copied out while the dialog is open and compared once it has closed.
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<w_qorvi_dysz *>(rt::openWindows(QStringLiteral("w_qorvi_dysz")).value(0));
            if (!dlg)
                return;
            parm = rt::message().powerObjectParm;
            back->timer();
            whileOpen = back->dw_status_bar->getItemString(1, "other");
            dlg->cb_cancel->click();
        });
        action->trigger();
        flush();
        QCOMPARE(parm, frame);
        QCOMPARE(whileOpen, QStringLiteral("    ") + kTitle);
        back->timer();
        // The page title returns after closing, so the second action starts from the same state as
        // the first.
        QCOMPARE(back->dw_status_bar->getItemString(1, "other"), pageTitle);
    }
}

// The Enter chain ends on 打印测试, which the next Enter presses: the button shows that it has the focus.
void tst_w_qorvi_dysz::enterChainShowsTheFocus()
{
    QVERIFY(run([&](w_qorvi_dysz *dlg) {
        QTRY_COMPARE(QApplication::focusWidget(), dlg->em_top);
        // The picture before the button has the focus, for comparison with the one taken after the
        // fourth Enter.
        const QImage unfocused = dlg->cb_print->grab().toImage();
        for (int i = 0; i < 4; ++i) {
            typing::press(Qt::Key_Return);
            flush();
        }
        QCOMPARE(QApplication::focusWidget(), dlg->cb_print);
        QVERIFY(dlg->cb_print->showsFocus());
        QVERIFY(dlg->cb_print->grab().toImage() != unfocused);
        // A button without the focus must not claim it, or showsFocus() would prove nothing about
        // the print button.
        QVERIFY(!dlg->cb_default->showsFocus());
    }));
}

// Every notice and question of the dialog shows the exclamation icon, the print's failure too.
void tst_w_qorvi_dysz::boxIcons_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("defaults") << "default" << QStringList { "提示信息 / 是否恢复缺省设置？" };
    QTest::newRow("test print") << "print"
                                << QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印成功！" };
    QTest::newRow("failed print") << "fail"
                                  << QStringList { "提示信息 / 是否打印测试？", "提示信息 / 发票测试打印失败！" };
}

// The action of the row decides what is set up and clicked: "default" presses the button for the
// defaults, while "print" and "fail" both press the test print and differ only in the output file.
void tst_w_qorvi_dysz::boxIcons()
{
    QFETCH(QString, action);
    QFETCH(QStringList, shown);
    if (action == QLatin1String("fail"))
        m_printers.setOutputFile(m_install->filePath(QStringLiteral("missing/folder/printed.pdf")));
    // Two answers serve a print's question and its result; the row for the defaults uses just the
    // first.
    m_prompter->answer(1);
    m_prompter->answer(1);
    QVERIFY(run(
        [&](w_qorvi_dysz *dlg) { (action == QLatin1String("default") ? dlg->cb_default : dlg->cb_print)->click(); }));
    QCOMPARE(m_prompter->shown(), shown);
    for (const rt::BoxRequest &box : m_prompter->boxes)
        QCOMPARE(box.icon, rt::Icon::Exclamation);
}

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(tst_w_qorvi_dysz)
#include "tst_w_qorvi_dysz.moc"

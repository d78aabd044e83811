/*
 * Checks how a printer name is resolved, how paper codes map to page sizes and how the set-up
 * dialog behaves, using a fixed list of printers in place of the machine's own. Each printer test
 * puts a local provider behind the global setPrinterProvider, asks its question and hands nullptr
 * back before the provider goes out of scope. The application printer is a second piece of global
 * state, cleared the same way. The dialog is tested twice: built directly from its arguments, and
 * opened through the GUI prompter, where a timer plays the user.
 */
#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/papersize.h"
#include "runtime/print/printerprovider.h"
#include "runtime/print/printersetupdialog.h"
#include "runtime/print/systemprinterprovider.h"
#include "runtime/ui/guiprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace rt::print;

// Qt Test finds its work through these slots: a slot X_data fills a table, and X then runs once
// per row of it. A test that is not declared as a slot here does not run.
class TestPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvePrinter_data();
    void resolvePrinter();
    void applicationPrinter_data();
    void applicationPrinter();
    void systemProviderIsTheDefault();
    void paperCodesNameWindowsPapers_data();
    void paperCodesNameWindowsPapers();
    void setUpDialog_data();
    void setUpDialog();
    void setUpThroughThePrompter_data();
    void setUpThroughThePrompter();
};

void TestPrinters::resolvePrinter_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("systemDefault");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    // The order matters: the first name is the last resort when neither a choice nor a default can
    // be used.
    const QStringList two = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser") };
    QTest::newRow("none installed") << QStringList() << QString() << QString() << QString("");
    QTest::newRow("none installed, one chosen")
        << QStringList() << QString() << QStringLiteral("柜台打印机") << QString("");
    QTest::newRow("system default") << two << QStringLiteral("Office Laser") << QString() << "Office Laser";
    // Both names are installed, so this row shows precedence: the choice beats the system default.
    QTest::newRow("chosen wins") << two << QStringLiteral("Office Laser") << QStringLiteral("柜台打印机")
                                 << QStringLiteral("柜台打印机");
    QTest::newRow("chosen unknown") << two << QStringLiteral("Office Laser") << QStringLiteral("gone")
                                    << "Office Laser";
    QTest::newRow("no default set") << two << QString() << QString() << QStringLiteral("柜台打印机");
    // A system default that is not in the installed list counts for nothing, so the first
    // installed printer is expected.
    QTest::newRow("default not installed")
        << two << QStringLiteral("gone") << QString() << QStringLiteral("柜台打印机");
    // The choice differs from an installed name in case alone. A match that ignored case would
    // give "Office Laser"; the exact match fails and, with no default, the first printer is taken.
    QTest::newRow("names compare exactly")
        << two << QString() << QStringLiteral("office laser") << QStringLiteral("柜台打印机");
}

void TestPrinters::resolvePrinter()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, systemDefault);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    // The global holds the address of this local object, so it must be taken back before the
    // function returns.
    FixedPrinterProvider provider(installed, systemDefault);
    setPrinterProvider(&provider);
    // The qualification is needed: inside this class the plain name finds the test slot, which
    // takes no argument.
    const QString name = rt::print::resolvePrinter(chosen);
    const QString fallback = defaultPrinter();
    // Reset before the checks, because a failing QCOMPARE returns at once and would leave the
    // global pointing at a destroyed provider.
    setPrinterProvider(nullptr);
    QCOMPARE(name, expected);
    // QCOMPARE takes a null QString and an empty one as equal, so the null case needs a check of
    // its own.
    QVERIFY(!name.isNull()); // "" when there is none, never the null text
    QVERIFY(!fallback.isNull());
}

void TestPrinters::applicationPrinter_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    const QStringList three
        = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser"), QStringLiteral("LQ-1600K") };
    // The test's provider has "Office Laser" as its default, so getting "LQ-1600K" shows that the
    // set-up printer was asked first.
    QTest::newRow("the set-up printer before the default") << three << "LQ-1600K" << QString() << "LQ-1600K";
    QTest::newRow("a layout's own choice before it") << three << "LQ-1600K"
                                                     << "柜台打印机"
                                                     << "柜台打印机";
    // mid(0, 2) keeps the first two names and so drops "LQ-1600K"; the set-up name no longer
    // matches an installed printer.
    QTest::newRow("set up, then gone: the default") << three.mid(0, 2) << "LQ-1600K" << QString() << "Office Laser";
    QTest::newRow("none installed") << QStringList() << "LQ-1600K" << QString() << "";
}

void TestPrinters::applicationPrinter()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, setUp);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    FixedPrinterProvider provider(installed, QStringLiteral("Office Laser"));
    setPrinterProvider(&provider);
    setApplicationPrinter(setUp);
    const QString name = rt::print::resolvePrinter(chosen);
    // The application printer is kept outside the provider, so it has to be cleared separately or
    // it would reach into later tests.
    setApplicationPrinter(QString());
    setPrinterProvider(nullptr);
    QCOMPARE(name, expected);
}

void TestPrinters::systemProviderIsTheDefault()
{
    FixedPrinterProvider provider({ QStringLiteral("x") });
    setPrinterProvider(&provider);
    // Compares addresses: the accessor must hand out the very object installed. The cast gives
    // both sides the one type QCOMPARE needs.
    QCOMPARE(&printerProvider(), static_cast<PrinterProvider *>(&provider));
    setPrinterProvider(nullptr);
    // dynamic_cast on a pointer yields null for another class, so this fails unless nullptr
    // brought the system provider back.
    QVERIFY(dynamic_cast<SystemPrinterProvider *>(&printerProvider()));
    // Whatever the spooler says, the default printer is a name or "".
    QVERIFY(!defaultPrinter().isNull());
}

void TestPrinters::paperCodesNameWindowsPapers_data()
{
    QTest::addColumn<int>("code");
    // A default QSizeF counts as empty and marks a code that must have no paper.
    QTest::addColumn<QSizeF>("millimetres");
    QTest::newRow("1 Letter") << 1 << QSizeF(215.9, 279.4);
    QTest::newRow("5 Legal") << 5 << QSizeF(215.9, 355.6);
    QTest::newRow("7 Executive") << 7 << QSizeF(184.15, 266.7);
    QTest::newRow("8 A3") << 8 << QSizeF(297, 420);
    QTest::newRow("9 A4") << 9 << QSizeF(210, 297);
    QTest::newRow("11 A5") << 11 << QSizeF(148, 210);
    QTest::newRow("12 B4 (JIS)") << 12 << QSizeF(257, 364);
    QTest::newRow("13 B5 (JIS)") << 13 << QSizeF(182, 257);
    QTest::newRow("14 Folio") << 14 << QSizeF(215.9, 330.2);
    QTest::newRow("27 Envelope DL") << 27 << QSizeF(110, 220);
    QTest::newRow("42 B4 (ISO)") << 42 << QSizeF(250, 353);
    QTest::newRow("70 A6") << 70 << QSizeF(105, 148);
    QTest::newRow("93 16K") << 93 << QSizeF(146, 215);
    QTest::newRow("0 none") << 0 << QSizeF();
    // 12 is a known code, so a lookup that dropped the sign would wrongly return B4 here.
    QTest::newRow("-12") << -12 << QSizeF();
    QTest::newRow("256 custom") << 256 << QSizeF();
}

void TestPrinters::paperCodesNameWindowsPapers()
{
    QFETCH(int, code);
    QFETCH(QSizeF, millimetres);
    const auto size = pageSizeForCode(code);
    QCOMPARE(size.has_value(), !millimetres.isEmpty());
    // The rows for 0, -12 and 256 end here, having already shown that no size came back.
    if (!size)
        return;
    const QSizeF got = size->size(QPageSize::Millimeter);
    // Half a millimetre absorbs rounding between units and still separates near sizes, such as 16K
    // at 146 mm wide and A5 at 148 mm.
    QVERIFY2(qAbs(got.width() - millimetres.width()) < 0.5 && qAbs(got.height() - millimetres.height()) < 0.5,
        qPrintable(QStringLiteral("%1 x %2 mm").arg(got.width()).arg(got.height())));
}

void TestPrinters::setUpDialog_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("systemDefault");
    QTest::addColumn<QString>("selected");
    const QStringList two = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser") };
    QTest::newRow("the printer in use") << two << "Office Laser"
                                        << "柜台打印机"
                                        << "Office Laser";
    QTest::newRow("none in use: the default") << two << ""
                                              << "Office Laser"
                                              << "Office Laser";
    // A name that is no longer installed is treated like no name, so the selection moves on to the
    // default.
    QTest::newRow("in use, since gone: the default") << two << "gone"
                                                     << "Office Laser"
                                                     << "Office Laser";
    QTest::newRow("no default: the first") << two << ""
                                           << ""
                                           << "柜台打印机";
    QTest::newRow("none installed") << QStringList() << ""
                                    << ""
                                    << "";
}

void TestPrinters::setUpDialog()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, current);
    QFETCH(QString, systemDefault);
    QFETCH(QString, selected);
    // The test does not show the dialog, so isVisible() would be false for every child.
    // isVisibleTo() below asks instead whether the notice would appear together with the dialog.
    PrinterSetupDialog dialog(installed, current, systemDefault);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印设置"));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("确定"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("取消"));
    QCOMPARE(dialog.printerList()->count(), installed.size());
    // This is the plain name: when "Office Laser" is the default, its list entry has a suffix that
    // must not come back here.
    QCOMPARE(dialog.printerName(), selected);
    // Without a printer the dialog says so, and there is nothing to confirm.
    QCOMPARE(dialog.notice()->isVisibleTo(&dialog), installed.isEmpty());
    QCOMPARE(dialog.notice()->text(), QStringLiteral("本机没有安装打印机，请先安装打印机！"));
    QCOMPARE(dialog.okButton()->isEnabled(), !installed.isEmpty());
    // The list keeps the order of installed, so an index in one is valid in the other. With no
    // default there is no marked entry to look up.
    if (!systemDefault.isEmpty())
        QCOMPARE(dialog.printerList()->itemText(installed.indexOf(systemDefault)), systemDefault + "（默认）");
}

void TestPrinters::setUpThroughThePrompter_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("printer");
    const QStringList two = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser") };
    QTest::newRow("another chosen, 确定") << two << true << 1 << "Office Laser";
    QTest::newRow("another chosen, 取消") << two << false << 0 << "柜台打印机";
    // The row asks to confirm, but with no printer the OK button is disabled; the test then
    // cancels, so 0 comes back and the name stays as it was.
    QTest::newRow("none installed") << QStringList() << true << 0 << "柜台打印机";
}

// The GUI prompter's set-up is the runtime's dialog over the runtime's printers, not Qt's print dialog.
void TestPrinters::setUpThroughThePrompter()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, confirm);
    QFETCH(int, result);
    QFETCH(QString, printer);
    FixedPrinterProvider provider(installed);
    setPrinterProvider(&provider);
    QStringList listed;
    bool found = false;
    // Queued before the call below, since that call blocks in the dialog's own event loop, which
    // is where this runs.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<PrinterSetupDialog *>(modal);
        found = dialog;
        // Some other modal window is closed, as the blocked call might otherwise not return and
        // the test would hang.
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        // The item data holds the bare name, while the item text may have the default marker
        // added.
        for (int i = 0; i < dialog->printerList()->count(); ++i)
            listed << dialog->printerList()->itemData(i).toString();
        // Picks the last printer. For an empty list the index is -1, which a combo box takes as no
        // selection.
        dialog->printerList()->setCurrentIndex(dialog->printerList()->count() - 1);
        // A click on a disabled button does nothing and would leave the dialog open, hence the
        // fall-back to cancel.
        QTest::mouseClick(
            confirm && dialog->okButton()->isEnabled() ? dialog->okButton() : dialog->cancelButton(), Qt::LeftButton);
    });
    // Goes in as the printer in use and comes out as the answer. It starts as the first printer,
    // so a confirmed change to the last one can be seen.
    QString name = QStringLiteral("柜台打印机");
    rt::GuiPrompter gui;
    const int answer = gui.printerSetupDialog(name);
    setPrinterProvider(nullptr);
    QVERIFY(found);
    QCOMPARE(listed, installed);
    QCOMPARE(answer, result);
    QCOMPARE(name, printer);
}

// The widgets need a QApplication, which this main creates.
QTEST_MAIN(TestPrinters)
#include "tst_printers.moc"

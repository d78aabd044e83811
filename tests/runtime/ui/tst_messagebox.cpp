/*
 * Checks the message box and dialog functions through a replaceable prompter: a ScriptedPrompter
 * answers in place of the user and records the requests, and without one the GUI prompter shows a
 * real QMessageBox. Answers are 1-based positions in the button set, so Yes/No gives 1 for Yes and
 * 2 for No. Scripted answers are queued before the calls that take them. In the GUI test
 * messageBox() blocks until the box closes, so a polling timer that presses a button has to be
 * started before the call.
 */
#include "runtime/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace rt;

// Makes Buttons known to Qt's meta-type system, through which the data table columns and QFETCH
// pass their values.
Q_DECLARE_METATYPE(rt::Buttons)

namespace {

// Answers the Qt box that the GUI prompter shows next, once it is up.
void answerGuiBox(const std::function<void(QMessageBox *)> &act)
{
    // Owned by the application, so it outlives this function until it has found a box. The lambda
    // copies act, but whatever act captured by reference must live until then.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                poll->deleteLater();
                // The deletion waits for the event loop, so the timer is stopped at once: another
                // timeout could otherwise run act() a second time.
                poll->stop();
                act(box);
                return;
            }
        }
    });
    // Polls every 10 ms; the timeouts are handled by the event loop that runs while the box is up.
    poll->start(10);
}

QStringList buttonTexts(const QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        out << b->text();
    // Sorted so that the box's own button order does not matter. Expected lists must be in the
    // same code point order: 取消, 否, 是.
    out.sort();
    return out;
}

} // namespace

class tst_messagebox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttons_data();
    void buttons();
    void defaultButton_data();
    void defaultButton();
    void scriptedAnswersInOrder();
    void answerOutsideTheButtons();
    void dialogsThroughTheSeam();
    void scriptedPrompterRestoresThePrevious();
    void guiBoxHasChineseButtons_data();
    void guiBoxHasChineseButtons();
};

void tst_messagebox::buttons_data()
{
    // The texts are listed in answer order, as their index plus one is the number the box returns.
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("OK") << Buttons::OK << QStringList { "确定" };
    QTest::newRow("OKCancel") << Buttons::OKCancel << QStringList { "确定", "取消" };
    QTest::newRow("YesNo") << Buttons::YesNo << QStringList { "是", "否" };
    QTest::newRow("YesNoCancel") << Buttons::YesNoCancel << QStringList { "是", "否", "取消" };
    QTest::newRow("RetryCancel") << Buttons::RetryCancel << QStringList { "重试", "取消" };
}

void tst_messagebox::buttons()
{
    QFETCH(Buttons, buttons);
    QFETCH(QStringList, texts);
    QCOMPARE(buttonCount(buttons), texts.size());
    // Positions start at 1 and the list at 0: for YesNoCancel, position 3 is texts.at(2), 取消.
    for (int n = 1; n <= texts.size(); ++n)
        QCOMPARE(buttonText(buttons, n), texts.at(n - 1));
    // Just outside the range on both sides the text is empty; for OK alone these are positions 0
    // and 2.
    QCOMPARE(buttonText(buttons, 0), QString());
    QCOMPARE(buttonText(buttons, int(texts.size()) + 1), QString());
}

void tst_messagebox::defaultButton_data()
{
    QTest::addColumn<Buttons>("buttons");
    // 0 stands for no default given.
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("expected");
    // Sets with Yes and No fall back to No, position 2, even when Cancel follows; OK and OKCancel
    // fall back to position 1.
    QTest::newRow("question, not told") << Buttons::YesNo << 0 << 2;
    QTest::newRow("question, told Yes") << Buttons::YesNo << 1 << 1;
    // Position 3 does not exist in Yes/No, so the fallback 2 applies; in YesNoCancel the same 3 is
    // valid and kept.
    QTest::newRow("question, out of range") << Buttons::YesNo << 3 << 2;
    QTest::newRow("three, not told") << Buttons::YesNoCancel << 0 << 2;
    QTest::newRow("three, told Cancel") << Buttons::YesNoCancel << 3 << 3;
    QTest::newRow("notice") << Buttons::OK << 0 << 1;
    QTest::newRow("ok-cancel") << Buttons::OKCancel << 0 << 1;
}

void tst_messagebox::defaultButton()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, asked);
    QFETCH(int, expected);
    ScriptedPrompter p;
    // Unanswered, the box takes its default.
    QCOMPARE(messageBox(QStringLiteral("确认"), QStringLiteral("是否退出本系统？"), Icon::Exclamation, buttons, asked),
        expected);
    QCOMPARE(p.boxes.size(), 1);
    // The request carries the default already worked out, not the number asked for: 0 on Yes/No
    // arrives as 2.
    QCOMPARE(p.boxes.first().defaultButton, expected);
}

void tst_messagebox::scriptedAnswersInOrder()
{
    ScriptedPrompter p;
    QStringList seen;
    p.answer(1);
    // The callback gets the request when its box is answered, so seen holds the second text alone.
    p.answer(2, [&](const BoxRequest &b) { seen << b.text; });
    QCOMPARE(
        messageBox(QStringLiteral("提示信息"), QStringLiteral("是否保存？"), Icon::Exclamation, Buttons::YesNo), 1);
    QCOMPARE(
        messageBox(QStringLiteral("提示信息"), QStringLiteral("是否退出？"), Icon::Exclamation, Buttons::YesNo), 2);
    // Both answers are used up by now, so this box takes its default; with no buttons named that
    // is OK, 1.
    QCOMPARE(messageBox(QStringLiteral("错误信息"), QStringLiteral("操作数据库失败！"), Icon::StopSign), 1);
    QCOMPARE(seen, QStringList { QStringLiteral("是否退出？") });
    QCOMPARE(
        p.shown(), (QStringList { "提示信息 / 是否保存？", "提示信息 / 是否退出？", "错误信息 / 操作数据库失败！" }));
    QCOMPARE(p.boxes.at(2).icon, Icon::StopSign);
    QCOMPARE(p.boxes.at(2).buttons, Buttons::OK);
    QCOMPARE(p.boxes.at(0).icon, Icon::Exclamation);
    QCOMPARE(p.boxes.at(0).buttons, Buttons::YesNo);
    // A caption and a text alone: information icon and OK.
    messageBox(QStringLiteral("提示"), QStringLiteral("完成"));
    QCOMPARE(p.boxes.last().icon, Icon::Information);
    QCOMPARE(p.boxes.last().buttons, Buttons::OK);
}

void tst_messagebox::answerOutsideTheButtons()
{
    ScriptedPrompter p;
    // 7 lies above the last button and 0 below the first, so both ends of the range are tried.
    p.answer(7);
    p.answer(0);
    // Taken as the box closed without a choice: the last button.
    QCOMPARE(messageBox(QStringLiteral("a"), QStringLiteral("b"), Icon::Question, Buttons::YesNo), 2);
    QCOMPARE(messageBox(QStringLiteral("a"), QStringLiteral("b"), Icon::Question, Buttons::OK), 1);
}

void tst_messagebox::dialogsThroughTheSeam()
{
    ScriptedPrompter p;
    // Goes in as the start folder and comes out as the choice; a cancelled dialog must leave it as
    // it was.
    QString folder = QStringLiteral("/start");
    QCOMPARE(folderDialog(QStringLiteral("请选择要备份的路径"), folder), 0); // unanswered: cancelled
    QCOMPARE(folder, QStringLiteral("/start"));
    p.answerFolder(1, QStringLiteral("/backup"));
    QCOMPARE(folderDialog(QStringLiteral("请选择要备份的路径"), folder), 1);
    QCOMPARE(folder, QStringLiteral("/backup"));
    QCOMPARE(p.folderTitles, (QStringList { "请选择要备份的路径", "请选择要备份的路径" }));

    QString printer = QStringLiteral("LQ-1600K");
    // A result other than 0 or 1 has to come through unchanged.
    p.answerPrinterSetup(-1);
    QCOMPARE(printerSetupDialog(printer), -1);
    QCOMPARE(p.printerSetupCalls, 1);
    QCOMPARE(p.printerNames, QStringList { QStringLiteral("LQ-1600K") });

    QString file;
    p.answerFile(1, QStringLiteral("/tmp/系统日志.txt"));
    QCOMPARE(fileDialog(false, QStringLiteral("打开"), file, QStringLiteral("*.txt")), 1);
    QCOMPARE(file, QStringLiteral("/tmp/系统日志.txt"));
    // No file answer is left, so the dialog counts as cancelled, yet its title is still recorded.
    QCOMPARE(fileDialog(true, QStringLiteral("保存"), file, QString()), 0);
    QCOMPARE(p.fileTitles, (QStringList { "打开", "保存" }));
}

void tst_messagebox::scriptedPrompterRestoresThePrevious()
{
    ScriptedPrompter outer;
    {
        // The constructor installs the prompter and the destructor puts back the one before, so
        // nested prompters must end in reverse order, as these scopes ensure.
        ScriptedPrompter inner;
        QCOMPARE(&prompter(), &inner);
        messageBox(QStringLiteral("a"), QStringLiteral("inner"));
    }
    QCOMPARE(&prompter(), &outer);
    messageBox(QStringLiteral("a"), QStringLiteral("outer"));
    QCOMPARE(outer.shown(), QStringList { QStringLiteral("a / outer") });
}

void tst_messagebox::guiBoxHasChineseButtons_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QString>("press"); // "" = Esc
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<int>("expected");
    // The expected number is the position in the button set, not in the sorted texts: 是 is 1
    // although it is listed second here.
    QTest::newRow("Yes") << Buttons::YesNo << "是" << QStringList { "否", "是" } << "否" << 1;
    QTest::newRow("No") << Buttons::YesNo << "否" << QStringList { "否", "是" } << "否" << 2;
    QTest::newRow("Esc on a question") << Buttons::YesNo << "" << QStringList { "否", "是" } << "否" << 2;
    QTest::newRow("OK") << Buttons::OK << "确定" << QStringList { "确定" } << "确定" << 1;
    // Esc means Cancel, position 3, although the default is No. Yes/No has no Cancel, so there Esc
    // gives the last button, 2.
    QTest::newRow("Esc on Yes/No/Cancel")
        << Buttons::YesNoCancel << "" << QStringList { "取消", "否", "是" } << "否" << 3;
}

void tst_messagebox::guiBoxHasChineseButtons()
{
    QFETCH(Buttons, buttons);
    QFETCH(QString, press);
    QFETCH(QStringList, texts);
    QFETCH(QString, defaultText);
    QFETCH(int, expected);
    // A scripted prompter still in place would answer without showing a box, and the polling timer
    // would find nothing to press.
    QVERIFY(dynamic_cast<ScriptedPrompter *>(&prompter()) == nullptr);
    QString caption, text, defaultSeen;
    QStringList seenTexts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing locals by reference works because messageBox() below does not return before the
    // box has been answered.
    answerGuiBox([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        seenTexts = buttonTexts(box);
        defaultSeen = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == press)
                b->click();
        }
    });
    QCOMPARE(
        messageBox(QStringLiteral("确认"), QStringLiteral("是否退出本系统？"), Icon::Exclamation, buttons), expected);
    QCOMPARE(caption, QStringLiteral("确认"));
    QCOMPARE(text, QStringLiteral("是否退出本系统？"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(seenTexts, texts);
    QCOMPARE(defaultSeen, defaultText);
}

QTEST_MAIN(tst_messagebox)
#include "tst_messagebox.moc"

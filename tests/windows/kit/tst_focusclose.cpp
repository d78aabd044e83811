/*
 * Drives a live window with simulated keys and clicks to check that an edit selects its whole text
 * when it gets the focus, and that an exit button closes the window only if the close query
 * agrees. A test opens its window through the class registry after init has reset the application
 * and the globals, and cleanup closes what is still open. The global gb_exit decides whether the
 * confirmation asks, and a scripted prompter stands in for the user's answer.
 */
#include "globals/globals.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "windows/kit/closebutton.h"
#include "windows/kit/exitconfirmation.h"
#include "windows/kit/selectall.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// Edits with select-all, an exit button with the close behaviour, and the exit confirmation (or a close
// query that always keeps the window open).
class w_kit_close : public rt::Window
{
public:
    explicit w_kit_close(bool confirm)
        : rt::Window(QStringLiteral("w_kit_close"))
        , m_confirm(confirm)
    {
        setDesignSize(1600, 800);
    }
    void create() override
    {
        sle_1 = rt::make<rt::SingleLineEdit>(this, { "sle_1", "", "", 50, 40, 600, 80, 10 });
        sle_2 = rt::make<rt::SingleLineEdit>(this, { "sle_2", "", "", 50, 140, 600, 80, 20 });
        em_1 = rt::make<rt::EditMask>(this, { "em_1", "", "", 50, 240, 600, 80, 30 });
        cb_exit = rt::make<rt::CommandButton>(this, { "cb_exit", "退出[&X]", "", 50, 400, 300, 100, 40 });
        // Needs the controls to exist already. The tab test relies on the resulting order: sle_1,
        // sle_2, em_1.
        rt::applyTabOrder(this);
        // The element type is spelled out because the edits have two different pointer types, from
        // which a plain braced list could not deduce a common one.
        for (QLineEdit *e : std::initializer_list<QLineEdit *> { sle_1, sle_2, em_1 })
            kit::attach<kit::SelectAll>(e);
        kit::attach<kit::CloseButton>(cb_exit);
    }
    long closequery() override
    {
        ++queries;
        // A result of 1 refuses the close. With m_confirm false the window therefore stays open
        // without asking anything.
        return m_confirm ? kit::ExitConfirmation::closequery() : 1;
    }
    // Not const, because cleanup must turn it on before it can close a window that was opened with
    // false.
    bool m_confirm;
    int queries = 0;
    rt::SingleLineEdit *sle_1 = nullptr, *sle_2 = nullptr;
    rt::EditMask *em_1 = nullptr;
    rt::CommandButton *cb_exit = nullptr;
};

} // namespace

class tst_focusclose : public QObject
{
    Q_OBJECT
private:
    // Turns null by itself when the window is destroyed; exitQuestion recognises a finished close
    // by that, and cleanup skips a window that is already gone.
    QPointer<w_kit_close> m_window;

    void openWindow(bool confirm)
    {
        // Registered again at each opening so that the factory carries the confirm value of this
        // test.
        rt::registerWindowClass(QStringLiteral("w_kit_close"), [confirm] { return new w_kit_close(confirm); });
        rt::Window *opened = nullptr;
        QCOMPARE(rt::open(QStringLiteral("w_kit_close"), nullptr, &opened), 1);
        m_window = static_cast<w_kit_close *>(opened);
        QApplication::setActiveWindow(m_window);
        // Without an active window QApplication::focusWidget() stays null, and the focus checks
        // could not succeed.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

private Q_SLOTS:
    void init()
    {
        rt::resetApplication();
        resetGlobals();
    }
    void cleanup()
    {
        if (m_window) {
            // With gb_exit false the confirmation lets the window close without a box, as in the
            // "frame confirmed" row. Both assignments must come before closeWindow(), or the close
            // could be refused or wait for an answer.
            gb_exit = false;
            m_window->m_confirm = true;
            m_window->closeWindow();
        }
        QCoreApplication::processEvents();
    }

    void selectAll_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("selected");
        // Four texts times three ways of giving the focus make 12 rows.
        for (const char *how : { "tab", "focus", "click" }) {
            QTest::addRow("ascii, %s", how) << "sle_2"
                                            << "abc" << how << "abc";
            QTest::addRow("two Chinese characters, %s", how) << "sle_2"
                                                             << "口令" << how << "口令";
            QTest::addRow("empty, %s", how) << "sle_2"
                                            << "" << how << "";
            QTest::addRow("edit mask, %s", how) << "em_1"
                                                << "12" << how << "12";
        }
    }
    // The whole text is selected whichever way the focus arrives, also when a click gives it.
    void selectAll()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(QString, selected);
        openWindow(true);
        auto *target = m_window->findChild<QLineEdit *>(edit);
        target->setText(text);
        // Removes any selection first, so that one found later comes from the focus change.
        // Starting on sle_1 makes the arrival at the target a real change.
        target->deselect();
        m_window->sle_1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), m_window->sle_1);
        if (how == QLatin1String("tab")) {
            // Sends Tab to whichever control has the focus now: one step reaches sle_2, two reach
            // em_1.
            while (QApplication::focusWidget() != target)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (how == QLatin1String("focus")) {
            target->setFocus();
        } else {
            // A click near the left edge would normally just place the caret there, so this shows
            // that the selection survives the mouse press.
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, target->height() / 2));
        }
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), selected);
        QCOMPARE(target->hasSelectedText(), !selected.isEmpty());
        // Typing replaces the old value.
        QTest::keyClick(target, Qt::Key_Z);
        QCOMPARE(target->text(), QStringLiteral("z"));
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::newRow("asked, yes") << true << 1 << true << true;
        QTest::newRow("asked, no") << true << 2 << true << false;
        // The scripted answer is No, which would keep the window open if it were used; closing
        // here thus shows that no question was put.
        QTest::newRow("frame confirmed") << false << 2 << false << true;
    }
    // The exit button closes through the close query; while gb_exit is true it asks first.
    void exitQuestion()
    {
        QFETCH(bool, exit);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        openWindow(true);
        m_window->sle_1->setText(QStringLiteral("未保存"));
        gb_exit = exit;
        // Has to be in place before the click, since the question comes up while the click is
        // being handled.
        rt::ScriptedPrompter prompter;
        prompter.answer(answer);
        QTest::mouseClick(m_window->cb_exit, Qt::LeftButton);
        QCOMPARE(prompter.boxes.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(prompter.boxes[0].caption, QStringLiteral("提示信息"));
            QCOMPARE(prompter.boxes[0].text, QStringLiteral("是否退出？"));
            QCOMPARE(prompter.boxes[0].icon, rt::Icon::Exclamation);
            QCOMPARE(prompter.boxes[0].buttons, rt::Buttons::YesNo);
            QCOMPARE(prompter.boxes[0].defaultButton, 2);
        }
        // Lets a close that is still queued run, so that the "stays" case is not judged too early.
        QCoreApplication::processEvents();
        if (closes) {
            QTRY_VERIFY(!m_window);
        } else {
            QVERIFY(m_window && m_window->isVisible());
            QCOMPARE(m_window->sle_1->text(), QStringLiteral("未保存"));
            QCOMPARE(gb_exit, exit);
        }
    }

    // An unanswered question takes No: the window stays.
    void unansweredQuestionKeeps()
    {
        openWindow(true);
        rt::ScriptedPrompter prompter;
        // Calls the confirmation directly, with no answer scripted. The one box counted below
        // needs gb_exit to be true, which is the state resetGlobals() in init must leave.
        QCOMPARE(kit::ExitConfirmation::closequery(), 1L);
        QCOMPARE(prompter.boxes.size(), 1);
    }

    // A close query that keeps the window open stops the button there.
    void closeButtonRespectsCloseQuery()
    {
        openWindow(false);
        QTest::mouseClick(m_window->cb_exit, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(m_window);
        // One click puts exactly one query; a refusal is not followed by a second attempt.
        QCOMPARE(m_window->queries, 1);
        QVERIFY(m_window->isVisible());
    }
};

QTEST_MAIN(tst_focusclose)
#include "tst_focusclose.moc"

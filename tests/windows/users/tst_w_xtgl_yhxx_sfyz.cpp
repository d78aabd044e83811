/*
 * Plays a user at the password re-check dialog and checks the string it leaves in
 * rt::message().stringParm: "1" for a match, "0" after three misses or a cancel. rt::openWithParm
 * returns only once the dialog has closed, so a test first queues a zero-delay timer; its callback
 * runs while the dialog is open, finds it among the open windows and types, clicks or closes. Most
 * checks go through run(), which reads the message after the dialog is gone. Application and
 * globals are reset before each test and each data row, so one answer cannot pass for the next.
 */
#include "globals/globals.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"
#include "support/typing.h"
#include "windows/registry.h"
#include "windows/users/w_xtgl_yhxx_sfyz.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// The re-check dialog, opened as user administration opens it; `tries` are typed one after the other, each
// confirmed by Enter in the field ("enter") or by a click on 确定 ("click").
class tst_w_xtgl_yhxx_sfyz : public QObject
{
    Q_OBJECT

private:
    // Written by run() only while the dialog is still open after a try, so a try that closes it
    // leaves the values of the miss before.
    struct Seen
    {
        // Tries count from 1; -1 remains if the label was never seen.
        int hideShownAfter = -1; // the try after which st_hide first showed
        QString textAfterMiss;
        bool focusInFieldAfterMiss = false;
        bool wholeTextSelected = false;
    };

    // Opens the dialog with `expected` and plays `tries`; returns the result the opener finds.
    QString run(const QString &expected, const QStringList &tries, const QString &confirmBy, Seen *seen = nullptr,
        bool cancelAtEnd = false)
    {
        // Queued before the open below, which does not return while the dialog is up. The
        // parameters are copied into the lambda; `seen` is copied as a pointer, and the caller's
        // object outlives the call.
        QTimer::singleShot(0, this, [=] {
            auto *dlg = qobject_cast<w_xtgl_yhxx_sfyz *>(rt::openWindows(QStringLiteral("w_xtgl_yhxx_sfyz")).value(0));
            if (!dlg) {
                qWarning("no dialog open");
                return;
            }
            QApplication::setActiveWindow(dlg);
            // A try that answers the dialog may also destroy it, so the guard is tested before
            // isClosed() is asked.
            QPointer<w_xtgl_yhxx_sfyz> guard(dlg);
            auto open = [&] { return guard && !guard->isClosed(); };
            int n = 0;
            for (const QString &t : tries) {
                // An answer ends the play: tries left in the list are not typed into a closed
                // window.
                if (!open())
                    return;
                // The text of a miss stays in the field. Without emptying it first, "y" after "x"
                // could be judged as "xy".
                dlg->sle_password->setFocus();
                dlg->sle_password->selectAll();
                typing::press(dlg->sle_password, Qt::Key_Delete);
                typing::type(dlg->sle_password, t);
                ++n;
                if (confirmBy == QLatin1String("enter"))
                    typing::press(dlg->sle_password, Qt::Key_Return);
                else
                    QTest::mouseClick(dlg->cb_affirm, Qt::LeftButton);
                // The widgets are read only after a miss that left the dialog open; after the
                // closing try `dlg` may dangle.
                if (open() && seen) {
                    if (seen->hideShownAfter < 0 && dlg->st_hide->isVisible())
                        seen->hideShownAfter = n;
                    seen->textAfterMiss = dlg->sle_password->text();
                    seen->focusInFieldAfterMiss = QApplication::focusWidget() == dlg->sle_password;
                    // After an empty try both sides are empty and compare equal, so the flag tells
                    // something only when text was typed.
                    seen->wholeTextSelected = dlg->sle_password->selectedText() == dlg->sle_password->text();
                }
            }
            if (open() && cancelAtEnd)
                QTest::mouseClick(dlg->cb_cancel, Qt::LeftButton);
            // Last resort: a dialog left open would keep openWithParm() from returning and hang
            // the test run.
            if (open()) {
                qWarning("dialog still open after the tries");
                dlg->cb_cancel_clicked();
            }
        });
        rt::openWithParm(QStringLiteral("w_xtgl_yhxx_sfyz"), expected);
        return rt::message().stringParm;
    }

private Q_SLOTS:
    // The dialog is opened by its class name, so the classes are registered once before the first
    // test.
    void initTestCase() { veldapages::registerClasses(); }
    void init()
    {
        rt::resetApplication();
        resetGlobals();
    }

    void result_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("tries");
        QTest::addColumn<QString>("confirmBy");
        QTest::addColumn<QString>("result");

        QTest::newRow("right at once") << "abc123" << QStringList { "abc123" } << "click"
                                       << "1";
        QTest::newRow("right by enter") << "口令" << QStringList { "口令" } << "enter"
                                        << "1";
        QTest::newRow("empty expected, empty typed") << "" << QStringList { "" } << "click"
                                                     << "1";
        // A null QString compares equal to an empty one, so an opener that passes no password is
        // answered like one that passes "".
        QTest::newRow("null expected, empty typed") << QString() << QStringList { "" } << "enter"
                                                    << "1";
        QTest::newRow("two misses then right") << "pw" << QStringList { "x", "y", "pw" } << "click"
                                               << "1";
        QTest::newRow("three misses by click") << "pw" << QStringList { "x", "y", "z" } << "click"
                                               << "0";
        // An empty try counts as a miss like the others: "a", "PW" and "" make three.
        QTest::newRow("three misses by enter") << "pw" << QStringList { "a", "PW", "" } << "enter"
                                               << "0";
        QTest::newRow("letter case counts") << "Secret" << QStringList { "secret", "SECRET", "sEcret" } << "click"
                                            << "0";
        QTest::newRow("empty expected, text typed") << "" << QStringList { "a", "b", "c" } << "click"
                                                    << "0";
        QTest::newRow("empty typed against a password") << "pw" << QStringList { "", "", "" } << "enter"
                                                        << "0";
        // 21 bytes can never be typed whole: the field takes 20.
        QTest::newRow("expected longer than the field")
            << "123456789012345678901"
            << QStringList { "123456789012345678901", "12345678901234567890", "1234567890123456789012" } << "click"
            << "0";
    }
    void result()
    {
        QFETCH(QString, expected);
        QFETCH(QStringList, tries);
        QFETCH(QString, confirmBy);
        QFETCH(QString, result);
        QCOMPARE(run(expected, tries, confirmBy), result);
        // Whatever the answer, the dialog must also have left the list of open windows.
        QVERIFY(rt::openWindows(QStringLiteral("w_xtgl_yhxx_sfyz")).isEmpty());
    }

    void missShowsWarningAndKeepsText()
    {
        Seen seen;
        // One miss does not close the dialog, so the cancel at the end is needed to get back from
        // run().
        QCOMPARE(run(QStringLiteral("pw"), { QStringLiteral("wrong") }, QStringLiteral("click"), &seen, true),
            QStringLiteral("0"));
        QCOMPARE(seen.hideShownAfter, 1);
        QCOMPARE(seen.textAfterMiss, QStringLiteral("wrong"));
        QVERIFY(seen.focusInFieldAfterMiss);
        // With everything selected, the user's next keystroke replaces the wrong text.
        QVERIFY(seen.wholeTextSelected);
    }

    void cancelAfterTwoMisses()
    {
        // Two misses stay below the limit of three, so it is the cancel that gives "0" here.
        QCOMPARE(run(QStringLiteral("pw"), { QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral("click"),
                     nullptr, true),
            QStringLiteral("0"));
    }

    void openState()
    {
        // Filled by reference inside the callback and compared after the dialog has closed; they
        // live on because openWithParm() returns only then.
        QString hiddenAtOpen, focusName, field;
        bool noTitle = false, modal = false;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<w_xtgl_yhxx_sfyz *>(rt::openWindows(QStringLiteral("w_xtgl_yhxx_sfyz")).value(0));
            QVERIFY(dlg);
            QApplication::setActiveWindow(dlg);
            // QApplication::focusWidget() reports a widget only for the active window, so the
            // focus is read after activation.
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            hiddenAtOpen = dlg->st_hide->isVisible() ? "shown" : "hidden";
            focusName = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            field = dlg->sle_password->text();
            noTitle = dlg->windowFlags().testFlag(Qt::FramelessWindowHint);
            modal = dlg->kind() == rt::WindowKind::Response;
            QCOMPARE(dlg->sle_password->echoMode(), QLineEdit::Password);
            QCOMPARE(dlg->ii_count, 0);
            // Enter on 取消 cancels.
            dlg->cb_cancel->setFocus();
            typing::press(dlg->cb_cancel, Qt::Key_Return);
        });
        rt::openWithParm(QStringLiteral("w_xtgl_yhxx_sfyz"), QStringLiteral("pw"));
        QCOMPARE(rt::message().stringParm, QStringLiteral("0"));
        QCOMPARE(hiddenAtOpen, QStringLiteral("hidden"));
        QCOMPARE(focusName, QStringLiteral("sle_password"));
        // The expected password "pw" was passed in, and none of it may appear in the field.
        QCOMPARE(field, QStringLiteral(""));
        QVERIFY(noTitle);
        QVERIFY(modal);
    }

    void closedWithoutAnswerIsNoConfirmation()
    {
        // Alt+F4 or the system's close: the opener must not go on, whatever parameter it passed.
        QTimer::singleShot(0, this, [] {
            auto *dlg = qobject_cast<w_xtgl_yhxx_sfyz *>(rt::openWindows(QStringLiteral("w_xtgl_yhxx_sfyz")).value(0));
            QVERIFY(dlg);
            dlg->closeWindow();
        });
        // The parameter is the very string that means confirmed. If it were still in the message
        // after the close, the opener would take it for a yes.
        rt::openWithParm(QStringLiteral("w_xtgl_yhxx_sfyz"), QStringLiteral("1"));
        QVERIFY(rt::message().stringParm != QLatin1String("1"));
    }
};

QTEST_MAIN(tst_w_xtgl_yhxx_sfyz)
#include "tst_w_xtgl_yhxx_sfyz.moc"

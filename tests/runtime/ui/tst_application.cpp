/*
 * Checks how windows, message boxes and the main loop behave when the application ends or its
 * windows close, along with the display check and Qt's own translation. The window classes are
 * registered once; a test changes what a class does by putting a setup function in g_setup before
 * it opens the window, then runs exec() or a modal open and reads g_log. Much of the action runs
 * from zero timers, since exec() and a modal open do not return until something inside them ends
 * the wait. cleanup() brings the shared state back to empty, so no test depends on the one before
 * it.
 */
#include "probewindow.h"

#include "runtime/ui/application.h"
#include "runtime/ui/messagebox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace rt;

namespace {

QStringList g_log;
QHash<QString, std::function<void(ProbeWindow *)>> g_setup;

// The factory runs for each window that is opened and looks its setup up at that moment.
// Registering once in initTestCase() therefore serves every test, and two windows of one class
// both get the same setup.
void registerProbe(const QString &name, WindowKind kind)
{
    registerWindowClass(name, [name, kind]() -> Window * {
        auto *w = new ProbeWindow(name, kind);
        w->log = &g_log;
        // A name without an entry gives an empty function, which counts as false, and the probe
        // then only logs. The setup runs before the window is handed over, so its onOpen is in
        // place when the open event comes.
        if (const auto setup = g_setup.value(name))
            setup(w);
        return w;
    });
}

// Ends a loop that would otherwise never end; the test then fails on `fired`.
struct Watchdog
{
    QTimer timer;
    bool fired = false;
    Watchdog()
    {
        timer.setSingleShot(true);
        // The handler holds this, so a Watchdog must stay where it was made. The timer is a member
        // and dies with it, so a test that finishes in time is never ended late.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            fired = true;
            endApplication();
        });
        timer.start(5000);
    }
};

} // namespace

class tst_application : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void endBeforeTheMainLoop();
    void endFromAHandler();
    void endInsideAModalWindow();
    void endWhileABoxIsOpen();
    void endClosesAShownBox();
    void noBoxOnceEnding();
    void lastWindowEndsTheLoop();
    void frameTakesTheApplicationWithIt_data();
    void frameTakesTheApplicationWithIt();
    void windowThatStaysKeepsTheFrame();
    void displayEnvironment();
    void qtTextsInChinese();
};

void tst_application::initTestCase()
{
    registerProbe(QStringLiteral("w_main"), WindowKind::Main);
    registerProbe(QStringLiteral("w_dialog"), WindowKind::Response);
    registerProbe(QStringLiteral("w_frame"), WindowKind::MdiFrame);
    registerProbe(QStringLiteral("w_popup"), WindowKind::Popup);
}

void tst_application::cleanup()
{
    // Without this the ending state would outlive the test, and every later open() would give -1.
    resetApplication();
    for (Window *w : openWindows())
        w->closeWindow();
    // Deferred deletions are normally carried out by an event loop. Sending them by hand keeps the
    // objects of one test out of the next, and doing it before the log is cleared drops anything
    // noted on the way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_log.clear();
    g_setup.clear();
}

void tst_application::endBeforeTheMainLoop()
{
    // open() gives 1 when the window was opened and -1 when it was refused.
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    endApplication();
    endApplication(); // idempotent
    QVERIFY(isEnding());
    QVERIFY(openWindows().isEmpty());
    // Nothing opens any more, and the loop does not run.
    QCOMPARE(open(QStringLiteral("w_main")), -1);
    QElapsedTimer t;
    t.start();
    // The loop has to return by itself here: no window is left whose closing could end it, and no
    // watchdog guards this test.
    QCOMPARE(exec(), 0);
    QVERIFY(t.elapsed() < 1000);
    // Windows close without their close query or close event.
    QCOMPARE(g_log, (QStringList { "w_main:create", "w_main:open" }));
}

void tst_application::endFromAHandler()
{
    g_setup[QStringLiteral("w_main")] = [](ProbeWindow *w) {
        w->onCloseQuery = [](ProbeWindow *) { return 1L; }; // would keep it open
        w->onTimer = [](ProbeWindow *) { endApplication(); };
        w->timerStart(0.01);
    };
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    Watchdog dog;
    // exec() gives 0 as well when the watchdog ended the run, so only the flag checked next tells
    // a proper end from a rescued one.
    QCOMPARE(exec(), 0);
    QVERIFY(!dog.fired);
    QVERIFY(isEnding());
    QVERIFY(openWindows().isEmpty());
    QVERIFY(!g_log.contains(QStringLiteral("w_main:closequery")));
}

// The steps nest: exec() fires the zero timer of w_main, whose handler blocks in the modal open of
// w_dialog; the dialog's own zero timer then ends the application from inside that inner loop.
// Both loops have to unwind, the inner one first.
void tst_application::endInsideAModalWindow()
{
    bool afterModal = false;
    int openResult = 0;
    g_setup[QStringLiteral("w_dialog")] = [](ProbeWindow *w) {
        w->onOpen = [](ProbeWindow *self) { QTimer::singleShot(0, self, [] { endApplication(); }); };
    };
    // The locals are held by reference through three levels of handlers. That is sound because
    // exec() returns before they go out of scope.
    g_setup[QStringLiteral("w_main")] = [&](ProbeWindow *w) {
        w->onOpen = [&](ProbeWindow *self) {
            QTimer::singleShot(0, self, [&] {
                openResult = open(QStringLiteral("w_dialog"));
                afterModal = true; // the handler goes on after the modal open returns
            });
        };
    };
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    Watchdog dog;
    QCOMPARE(exec(), 0);
    QVERIFY(!dog.fired);
    QVERIFY(afterModal);
    // The end closed the dialog, but it had been opened, so the result is still 1 and not -1.
    QCOMPARE(openResult, 1);
    QVERIFY(openWindows().isEmpty());
}

void tst_application::endWhileABoxIsOpen()
{
    ScriptedPrompter prompter;
    // The function runs while the box waits for its answer, so the application ends with
    // messageBox() still on the stack. The scripted answer 1 must reach the caller all the same.
    prompter.answer(1, [](const BoxRequest &) { endApplication(); });
    int answer = 0;
    g_setup[QStringLiteral("w_dialog")] = [&](ProbeWindow *w) {
        w->onOpen = [&](ProbeWindow *self) {
            QTimer::singleShot(
                0, self, [&] { answer = messageBox(QStringLiteral("提示信息"), QStringLiteral("结束？")); });
        };
    };
    // w_dialog is a response window, so open() runs a loop of its own until the window is gone;
    // that loop fires the zero timer, and no exec() is needed.
    QCOMPARE(open(QStringLiteral("w_dialog")), 1); // returns: the end closed it
    QCOMPARE(answer, 1);
    QVERIFY(isEnding());
    QVERIFY(openWindows().isEmpty());
    QCOMPARE(prompter.shown(), QStringList { QStringLiteral("提示信息 / 结束？") });
}

void tst_application::endClosesAShownBox()
{
    // The real Qt box, ended from a timer while it waits for an answer.
    QTimer poll;
    bool sawBox = false;
    // messageBox() blocks in its own loop, so the test can act only from a timer that loop serves.
    // Polling is needed because the moment the box becomes visible is not known beforehand.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w) && w->isVisible()) {
                sawBox = true;
                endApplication();
            }
        }
    });
    poll.start(10);
    int answer = 0;
    g_setup[QStringLiteral("w_dialog")] = [&](ProbeWindow *w) {
        w->onOpen = [&](ProbeWindow *self) {
            QTimer::singleShot(0, self, [&] {
                answer = messageBox(
                    QStringLiteral("确认"), QStringLiteral("是否退出本系统？"), Icon::Exclamation, Buttons::YesNo);
            });
        };
    };
    Watchdog dog;
    QCOMPARE(open(QStringLiteral("w_dialog")), 1);
    QVERIFY(!dog.fired);
    QVERIFY(sawBox);
    QCOMPARE(answer, 2); // closed without a choice: No
    QVERIFY(openWindows().isEmpty());
}

// Once ending, a question is answered without being asked: the Yes/No box gives 2 (No) and the
// folder dialog 0. The prompter's lists staying empty shows that the request did not even reach
// it.
void tst_application::noBoxOnceEnding()
{
    ScriptedPrompter prompter;
    endApplication();
    QCOMPARE(
        messageBox(QStringLiteral("提示信息"), QStringLiteral("是否保存？"), Icon::Exclamation, Buttons::YesNo), 2);
    QString folder;
    QCOMPARE(folderDialog(QStringLiteral("请选择要备份的路径"), folder), 0);
    QVERIFY(prompter.boxes.isEmpty());
    QVERIFY(prompter.folderTitles.isEmpty());
}

void tst_application::lastWindowEndsTheLoop()
{
    // The setup applies to both windows opened below, so each closes itself on its own timer, and
    // the loop may end only after the second.
    g_setup[QStringLiteral("w_main")] = [](ProbeWindow *w) {
        w->onTimer = [](ProbeWindow *self) { self->closeWindow(); };
        w->timerStart(0.01);
    };
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    Watchdog dog;
    QCOMPARE(exec(), 0);
    QVERIFY(!dog.fired);
    QVERIFY(!isEnding()); // closed by their own hands, not ended
    QVERIFY(openWindows().isEmpty());
    // A window that closes itself runs its close event, unlike one closed by endApplication().
    QCOMPARE(g_log.count(QStringLiteral("w_main:close")), 2);
}

void tst_application::frameTakesTheApplicationWithIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("closed by a handler") << "handler";
    QTest::newRow("close box") << "close box";
    QTest::newRow("from inside a modal window") << "modal";
}

// Closing the frame closes every window of the application, each with its own events, and ends the run,
// also when the others were opened on their own and not in the frame.
void tst_application::frameTakesTheApplicationWithIt()
{
    QFETCH(QString, how);
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    // One w_main lies in the frame as a sheet and another stands on its own, which is why the log
    // must show two of its close queries and two closes below.
    QCOMPARE(openSheet(QStringLiteral("w_main"), frame, QString(), 0, Arrangement::Layered), 1);
    QCOMPARE(open(QStringLiteral("w_main")), 1);
    QCOMPARE(open(QStringLiteral("w_popup")), 1);
    // The frame can be destroyed while the run goes on; a QPointer then turns null instead of
    // dangling.
    QPointer<Window> guard(frame);
    if (how == QLatin1String("modal")) {
        g_setup[QStringLiteral("w_dialog")] = [&](ProbeWindow *w) {
            w->onOpen = [&](ProbeWindow *self) { QTimer::singleShot(0, self, [&] { guard->closeWindow(); }); };
        };
        // The dialog is opened from inside exec(), and its own zero timer closes the frame while
        // the modal loop is still running.
        QTimer::singleShot(0, frame, [] { open(QStringLiteral("w_dialog")); });
    } else {
        // closeWindow() is the call a handler makes, close() is QWidget's own, as used by the
        // close box. Both ways must give the same events and the same end.
        QTimer::singleShot(0, frame, [&, how] {
            if (how == QLatin1String("handler"))
                guard->closeWindow();
            else
                guard->close();
        });
    }
    Watchdog dog;
    QCOMPARE(exec(), 0);
    QVERIFY(!dog.fired);
    QVERIFY(isEnding());
    QVERIFY(openWindows().isEmpty());
    QCOMPARE(g_log.count(QStringLiteral("w_main:closequery")), 2);
    QCOMPARE(g_log.count(QStringLiteral("w_main:close")), 2);
    QCOMPARE(g_log.count(QStringLiteral("w_popup:close")), 1);
    QCOMPARE(g_log.count(QStringLiteral("w_dialog:close")), how == QLatin1String("modal") ? 1 : 0);
    // The frame's close event comes last, after the events of all the windows it takes along.
    QCOMPARE(g_log.last(), QStringLiteral("w_frame:close"));
    QCOMPARE(open(QStringLiteral("w_main")), -1);
}

void tst_application::windowThatStaysKeepsTheFrame()
{
    bool keep = true;
    // keep is held by reference, so changing it later changes the answer of a window that is
    // already open.
    g_setup[QStringLiteral("w_main")]
        = [&](ProbeWindow *w) { w->onCloseQuery = [&](ProbeWindow *) { return keep ? 1L : 0L; }; };
    Window *frame = nullptr;
    Window *main = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &main), 1);
    QCOMPARE(open(QStringLiteral("w_popup")), 1);
    // One refusal stops the whole close: the frame gives -1 and stays, its close event does not
    // run, and the application is not ending.
    QCOMPARE(frame->closeWindow(), -1);
    QVERIFY(!frame->isClosed());
    QVERIFY(!main->isClosed());
    QVERIFY(!isEnding());
    QVERIFY(!g_log.contains(QStringLiteral("w_frame:close")));
    keep = false;
    QCOMPARE(frame->closeWindow(), 1);
    QVERIFY(isEnding());
    QVERIFY(openWindows().isEmpty());
}

void tst_application::displayEnvironment()
{
    int w = 0, h = 0;
    QVERIFY(readDisplayEnvironment(&w, &h));
    QVERIFY(w > 0 && h > 0);
    // A reader that fails must make the check fail; nullptr then brings the built-in reader back,
    // as the last check shows.
    setDisplayReader([](int *, int *) { return false; });
    QVERIFY(!readDisplayEnvironment());
    setDisplayReader(nullptr);
    QVERIFY(readDisplayEnvironment());
}

// Qt's own buttons speak Chinese once its translation is loaded; a folder without it changes nothing.
void tst_application::qtTextsInChinese()
{
    // A new box for each reading, so that the text is the one the translations give at that
    // moment.
    auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    const QString before = cancelText();
    QTemporaryDir empty;
    // The folder without a translation is tried first: that it changes nothing could not be seen
    // once the Chinese text was in place.
    QVERIFY(!loadQtTranslations(empty.path()));
    QCOMPARE(cancelText(), before);
    QVERIFY2(loadQtTranslations(), "qtbase_zh_CN.qm is missing: scripts/install-deps installs it");
    QCOMPARE(cancelText(), QStringLiteral("取消"));
}

QTEST_MAIN(tst_application)
#include "tst_application.moc"

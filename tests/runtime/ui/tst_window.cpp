/*
 * Drives opening, closing, sheets, ownership and message parameters with ProbeWindow, which logs
 * its events and runs hooks a test sets. The factories registered in initTestCase() connect a new
 * window to g_log and apply the setup found in g_setup under its class name, so a test fills
 * g_setup before it opens the window. Calls return 1 on success and -1 on failure or refusal, and
 * hand the window out through a pointer. A window made with new is deleted some time after its
 * close, so tests call flushDeletes() before they check a QPointer. cleanup() closes what is left
 * and resets the shared state.
 */
#include "probewindow.h"

#include "runtime/ui/application.h"
#include "runtime/ui/units.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace rt;

namespace {

// One list for all probes, with entries such as "w_main:open", so the order of events across
// windows can be checked.
QStringList g_log;
// Keyed by the registered class name and run on each new window of that class until the entry is
// cleared.
QHash<QString, std::function<void(ProbeWindow *)>> g_setup;

void registerProbe(const QString &name, WindowKind kind)
{
    // Name and kind are copied because the factory stays registered long after this call returns.
    registerWindowClass(name, [name, kind]() -> Window * {
        auto *w = new ProbeWindow(name, kind);
        w->log = &g_log;
        // Runs before the window is handed back, so an onOpen hook is in place when the open event
        // comes. A name without a setup yields an empty function and is skipped.
        if (const auto setup = g_setup.value(name))
            setup(w);
        return w;
    });
}

ProbeWindow *probe(Window *w)
{
    // Gives null for null and for a window that is not a probe.
    return qobject_cast<ProbeWindow *>(w);
}

void flushDeletes()
{
    // processEvents() alone does not carry out deferred deletes, so they are sent explicitly
    // first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class tst_window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void openByClassName_data();
    void openByClassName();
    void openUnknownClass();
    void messageParameters();
    void modalOpenReturnsItsValue_data();
    void modalOpenReturnsItsValue();
    void refusedCloseKeepsValueBack();
    void closeQueryKeepsWindowOpen();
    void windowClosedByItsOwnOpen();
    void timersPerWindow();
    void sheetsOfAFrame();
    void sheetNeedsAFrame();
    void frameClosesItsSheets();
    void sheetRefusingKeepsFrameOpen();
    void sheetCloseBoxAsks();
    void childWindowsCloseWithTheirParent();
    void sheetsCascade();
    void windowsOpenedInFrontOfTheFrame();
    void bringForward_data();
    void bringForward();
    void designSizeInLayoutUnits();
    void windowNotMadeWithNew_data();
    void windowNotMadeWithNew();
    void madeWithNewIsTheOuterWindowOnly();
};

void tst_window::initTestCase()
{
    registerProbe(QStringLiteral("w_main"), WindowKind::Main);
    registerProbe(QStringLiteral("w_dialog"), WindowKind::Response);
    registerProbe(QStringLiteral("w_frame"), WindowKind::MdiFrame);
    // Registered as a main window on purpose: openSheet() is what turns it into a sheet.
    registerProbe(QStringLiteral("w_sheet"), WindowKind::Main);
    registerProbe(QStringLiteral("w_child"), WindowKind::Child);
}

void tst_window::cleanup()
{
    // Closing a frame closes its sheets and owned windows too. Their deletion is deferred, so
    // pointers further on in the list stay valid until flushDeletes().
    for (Window *w : openWindows())
        w->closeWindow();
    flushDeletes();
    // A window that still refuses to close fails the test here, so a test with a refusing hook
    // must lift it before it ends.
    QVERIFY(openWindows().isEmpty());
    resetApplication(); // a closed frame ends the run
    g_log.clear();
    g_setup.clear();
    clearOpenRequests();
}

void tst_window::openByClassName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as registered") << "w_main";
    // Class names are looked up without regard to case, while className() reports the registered
    // spelling.
    QTest::newRow("other case") << "W_Main";
}

void tst_window::openByClassName()
{
    QFETCH(QString, name);
    Window *opened = nullptr;
    QCOMPARE(open(name, nullptr, &opened), 1);
    QVERIFY(opened);
    QCOMPARE(opened->className(), QStringLiteral("w_main"));
    QVERIFY(opened->isVisible());
    QCOMPARE(openWindows(QStringLiteral("w_main")), QList<Window *> { opened });
    QCOMPARE(g_log, (QStringList { "w_main:create", "w_main:open" }));
    QCOMPARE(openRequests().size(), 1);
    QCOMPARE(openRequests().last().how, QStringLiteral("open"));
    QCOMPARE(openRequests().last().result, 1);
}

void tst_window::openUnknownClass()
{
    // A non-null dummy, which is not dereferenced: it shows that a failed open sets the pointer to
    // null and does not just leave it alone.
    Window *opened = reinterpret_cast<Window *>(0x1);
    QCOMPARE(open(QStringLiteral("w_nowhere"), nullptr, &opened), -1);
    QCOMPARE(opened, nullptr);
    QVERIFY(openWindows().isEmpty());
    QVERIFY(!hasWindowClass(QStringLiteral("w_nowhere")));
    // Failed opens are recorded as well, with their result.
    QCOMPARE(openRequests().size(), 1);
    QCOMPARE(openRequests().last().className, QStringLiteral("w_nowhere"));
    QCOMPARE(openRequests().last().result, -1);
}

void tst_window::messageParameters()
{
    // Just an address to compare; any QObject would do.
    QObject token;
    Window *w = nullptr;
    QCOMPARE(openWithParm(QStringLiteral("w_main"), QStringLiteral("参数"), nullptr, &w), 1);
    QCOMPARE(probe(w)->seenParm, QStringLiteral("参数"));
    QCOMPARE(openWithParm(QStringLiteral("w_main"), 2.5, nullptr, &w), 1);
    QCOMPARE(probe(w)->seenDouble, 2.5);
    // The double parameter replaces the string of the open before: a new open clears the kinds of
    // parameter it does not carry.
    QCOMPARE(probe(w)->seenParm, QString());
    QCOMPARE(openWithParm(QStringLiteral("w_main"), &token, nullptr, &w), 1);
    QCOMPARE(probe(w)->seenObject, &token);
    // A plain open hands nothing over: no stale parameter of an earlier open.
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &w), 1);
    QCOMPARE(probe(w)->seenObject, nullptr);
    QCOMPARE(probe(w)->seenParm, QString());
    QCOMPARE(probe(w)->seenDouble, 0.0);
    // Requests are kept in order, so index 2 is the third open, the one with the object.
    QCOMPARE(openRequests().at(2).objectParm, &token);
}

void tst_window::modalOpenReturnsItsValue_data()
{
    QTest::addColumn<int>("how"); // 0 plain close, 1 string, 2 double
    QTest::addColumn<QString>("string");
    QTest::addColumn<double>("number");
    QTest::newRow("string") << 1 << "确定" << 0.0;
    QTest::newRow("double") << 2 << "" << 12.5;
    QTest::newRow("plain close") << 0 << "" << 0.0;
}

void tst_window::modalOpenReturnsItsValue()
{
    QFETCH(int, how);
    QFETCH(QString, string);
    QFETCH(double, number);
    bool returnedAfterClose = false;
    // A response window's open does not return until the window closes, so the closing is arranged
    // beforehand: the setup sets onOpen, and onOpen queues a zero timer that fires while the open
    // is waiting.
    g_setup[QStringLiteral("w_dialog")] = [&](ProbeWindow *w) {
        w->onOpen = [&](ProbeWindow *self) {
            QTimer::singleShot(0, self, [&, self] {
                if (how == 1)
                    closeWithReturn(self, string);
                else if (how == 2)
                    closeWithReturn(self, number);
                else
                    self->closeWindow();
                // Still reached after the close, as the window is not deleted within the call.
                returnedAfterClose = true;
            });
        };
    };
    // Neither this value nor the "in" passed below may be left afterwards: a plain close has to
    // end with an empty string and 0.0.
    message().stringParm = QStringLiteral("stale");
    QCOMPARE(openWithParm(QStringLiteral("w_dialog"), QStringLiteral("in")), 1);
    // The open waited for the dialog: its close has run.
    QVERIFY(returnedAfterClose);
    QVERIFY(openWindows(QStringLiteral("w_dialog")).isEmpty());
    // The same message object carries the parameter in and the result out.
    QCOMPARE(message().stringParm, string);
    QCOMPARE(message().doubleParm, number);
}

void tst_window::refusedCloseKeepsValueBack()
{
    int asked = 0;
    g_setup[QStringLiteral("w_dialog")] = [&](ProbeWindow *w) {
        // From a close query 1 keeps the window open and 0 lets it go: the first request is
        // refused, the second allowed.
        w->onCloseQuery = [&](ProbeWindow *) { return ++asked == 1 ? 1L : 0L; };
        w->onOpen = [&](ProbeWindow *self) {
            QTimer::singleShot(0, self, [self] {
                QCOMPARE(closeWithReturn(self, QStringLiteral("first")), -1);
                QVERIFY(!self->isClosed());
                QCOMPARE(self->closeWindow(), 1);
            });
        };
    };
    QCOMPARE(open(QStringLiteral("w_dialog")), 1);
    QCOMPARE(asked, 2);
    // "first" came with the refused close, so the plain close that followed must not deliver it.
    QCOMPARE(message().stringParm, QString());
}

void tst_window::closeQueryKeepsWindowOpen()
{
    bool keep = true;
    // The hook reads keep by reference, so the test can change the answer while the window is
    // open.
    g_setup[QStringLiteral("w_main")]
        = [&](ProbeWindow *w) { w->onCloseQuery = [&](ProbeWindow *) { return keep ? 1L : 0L; }; };
    Window *w = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &w), 1);
    // Turns null once the window is really deleted, which tells a closed window from a destroyed
    // one.
    QPointer<Window> guard(w);
    QCOMPARE(w->closeWindow(), -1);
    QVERIFY(!w->close()); // the close box asks the same
    flushDeletes();
    QVERIFY(guard);
    QVERIFY(w->isVisible());
    QCOMPARE(g_log.count(QStringLiteral("w_main:close")), 0);
    keep = false;
    QVERIFY(w->close());
    flushDeletes();
    QVERIFY(!guard);
    // The first two entries are create and open. Three close requests make three queries, and the
    // one granted makes the single close.
    QCOMPARE(
        g_log.mid(2), (QStringList { "w_main:closequery", "w_main:closequery", "w_main:closequery", "w_main:close" }));
}

void tst_window::windowClosedByItsOwnOpen()
{
    // The window is already closed when its open event returns, so open() has no window to give:
    // it reports -1 and sets the pointer to null.
    g_setup[QStringLiteral("w_main")]
        = [](ProbeWindow *w) { w->onOpen = [](ProbeWindow *self) { self->closeWindow(); }; };
    Window *w = reinterpret_cast<Window *>(0x1);
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &w), -1);
    QCOMPARE(w, nullptr);
    QVERIFY(openWindows().isEmpty());
}

void tst_window::timersPerWindow()
{
    Window *fast = nullptr;
    Window *slow = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &fast), 1);
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &slow), 1);
    // Intervals are in seconds: five ticks of 20 ms take about 100 ms, well inside the slow
    // window's first 300 ms, so that one can have ticked once at most.
    fast->timerStart(0.02);
    slow->timerStart(0.3);
    QCOMPARE(slow->timerInterval(), 0.3);
    QTRY_VERIFY(probe(fast)->timerCount >= 5);
    QVERIFY(probe(slow)->timerCount <= 1);
    // An interval of 0 stops the timer.
    fast->timerStart(0);
    const int stopped = probe(fast)->timerCount;
    QTRY_VERIFY(probe(slow)->timerCount >= 1);
    // Three of the fast timer's former intervals: a timer still running would have raised the
    // count.
    QTest::qWait(60);
    QCOMPARE(probe(fast)->timerCount, stopped);
    // A closed window's timer stops with it.
    QPointer<Window> guard(slow);
    slow->closeWindow();
    flushDeletes();
    QVERIFY(!guard);
}

void tst_window::sheetsOfAFrame()
{
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QVERIFY(frame->clientArea());
    Window *back = nullptr;
    Window *work = nullptr;
    // A sheet sits inside a sub-window of the client area, so its place is read from
    // parentWidget().
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 0, Arrangement::Layered, &back), 1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QStringLiteral("工作页"), 5, Arrangement::Original, &work), 1);
    QCOMPARE(back->kind(), WindowKind::Sheet);
    QCOMPARE(back->parentWindow(), frame);
    // Layered: it fills the client area, also when the frame changes size.
    QCOMPARE(back->parentWidget()->geometry(), frame->clientArea()->viewport()->rect());
    // Kept to detect that the resize has reached the client area; the background's size is
    // compared only after that.
    const QSize before = frame->clientArea()->viewport()->size();
    frame->setResizable(true);
    frame->resize(frame->width() + 50, frame->height() + 30);
    QTRY_VERIFY(frame->clientArea()->viewport()->size() != before);
    QTRY_COMPARE(back->parentWidget()->geometry(), frame->clientArea()->viewport()->rect());
    QCOMPARE(probe(work)->seenParm, QStringLiteral("工作页"));
    QCOMPARE(work->menuPosition(), 5);
    // Sheets are listed in the order they were opened, and the last one opened is active.
    QCOMPARE(frame->sheets(), (QList<Window *> { back, work }));
    QCOMPARE(frame->activeSheet(), work);
    QCOMPARE(openRequests().last().how, QStringLiteral("opensheet"));
    QCOMPARE(openRequests().last().position, 5);
    // The list and the active sheet are right at once, without waiting for the deletion.
    work->closeWindow();
    QCOMPARE(frame->sheets(), QList<Window *> { back });
    QCOMPARE(frame->activeSheet(), back);
}

void tst_window::sheetNeedsAFrame()
{
    Window *plain = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &plain), 1);
    // A main window has no client area for sheets, so it is turned down like a null frame, and no
    // half-opened sheet may remain.
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), plain, QString(), 0, Arrangement::Layered), -1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), nullptr, QString(), 0, Arrangement::Layered), -1);
    QCOMPARE(openWindows(QStringLiteral("w_sheet")).size(), 0);
}

void tst_window::frameClosesItsSheets()
{
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 0, Arrangement::Layered), 1);
    // Drops the opening events, so that the log holds nothing but the closing.
    g_log.clear();
    QCOMPARE(frame->closeWindow(), 1);
    // The frame asks first, then each sheet closes with its own events.
    QCOMPARE(g_log, (QStringList { "w_frame:closequery", "w_sheet:closequery", "w_sheet:close", "w_frame:close" }));
    flushDeletes();
    QVERIFY(openWindows().isEmpty());
}

void tst_window::sheetRefusingKeepsFrameOpen()
{
    g_setup[QStringLiteral("w_sheet")] = [](ProbeWindow *w) { w->onCloseQuery = [](ProbeWindow *) { return 1L; }; };
    Window *frame = nullptr;
    Window *sheet = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 0, Arrangement::Cascaded, &sheet), 1);
    // One refusing sheet is enough to refuse the frame's close, and both windows must stay usable.
    QCOMPARE(frame->closeWindow(), -1);
    QVERIFY(!frame->isClosed());
    QVERIFY(!sheet->isClosed());
    QCOMPARE(frame->sheets(), QList<Window *> { sheet });
    g_setup.clear();
    // Let cleanup close them.
    probe(sheet)->onCloseQuery = nullptr;
}

void tst_window::sheetCloseBoxAsks()
{
    bool keep = true;
    g_setup[QStringLiteral("w_sheet")]
        = [&](ProbeWindow *w) { w->onCloseQuery = [&](ProbeWindow *) { return keep ? 1L : 0L; }; };
    Window *frame = nullptr;
    Window *sheet = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 0, Arrangement::Original, &sheet), 1);
    // The user closes the sub-window around the sheet, so the question has to be passed on to the
    // sheet inside it.
    QWidget *sub = sheet->parentWidget();
    QVERIFY(!sub->close()); // the sub-window's close box
    QVERIFY(!sheet->isClosed());
    keep = false;
    QVERIFY(sub->close());
    QVERIFY(sheet->isClosed());
    QVERIFY(frame->sheets().isEmpty());
    // Both the sub-window and the sheet go, but the close event comes once.
    QCOMPARE(g_log.count(QStringLiteral("w_sheet:close")), 1);
}

void tst_window::childWindowsCloseWithTheirParent()
{
    Window *parent = nullptr;
    Window *child = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &parent), 1);
    QCOMPARE(open(QStringLiteral("w_child"), parent, &child), 1);
    QCOMPARE(child->parentWindow(), parent);
    QPointer<Window> guard(child);
    QCOMPARE(parent->closeWindow(), 1);
    // Closed at once along with the parent; the deletion follows with flushDeletes().
    QVERIFY(child->isClosed());
    QVERIFY(g_log.contains(QStringLiteral("w_child:close")));
    flushDeletes();
    QVERIFY(!guard);
}

void tst_window::sheetsCascade()
{
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    frame->setResizable(true);
    frame->resize(600, 500);
    // Waits until there is room for several steps; a cramped client area would restart the
    // diagonal too early.
    QTRY_VERIFY(frame->clientArea()->viewport()->height() > 400);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 0, Arrangement::Layered), 1);
    auto place = [&] {
        Window *sheet = nullptr;
        // Leaves sheet null if the open fails.
        openSheet(QStringLiteral("w_sheet"), frame, QString(), 5, Arrangement::Cascaded, &sheet);
        return sheet;
    };
    // The background fills the client area and holds no step of the diagonal.
    QList<Window *> opened { place(), place(), place() };
    // The step is measured from the second sheet, not written down as a number; sheet n then has
    // to stand n steps from the corner both ways. With a step of 30 that is (0,0), (30,30),
    // (60,60).
    const int step = opened[1]->parentWidget()->x();
    QVERIFY(step > 0);
    for (int n = 0; n < 3; ++n)
        QCOMPARE(opened[n]->parentWidget()->pos(), QPoint(n * step, n * step));
    QCOMPARE(frame->activeSheet(), opened[2]);
    // A closed sheet leaves its step free for the next one.
    opened[1]->closeWindow();
    QCOMPARE(place()->parentWidget()->pos(), QPoint(step, step));
    // Past the client area's edge the diagonal starts again at the corner.
    const int target = opened[0]->parentWidget()->width() + 2 * step + step / 2;
    // The frame is wider than its client area, so it is changed by the difference the client area
    // needs.
    frame->resize(frame->width() - (frame->clientArea()->viewport()->width() - target), frame->height());
    QTRY_COMPARE(frame->clientArea()->viewport()->width(), target);
    QCOMPARE(place()->parentWidget()->pos(), QPoint(0, 0));
}

void tst_window::windowsOpenedInFrontOfTheFrame()
{
    // Opened before there is a frame, so it has no owner and keeps the plain window type.
    Window *before = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &before), 1);
    QCOMPARE(before->owner(), nullptr);
    QCOMPARE(before->windowType(), Qt::Window);
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QCOMPARE(frame->owner(), nullptr);
    // Opened with or without a parent, each window belongs to the frame or to its parent: a window manager
    // keeps it above them (Qt marks an owned window transient for its owner).
    Window *main = nullptr;
    Window *dialog = nullptr;
    Window *child = nullptr;
    Window *sheet = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &main), 1);
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 5, Arrangement::Cascaded, &sheet), 1);
    QCOMPARE(open(QStringLiteral("w_child"), main, &child), 1);
    // Here the frame is the object parameter and the parent is null, so the owner found below
    // comes from the open frame and not from the call.
    QCOMPARE(openWithParm(QStringLiteral("w_main"), frame, nullptr), 1);
    // The list follows the order of opening, so the last entry is the window just opened.
    Window *withParm = openWindows(QStringLiteral("w_main")).last();
    // open() blocks for the dialog, so its owner is checked from a timer while it is up. The timer
    // also closes it, or the open would not return.
    QTimer::singleShot(0, this, [&] {
        dialog = openWindows(QStringLiteral("w_dialog")).value(0);
        QVERIFY(dialog);
        QCOMPARE(dialog->owner(), frame);
        QCOMPARE(dialog->parentWidget(), frame);
        dialog->closeWindow();
    });
    QCOMPARE(open(QStringLiteral("w_dialog")), 1);
    // Shows that the timer really ran and found the dialog.
    QVERIFY(dialog);
    for (Window *w : { main, withParm }) {
        QCOMPARE(w->owner(), frame);
        QCOMPARE(w->parentWidget(), frame);
        QVERIFY(w->isWindow() && w->isVisible());
        QCOMPARE(w->windowType(), Qt::Dialog);
        QVERIFY(w->windowHandle()->transientParent() == frame->windowHandle());
    }
    QCOMPARE(child->owner(), main);
    // A sheet lives inside the frame's client area and needs no owner to stay above it.
    QCOMPARE(sheet->owner(), nullptr);
    // The frame's close takes them all.
    QCOMPARE(frame->closeWindow(), 1);
    // The child goes by way of main, which the frame owns. The window opened before the frame is
    // not among them and is left to cleanup().
    for (Window *w : { main, withParm, child, sheet })
        QVERIFY(w->isClosed());
}

void tst_window::bringForward_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("none open") << "none";
    QTest::newRow("sheet") << "sheet";
    QTest::newRow("minimized sheet") << "minimized sheet";
    QTest::newRow("window") << "window";
}

void tst_window::bringForward()
{
    QFETCH(QString, which);
    Window *frame = nullptr;
    QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
    QApplication::setActiveWindow(frame);
    if (which == QLatin1String("none")) {
        // The rt:: is needed because the test method of the same name hides the function.
        QCOMPARE(rt::bringForward(QStringLiteral("w_sheet")), nullptr);
        QCOMPARE(rt::bringForward(QStringLiteral("w_unknown")), nullptr);
        QCOMPARE(rt::bringForward(QString()), nullptr); // names no class, not every window
        return;
    }
    if (which == QLatin1String("window")) {
        Window *w = nullptr;
        QCOMPARE(open(QStringLiteral("w_main"), nullptr, &w), 1);
        // The new window may have become active by opening; with the frame in front again, the
        // change made by bringForward() can be seen.
        QApplication::setActiveWindow(frame);
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        // Finds the class in any case and returns the window already open, so the count below
        // stays at 1.
        QCOMPARE(rt::bringForward(QStringLiteral("W_MAIN")), w);
        QTRY_COMPARE(QApplication::activeWindow(), w);
        QCOMPARE(openWindows(QStringLiteral("w_main")).size(), 1);
        return;
    }
    Window *first = nullptr;
    Window *second = nullptr;
    QCOMPARE(openSheet(QStringLiteral("w_sheet"), frame, QString(), 5, Arrangement::Cascaded, &first), 1);
    // Opened last, so it covers the first sheet; its other class leaves just one match for
    // w_sheet.
    QCOMPARE(openSheet(QStringLiteral("w_main"), frame, QString(), 5, Arrangement::Cascaded, &second), 1);
    auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    if (which == QLatin1String("minimized sheet")) {
        sub->showMinimized();
        // Makes sure the second sheet is the active one after the first is minimized, as the check
        // below expects in both cases.
        frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
    }
    QCOMPARE(frame->activeSheet(), second);
    clearOpenRequests();
    QCOMPARE(rt::bringForward(QStringLiteral("w_sheet")), first);
    QCOMPARE(frame->activeSheet(), first);
    QVERIFY(!sub->isMinimized());
    // In stacking order the last sub-window is the topmost.
    QCOMPARE(frame->clientArea()->subWindowList(QMdiArea::StackingOrder).last(), sub);
    // Nothing is opened for it.
    QVERIFY(openRequests().isEmpty());
    QCOMPARE(frame->sheets().size(), 2);
}

void tst_window::designSizeInLayoutUnits()
{
    Window *w = nullptr;
    QCOMPARE(open(QStringLiteral("w_main"), nullptr, &w), 1);
    // Sizes are given in layout units with different scales across and down: at 96 DPI, 2533 by
    // 1408 units become 554 by 352 pixels.
    w->setDesignSize(2533, 1408);
    QCOMPARE(w->size(), QSize(units::toPixelsX(2533), units::toPixelsY(1408)));
    QCOMPARE(w->widthUnits(), units::toUnitsX(w->width()));
    w->move(320, 400);
    QCOMPARE(w->pos(), QPoint(units::toPixelsX(320), units::toPixelsY(400)));
    QCOMPARE(w->xUnits(), units::toUnitsX(units::toPixelsX(320)));
    // Down the screen four units make one pixel at 96 DPI, so 400 units are 100 pixels and come
    // back exactly. Across, the expected value goes through the same rounding instead.
    QCOMPARE(w->yUnits(), 400);
}

void tst_window::windowNotMadeWithNew_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("closed by its owner") << "close";
    QTest::newRow("close box") << "close box";
    QTest::newRow("opened by name, then closed") << "open";
    QTest::newRow("opened by name, the run ends") << "end";
    QTest::newRow("sheet of a frame") << "sheet";
    QTest::newRow("child of a window made with new") << "child";
}

// A window on the stack is hidden by its close, never deleted by it: its owner's scope ends it once.
void tst_window::windowNotMadeWithNew()
{
    QFETCH(QString, how);
    ProbeWindow local(QStringLiteral("w_local"));
    local.log = &g_log;
    QVERIFY(!local.isMadeWithNew());
    // The factory returns the existing object, so opening the class by name opens this very
    // window.
    registerWindowClass(QStringLiteral("w_local"), [&local]() -> Window * { return &local; });
    Window *frame = nullptr;
    if (how == QLatin1String("close")) {
        local.show();
        QCOMPARE(local.closeWindow(), 1);
    } else if (how == QLatin1String("close box")) {
        local.show();
        QVERIFY(local.close());
    } else if (how == QLatin1String("open")) {
        QCOMPARE(open(QStringLiteral("w_local")), 1);
        QCOMPARE(local.closeWindow(), 1);
    } else if (how == QLatin1String("end")) {
        QCOMPARE(open(QStringLiteral("w_local")), 1);
        // Ends the run without a close event, which is why the log count below is 0 for this case.
        endApplication();
    } else if (how == QLatin1String("sheet")) {
        QCOMPARE(open(QStringLiteral("w_frame"), nullptr, &frame), 1);
        QCOMPARE(openSheet(QStringLiteral("w_local"), frame, QString(), 0, Arrangement::Original), 1);
        QCOMPARE(local.closeWindow(), 1);
        QVERIFY(frame->sheets().isEmpty());
    } else {
        // Set before opening, as the constructor was given no kind.
        local.setKind(WindowKind::Child);
        QCOMPARE(open(QStringLiteral("w_main"), nullptr, &frame), 1);
        QCOMPARE(open(QStringLiteral("w_local"), frame, nullptr), 1);
        QCOMPARE(local.parentWidget(), frame);
        QPointer<Window> guard(frame);
        QCOMPARE(frame->closeWindow(), 1);
        // A QObject deletes its children with it, so the local window must have left its parent by
        // now; otherwise the parent's deletion would destroy an object on the stack.
        flushDeletes();
        QVERIFY(!guard); // the parent made with new is gone, its child on the stack is not
    }
    // A deletion wrongly queued for the local window would be carried out here, while it is still
    // in scope.
    flushDeletes();
    QVERIFY(local.isClosed());
    QVERIFY(!local.isVisible());
    QCOMPARE(g_log.count(QStringLiteral("w_local:close")), how == QLatin1String("end") ? 0 : 1);
    QVERIFY(!openWindows().contains(&local));
    // Clears the ended run left by the "end" case.
    resetApplication();
}

void tst_window::madeWithNewIsTheOuterWindowOnly()
{
    struct Outer : ProbeWindow
    {
        Outer()
            : ProbeWindow(QStringLiteral("w_outer"))
        {
        }
        // Lies within the memory of Outer: it is not made with new itself, even though its address
        // is on the heap, and must not be deleted alone.
        ProbeWindow inner { QStringLiteral("w_inner") };
    };
    auto *outer = new Outer;
    QVERIFY(outer->isMadeWithNew());
    QVERIFY(!outer->inner.isMadeWithNew());
    outer->inner.show();
    QCOMPARE(outer->inner.closeWindow(), 1);
    // The inner window must survive this: it is closed, but it lives as long as the outer one.
    flushDeletes();
    QVERIFY(outer->inner.isClosed());
    QPointer<Window> guard(outer);
    // Deletes the outer window, and the inner one with it as a member.
    QCOMPARE(outer->closeWindow(), 1);
    flushDeletes();
    QVERIFY(!guard);
}

QTEST_MAIN(tst_window)
#include "tst_window.moc"

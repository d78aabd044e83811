#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>

class QObject;
class QProcess;

// A throwaway X display for a test that must see windows as a user does: Xvfb on a free display number, and
// openbox managing it with a configuration of its own, apart from the machine's.
namespace wmdisplay {

class Display
{
public:
    // Without a manager the display is a bare X server: nobody decorates, places or maximizes the windows.
    explicit Display(bool withManager = true);
    ~Display();
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // Starts Xvfb, then openbox, and returns once openbox manages the screen (it owns WM_S0 and
    // _NET_SUPPORTING_WM_CHECK names its window). False, with the reason in error(), when either cannot start.
    bool start(const QSize &screen = QSize(1280, 1024));
    // Ends openbox and the X server; also when start() failed half-way. Called by the destructor.
    void stop();

    QByteArray name() const { return m_name; } // ":12"
    bool hasManager() const { return m_withManager; }
    QString error() const { return m_error; }

private:
    bool waitForManager();

    bool m_withManager;
    QByteArray m_name;
    QString m_error;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
};

// The display the running test started, or null.
Display *current();

// Starts the display QORVI_TEST_WM asks for ("none": a bare X server; anything else: openbox), points Qt at it
// (QT_QPA_PLATFORM=xcb, DISPLAY), then runs the test object as QTEST_MAIN does.
int exec(int argc, char **argv, const std::function<QObject *()> &makeTest);

// What the X server knows of a top-level window (read through the application's own connection).
// The names of the atoms in its _NET_WM_STATE.
QList<QByteArray> netWmState(const QWindow *window);
// The window with its decoration, in screen coordinates, as the manager placed it (_NET_FRAME_EXTENTS
// around the client's own place); the client's place alone without a manager.
QRect frameOnScreen(const QWindow *window);
// The X window WM_TRANSIENT_FOR names, 0 when none.
quint32 transientFor(const QWindow *window);
// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING of the root window).
QList<quint32> stacking();
// True when `upper` is stacked above `lower`, both managed.
bool isAbove(const QWindow *upper, const QWindow *lower);
// Whether `upper` comes to stand above `lower` within `ms` and stays there: the manager restacks a window's
// group in several steps, so one look may catch the order half changed.
bool settlesAbove(const QWindow *upper, const QWindow *lower, int ms = 5000);

} // namespace wmdisplay

// The main of a test that runs on a display of its own: QTEST_MAIN's, after the display has started.
#define WMDISPLAY_TEST_MAIN(TestObject)                                                                                \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return wmdisplay::exec(argc, argv, [] { return new TestObject; });                                             \
    }

#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>

class QFrame;
class QTimer;
class QMdiArea;
class QMdiSubWindow;
class QEventLoop;

namespace rt {

enum class WindowKind
{
    Main,
    Child,
    Popup,
    Response,
    MdiFrame,
    Sheet
};

// How a sheet is placed in the frame's client area when it opens. Cascaded: at the first step of the
// diagonal from the client area's corner (one title bar's height per step) that no open sheet holds,
// starting again at the corner when the sheet would reach past the client area.
enum class Arrangement
{
    Original,
    Cascaded,
    Layered
};

// Every window of the system. Controls sit on canvas() at layout-unit positions; an MDI frame also
// has a menu bar, toolbars and its client area. Events are virtual members named as the system names them.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    explicit Window(const QString &className, QWidget *parent = nullptr);
    ~Window() override;

    // A window made with new is the runtime's once it has closed: the close destroys it, as the system's
    // Close does. A window that lives elsewhere (on the stack, as a member, as a static) is only hidden and
    // leaves its parent widget; its owner destroys it.
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept { }
    bool isMadeWithNew() const { return m_madeWithNew; }

    QString className() const { return m_className; }

    // Design-time settings.
    void setKind(WindowKind kind);
    WindowKind kind() const { return m_kind; }
    void setTitle(const QString &title);
    QString title() const;
    void setDesignSize(int widthUnits, int heightUnits); // fixed size in layout units
    int designWidth() const { return m_designWidth; }
    int designHeight() const { return m_designHeight; }
    void setResizable(bool on);
    bool isResizable() const { return m_resizable; }
    void setTitleBar(bool on); // false: no caption, no close box
    void setControlMenu(bool on);
    void setMinMaxBoxes(bool minimize, bool maximize);
    void setCentered(bool on);
    void setOpenMaximized(bool on);
    void setBackgroundColor(const QColor &c);
    // A sunken edge inside the window's frame, around the controls (not for MDI frames).
    void setClientEdge(bool on);
    bool hasClientEdge() const { return m_clientEdge != nullptr; }

    QWidget *canvas() const { return m_canvas; }
    QMdiArea *clientArea() const { return m_clientArea; } // MDI frames only; nullptr otherwise

    // The window this one was opened in: a sheet's frame, a child's or response window's parent.
    Window *parentWindow() const { return m_parentWindow; }
    // A sheet's place in the frame's window list (as opened), 0 for every other window.
    int menuPosition() const { return m_menuPosition; }
    // The window this one stays in front of: the window it was opened in, or the application's frame for a
    // window opened while the frame is open; nullptr for the frame, its sheets and windows opened before it.
    Window *owner() const { return m_owner; }

    // Brings the window to the front and gives it the focus: a sheet within its frame, any other window
    // on the screen (restored when it is minimized).
    void bringToFront();

    // Position and size in layout units (the system's Move and Resize).
    void move(int xUnits, int yUnits);
    void resizeUnits(int widthUnits, int heightUnits);
    int xUnits() const;
    int yUnits() const;
    int widthUnits() const;
    int heightUnits() const;

    // Per-window timer: the timer event every `seconds`; 0 stops it.
    void timerStart(double seconds);
    double timerInterval() const;

    // Events. The default results are the runtime's: 0 for each.
    virtual void create() { } // make the controls; runs before open
    virtual long open() { return 0; }
    virtual long closequery() { return 0; } // 1 keeps the window open
    virtual void onclose() { } // the close event
    virtual void timer() { }
    // Key-down of the window, with the Windows virtual-key code. Keys pressed in the window's
    // controls arrive here first; a handler that synthesises keystrokes (keybd_event) consumes the key,
    // and so does a handler that returns a result other than 0.
    virtual long ue_keydown(int key, unsigned long keyflags) { return 0; }

    // Closes the window as the system's Close does: closequery first (1 keeps it open), then the
    // close event. An MDI frame is the application's frame: after its own close query every other
    // window of the application closes (its sheets first), one that stays open keeps the frame open,
    // and once the frame has closed the application ends. Returns 1 when the window closed, -1 when it stays.
    int closeWindow();
    // Closes every other open window of the application, newest first, each through its own close query
    // and close event; false when one of them stays open. What the frame's close does before its own.
    bool closeOtherWindows();
    bool isClosing() const { return m_closing; }
    bool isClosed() const { return m_closed; }

    // The sheet of an MDI frame on top of its client area, or nullptr.
    Window *activeSheet() const;
    QList<Window *> sheets() const;

    // Runs the window's own modal loop until it closes (response windows).
    void execModal();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class WindowManager;
    void applyFlags();
    void applySize();
    void setOwner(Window *owner);
    void finishClose();
    QWidget *frameWidget() const; // the widget that moves: the sub-window of a sheet, else this

    QString m_className;
    bool m_madeWithNew = false;
    WindowKind m_kind = WindowKind::Main;
    QWidget *m_canvas = nullptr;
    QFrame *m_clientEdge = nullptr;
    QMdiArea *m_clientArea = nullptr;
    QMdiSubWindow *m_subWindow = nullptr;
    QPointer<Window> m_parentWindow;
    QPointer<Window> m_owner;
    QTimer *m_timer = nullptr;
    QEventLoop *m_loop = nullptr;
    int m_menuPosition = 0;
    int m_designWidth = 0;
    int m_designHeight = 0;
    bool m_resizable = false;
    bool m_titleBar = true;
    bool m_controlMenu = true;
    bool m_minBox = true;
    bool m_maxBox = true;
    bool m_closing = false;
    bool m_closed = false;
    bool m_centered = false;
    bool m_maximized = false;
    bool m_placed = false;
    bool m_layered = false;
    bool m_hasReturn = false;
    QString m_returnString;
    double m_returnDouble = 0;
    QPointer<QObject> m_returnObject;
};

// The message object: the parameter a window is opened with, the result a dialog closes with,
// and the word and long parameters of the current event.
struct Message
{
    QString stringParm;
    QPointer<QObject> powerObjectParm;
    double doubleParm = 0;
    qulonglong wordParm = 0;
    qlonglong longParm = 0;
};
Message &message();

using WindowFactory = std::function<Window *()>;
void registerWindowClass(const QString &className, WindowFactory factory);
bool hasWindowClass(const QString &className);

// One record per open request, whether or not a class was found: tests read what was asked for.
struct OpenRequest
{
    QString className;
    QString how; // "open", "openwithparm", "opensheet", "opensheetwithparm"
    QString stringParm;
    QObject *objectParm = nullptr;
    Window *parent = nullptr;
    int position = 0;
    Arrangement arrangement = Arrangement::Original;
    int result = 0;
};
const QList<OpenRequest> &openRequests();
void clearOpenRequests();

// Open by class name. Each open sets the message object's parameters (a plain open clears them) before
// the window's open event. A response window is modal: the open returns when it closes, its
// closeWithReturn value then in message(). 1 on success; -1 when no class is registered under the
// name, the application is ending, a sheet has no MDI frame, or the window closed itself in its open
// event (it is then destroyed and `opened` is nullptr).
int open(const QString &className, Window *parent = nullptr, Window **opened = nullptr);
int openWithParm(const QString &className, const QString &parm, Window *parent = nullptr, Window **opened = nullptr);
int openWithParm(const QString &className, double parm, Window *parent = nullptr, Window **opened = nullptr);
int openWithParm(const QString &className, QObject *parm, Window *parent = nullptr, Window **opened = nullptr);
int openSheet(const QString &className, Window *frame, const QString &parm, int position, Arrangement arrangement,
    Window **opened = nullptr);
int openSheetWithParm(const QString &className, QObject *parm, Window *frame, int position, Arrangement arrangement,
    Window **opened = nullptr);

// Closes a window as closeWindow does; once it has closed, `value` is what message() holds
// (stringParm, doubleParm or powerObjectParm) when the open of a response window returns.
// 1 when the window closed, -1 when it stays open or is not there.
int closeWithReturn(Window *window, const QString &value);
int closeWithReturn(Window *window, double value);
int closeWithReturn(Window *window, QObject *value);

// The open windows of a class, oldest first; every open window when the name is empty.
QList<Window *> openWindows(const QString &className = {});

// A command whose window is already open brings that window forward instead of opening a second one:
// the newest open window of the class, brought to the front, or nullptr when none is open.
Window *bringForward(const QString &className);

} // namespace rt

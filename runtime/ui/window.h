#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;
class QMdiArea;

namespace rt {

enum class WindowKind { Main, Child, Popup, Response, MdiFrame, Sheet };

// How a sheet is placed in the frame's client area when it opens.
enum class Arrangement { Original, Cascaded, Layered };

// Every window of the system. Controls sit on canvas() at layout-unit positions; an MDI frame also
// has a menu bar, toolbars and its client area. Events are virtual members named as the system names them.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    explicit Window(const QString &className, QWidget *parent = nullptr);
    ~Window() override;

    QString className() const { return m_className; }

    // Design-time settings.
    void setKind(WindowKind kind);
    WindowKind kind() const { return m_kind; }
    void setTitle(const QString &title);
    QString title() const;
    void setDesignSize(int widthUnits, int heightUnits);  // fixed size in layout units
    void setResizable(bool on);
    void setTitleBar(bool on);                           // false: no caption, no close box
    void setControlMenu(bool on);
    void setMinMaxBoxes(bool minimize, bool maximize);
    void setCentered(bool on);
    void setOpenMaximized(bool on);
    void setBackgroundColor(const QColor &c);

    QWidget *canvas() const { return m_canvas; }
    QMdiArea *clientArea() const { return m_clientArea; }  // MDI frames only; nullptr otherwise

    // Position and size in layout units (the system's Move and Resize).
    void move(int xUnits, int yUnits);
    int xUnits() const;
    int yUnits() const;
    int widthUnits() const;
    int heightUnits() const;

    // Per-window timer: the timer event every `seconds`; 0 stops it.
    void timerStart(double seconds);

    // Events. The default results are the runtime's: 0 for each.
    virtual void create() { }            // make the controls; runs before open
    virtual long open() { return 0; }
    virtual long closequery() { return 0; } // 1 keeps the window open
    virtual void onclose() { }           // the close event
    virtual void timer() { }
    // Key-down of the window, with the Windows virtual-key code. Keys pressed in the window's
    // controls arrive here first; a handler that synthesises keystrokes (keybd_event) consumes the key.
    virtual long ue_keydown(int key, unsigned long keyflags) { return 0; }

    // Closes the window as the system's Close does: closequery first (1 keeps it open), then the
    // close event. Returns 1 when the window closed, -1 when it stays.
    int closeWindow();
    bool isClosing() const { return m_closing; }

    // The sheet of an MDI frame on top of its client area, or nullptr.
    Window *activeSheet() const;
    QList<Window *> sheets() const;

    // Runs the window's own modal loop until it closes (response windows).
    void execModal();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class WindowManager;
    QString m_className;
    WindowKind m_kind = WindowKind::Main;
    QWidget *m_canvas = nullptr;
    QMdiArea *m_clientArea = nullptr;
    QTimer *m_timer = nullptr;
    bool m_closing = false;
    bool m_closed = false;
    bool m_centered = false;
    bool m_maximized = false;
    bool m_placed = false;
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
    QString how;          // "open", "openwithparm", "opensheet", "opensheetwithparm"
    QString stringParm;
    QObject *objectParm = nullptr;
    Window *parent = nullptr;
    int position = 0;
    Arrangement arrangement = Arrangement::Original;
    int result = 0;
};
const QList<OpenRequest> &openRequests();
void clearOpenRequests();

// Open by class name. Response windows return when they close. 1 on success, -1 when no class
// is registered under the name or the open event refused (the window is then destroyed).
int open(const QString &className, Window *parent = nullptr, Window **opened = nullptr);
int openWithParm(const QString &className, const QString &parm, Window *parent = nullptr, Window **opened = nullptr);
int openWithParm(const QString &className, QObject *parm, Window *parent = nullptr, Window **opened = nullptr);
int openSheet(const QString &className, Window *frame, const QString &parm, int position, Arrangement arrangement,
              Window **opened = nullptr);
int openSheetWithParm(const QString &className, QObject *parm, Window *frame, int position,
                      Arrangement arrangement, Window **opened = nullptr);

// Closes a response window and hands `value` back through message().stringParm.
int closeWithReturn(Window *window, const QString &value);

// The open windows of a class, oldest first.
QList<Window *> openWindows(const QString &className = {});

} // namespace rt

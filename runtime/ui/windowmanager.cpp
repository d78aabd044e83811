/*
 * Opens windows by class name, keeps the list of open ones and routes key presses to them. The
 * free functions build an OpenRequest and a small function that fills the message object, and pass
 * both to openWindow, which creates, owns, lists, opens and shows the window in that order. A
 * Response window then blocks in its own loop, and its return value goes into the same message
 * object. Keys arrive through an application-wide event filter and reach the window's handler
 * before the control that has the focus.
 */
#include "runtime/ui/windowmanager.h"

#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace rt {

namespace {

QString classKey(const QString &className)
{
    return className.trimmed().toLower(); // class names are not case-sensitive
}

Window *windowOf(QObject *o)
{
    for (; o; o = o->parent()) {
        if (auto *w = qobject_cast<Window *>(o))
            return w;
    }
    return nullptr;
}

bool ownsKeys(QWidget *w, const Window *window)
{
    for (; w && w != window; w = w->parentWidget()) {
        if (hasOwnKeyHandling(w))
            return true;
    }
    return false;
}

unsigned long keyFlags(Qt::KeyboardModifiers m)
{
    // Shift gives 1, Ctrl 2, both together 3; other modifiers are dropped.
    unsigned long flags = 0;
    if (m & Qt::ShiftModifier)
        flags |= 1;
    if (m & Qt::ControlModifier)
        flags |= 2;
    return flags;
}

CommandButton *findButton(Window *window, bool isDefault)
{
    const QList<CommandButton *> buttons = window->canvas()->findChildren<CommandButton *>();
    for (CommandButton *b : buttons) {
        if ((isDefault ? b->isDefaultButton() : b->isCancelButton()) && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

} // namespace

WindowManager &WindowManager::instance()
{
    // Never deleted, so a static window destroyed at process exit can still call removed().
    static WindowManager *manager = new WindowManager; // lives as long as the process
    return *manager;
}

WindowManager::WindowManager() = default;

void WindowManager::registerClass(const QString &className, WindowFactory factory)
{
    m_classes.insert(classKey(className), std::move(factory));
}

bool WindowManager::hasClass(const QString &className) const
{
    return m_classes.contains(classKey(className));
}

void WindowManager::added(Window *w)
{
    // Appending keeps the list oldest first; endAll, closeOtherWindows and bringForward reverse it
    // and depend on that order.
    m_open.append(w);
}

void WindowManager::removed(Window *w)
{
    // Runs from finishClose and again from the window's destructor; the second pass finds nothing
    // left to take out. Entries of destroyed windows are swept out on the way.
    m_open.removeIf([w](const QPointer<Window> &p) { return p.isNull() || p.data() == w; });
}

// Returns a snapshot, so callers may close windows while walking it. Its pointers are plain ones:
// a caller whose handlers may destroy windows has to guard them.
QList<Window *> WindowManager::windows(const QString &className) const
{
    QList<Window *> out;
    const QString key = classKey(className);
    for (const QPointer<Window> &p : m_open) {
        if (p && !p->isClosed() && (key.isEmpty() || classKey(p->className()) == key))
            out << p.data();
    }
    return out;
}

void WindowManager::installKeyFilter()
{
    if (m_filterInstalled || !QCoreApplication::instance())
        return;
    qApp->installEventFilter(this);
    m_filterInstalled = true;
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        gui->setQuitOnLastWindowClosed(false); // the runtime decides when the run ends
}

int WindowManager::openWindow(OpenRequest request, const std::function<void()> &setParms, Window **opened)
{
    if (opened)
        *opened = nullptr;
    // Recorded before the checks, so that refused requests appear too. The record is addressed by
    // index, since handlers may open further windows and a growing list may move its elements.
    requests.append(request);
    const qsizetype index = requests.size() - 1;
    auto fail = [&] {
        requests[index].result = -1;
        return -1;
    };
    const bool asSheet = request.how.startsWith(QLatin1String("opensheet"));
    if (ending)
        return fail();
    const auto factory = m_classes.constFind(classKey(request.className));
    if (factory == m_classes.constEnd())
        return fail();
    Window *frame = request.parent;
    if (asSheet && (!frame || frame->isClosed() || frame->kind() != WindowKind::MdiFrame || !frame->clientArea()))
        return fail();
    Window *w = (*factory)();
    if (!w)
        return fail();
    installKeyFilter();
    QPointer<Window> guard(w);
    w->m_parentWindow = request.parent;
    if (asSheet) {
        w->setKind(WindowKind::Sheet);
        w->m_menuPosition = request.position;
    }
    w->create();
    if (asSheet) {
        QMdiSubWindow *sub = frame->clientArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        w->m_subWindow = sub;
    } else if (Window *owner = ownerFor(w, request)) {
        // Comes after create(), which may have set the kind that ownerFor looks at.
        w->setOwner(owner);
    }
    if (w->kind() == WindowKind::Response)
        w->setWindowModality(Qt::ApplicationModal);
    // Listed before its open event, so the handler already finds the window among the open ones.
    added(w);

    // Left until now because create() may have opened other windows and overwritten the shared
    // message.
    setParms();
    w->open();
    if (!guard || w->isClosed()) {
        // Closed by its own open event: nothing to show.
        return fail();
    }
    showOpened(w, request);
    requests[index].result = 1;
    // Handed out before the modal loop, so that code running during it can use the pointer; it is
    // reset below once the window has closed.
    if (opened)
        *opened = w;
    if (w->kind() == WindowKind::Response) {
        w->execModal();
        // Wiped first: a dialog closed without a return value must not leave its opening
        // parameters behind as a result.
        Message &m = message();
        m.stringParm.clear();
        m.doubleParm = 0;
        m.powerObjectParm = nullptr;
        if (guard && guard->m_hasReturn) {
            m.stringParm = guard->m_returnString;
            m.doubleParm = guard->m_returnDouble;
            m.powerObjectParm = guard->m_returnObject;
        }
        if (opened && (!guard || guard->isClosed()))
            *opened = nullptr;
    }
    return 1;
}

// A Main window ignores the parent it was opened with and goes by the application's frame. A frame
// that is already closing is not chosen.
Window *WindowManager::ownerFor(const Window *w, const OpenRequest &request) const
{
    if (w->kind() == WindowKind::MdiFrame)
        return nullptr;
    if (request.parent && w->kind() != WindowKind::Main)
        return request.parent;
    // Every other window opened while the application's frame is open belongs to the frame: it stays in
    // front of the frame whatever the user or a message box activates.
    for (Window *frame : windows({})) {
        if (frame != w && frame->kind() == WindowKind::MdiFrame && !frame->isClosing())
            return frame;
    }
    return nullptr;
}

// With a step of 30 and sheets at 0,0 and 30,30, a new one goes to 60,60. If the area is 400 wide
// and the sheet 360, that step would reach 420, so the sheet returns to the corner. The corner
// itself is not tested for fit, so an oversized sheet still gets a place.
QPoint WindowManager::cascadePlace(const Window *w) const
{
    const QMdiSubWindow *sub = w->m_subWindow;
    const QWidget *area = w->m_parentWindow->clientArea()->viewport();
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    QList<QPoint> taken;
    for (const Window *sheet : w->m_parentWindow->sheets()) {
        if (sheet != w && !sheet->m_layered && sheet->m_subWindow)
            taken << sheet->m_subWindow->pos();
    }
    for (int n = 0;; ++n) {
        const QPoint at(n * step, n * step);
        if (n > 0 && (at.x() + sub->width() > area->width() || at.y() + sub->height() > area->height()))
            return { 0, 0 }; // every step that fits is held: start again at the corner
        if (!taken.contains(at))
            return at;
    }
}

void WindowManager::showOpened(Window *w, const OpenRequest &request)
{
    if (QMdiSubWindow *sub = w->m_subWindow) {
        switch (request.arrangement) {
        case Arrangement::Layered:
            // Fills the client area without a frame of its own, and keeps filling it (the frame's filter).
            w->m_layered = true;
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
            sub->setGeometry(w->m_parentWindow->clientArea()->viewport()->rect());
            sub->show();
            break;
        case Arrangement::Cascaded:
            // Comes before cascadePlace, which needs the final size to tell which steps fit.
            sub->adjustSize();
            sub->move(cascadePlace(w));
            sub->show();
            break;
        case Arrangement::Original:
            if (!w->m_placed)
                sub->move(0, 0);
            sub->show();
            break;
        }
        w->show();
        w->m_parentWindow->clientArea()->setActiveSubWindow(sub);
        return;
    }
    if (w->m_maximized) {
        w->showMaximized();
        // Nobody maximizes on a bare X server: the window fills the screen itself. Under a window manager
        // that would undo the maximizing the manager does a moment later, with the title off the screen.
        if (!hasWindowManager()) {
            if (const QScreen *screen = w->screen())
                w->setGeometry(screen->availableGeometry());
        }
    } else {
        w->show();
    }
    w->activateWindow();
}

void WindowManager::endAll()
{
    // Newest first, so that a modal window goes before the window that opened it.
    QList<Window *> open = windows({});
    std::reverse(open.begin(), open.end());
    // finishClose skips the close query and the close event, so no handler can hold up the end.
    for (Window *w : open)
        w->finishClose();
    // Boxes and common dialogs shown by a handler return too.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Window derives from QMainWindow, so the cast passes over it and finds dialogs alone;
        // reject() makes their exec() return.
        for (QWidget *top : app->topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->reject();
        }
    }
    // Needed when no window was open, as no finishClose then stopped the loop.
    if (mainLoop)
        mainLoop->quit();
}

bool WindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key travels up the parents while nobody takes it: only its first receiver counts.
    if (event == m_lastKey && m_lastReceiver) {
        // Qt passes the same event object from a control to the canvas and on to the window. The
        // pointer alone proves nothing, as a later key press may reuse the address, so this widget
        // must also be an ancestor of the first receiver.
        for (QObject *o = m_lastReceiver->parent(); o; o = o->parent()) {
            if (o == watched)
                return false;
        }
    }
    m_lastKey = event;
    m_lastReceiver = watched;
    return dispatchKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
}

// Returns true when the key is used up. The window's handler comes first, then the default button
// for Enter and the cancel button for Escape; false lets Qt deliver the key to the control.
bool WindowManager::dispatchKey(QWidget *receiver, QKeyEvent *event)
{
    Window *window = windowOf(receiver);
    if (!window || window->isClosed() || ending || ownsKeys(receiver, window))
        return false;
    const int vk = virtualKey(event);
    if (vk == 0)
        return false;
    QPointer<Window> guard(window);
    const unsigned long flags = keyFlags(event->modifiers());
    message().wordParm = static_cast<qulonglong>(vk);
    message().longParm = static_cast<qlonglong>(flags);
    const unsigned long before = keybdEventCount();
    const long result = window->ue_keydown(vk, flags);
    // If the handler closed the window, the receiver may be gone, so the key must not travel on.
    if (!guard || guard->isClosed() || result != 0 || keybdEventCount() != before)
        return true;
    QWidget *focus = QApplication::focusWidget();
    // Enter on a focused CommandButton is left to that button. Without a focus widget the cast
    // gives nullptr and the default button is used.
    if (vk == vk::Enter && !qobject_cast<CommandButton *>(focus)) {
        if (CommandButton *b = findButton(window, true)) {
            b->click();
            return true;
        }
    }
    if (vk == vk::Escape) {
        if (CommandButton *b = findButton(window, false)) {
            b->click();
            return true;
        }
    }
    return false;
}

// The free functions of window.h

Message &message()
{
    // One object for the whole run. Nested opens and key presses overwrite it, so a handler must
    // copy what it still needs before opening another window.
    static Message m;
    return m;
}

void registerWindowClass(const QString &className, WindowFactory factory)
{
    WindowManager::instance().registerClass(className, std::move(factory));
}

bool hasWindowClass(const QString &className)
{
    return WindowManager::instance().hasClass(className);
}

const QList<OpenRequest> &openRequests()
{
    return WindowManager::instance().requests;
}

void clearOpenRequests()
{
    WindowManager::instance().requests.clear();
}

namespace {

void setParms(const QString &s, double d, QObject *o)
{
    Message &m = message();
    m.stringParm = s;
    m.doubleParm = d;
    m.powerObjectParm = o;
}

} // namespace

int open(const QString &className, Window *parent, Window **opened)
{
    OpenRequest r { className, QStringLiteral("open"), {}, nullptr, parent };
    return WindowManager::instance().openWindow(
        r, [] { setParms({}, 0, nullptr); }, opened);
}

int openWithParm(const QString &className, const QString &parm, Window *parent, Window **opened)
{
    OpenRequest r { className, QStringLiteral("openwithparm"), parm, nullptr, parent };
    return WindowManager::instance().openWindow(
        r, [parm] { setParms(parm, 0, nullptr); }, opened);
}

int openWithParm(const QString &className, double parm, Window *parent, Window **opened)
{
    // For 2.5 the request records the text "2.5", while the message carries 2.5 in doubleParm and
    // an empty stringParm.
    OpenRequest r { className, QStringLiteral("openwithparm"), QString::number(parm), nullptr, parent };
    return WindowManager::instance().openWindow(
        r, [parm] { setParms({}, parm, nullptr); }, opened);
}

int openWithParm(const QString &className, QObject *parm, Window *parent, Window **opened)
{
    // The request keeps a plain pointer that can outlive the object; the message holds a QPointer,
    // which turns null instead.
    OpenRequest r { className, QStringLiteral("openwithparm"), {}, parm, parent };
    return WindowManager::instance().openWindow(
        r, [parm] { setParms({}, 0, parm); }, opened);
}

int openSheet(const QString &className, Window *frame, const QString &parm, int position, Arrangement arrangement,
    Window **opened)
{
    OpenRequest r { className, QStringLiteral("opensheet"), parm, nullptr, frame, position, arrangement };
    return WindowManager::instance().openWindow(
        r, [parm] { setParms(parm, 0, nullptr); }, opened);
}

int openSheetWithParm(
    const QString &className, QObject *parm, Window *frame, int position, Arrangement arrangement, Window **opened)
{
    OpenRequest r { className, QStringLiteral("opensheetwithparm"), {}, parm, frame, position, arrangement };
    return WindowManager::instance().openWindow(
        r, [parm] { setParms({}, 0, parm); }, opened);
}

// Parks the value in the window and not in message(), which handlers running during the close may
// overwrite. openWindow copies it over when the modal loop has returned.
int WindowManager::closeReturning(Window *window, const QString &s, double d, QObject *o)
{
    if (!window || window->isClosed())
        return -1;
    QPointer<Window> guard(window);
    window->m_hasReturn = true;
    window->m_returnString = s;
    window->m_returnDouble = d;
    // Held by a QPointer, so an object destroyed before the open returns reads back as null.
    window->m_returnObject = o;
    const int result = window->closeWindow();
    if (result != 1 && guard)
        window->m_hasReturn = false; // it stays open: the value is not handed back
    return result;
}

int closeWithReturn(Window *window, const QString &value)
{
    return WindowManager::closeReturning(window, value, 0, nullptr);
}

int closeWithReturn(Window *window, double value)
{
    return WindowManager::closeReturning(window, {}, value, nullptr);
}

int closeWithReturn(Window *window, QObject *value)
{
    return WindowManager::closeReturning(window, {}, 0, value);
}

QList<Window *> openWindows(const QString &className)
{
    return WindowManager::instance().windows(className);
}

Window *bringForward(const QString &className)
{
    // An empty name would match every open window.
    if (className.trimmed().isEmpty())
        return nullptr;
    const QList<Window *> open = WindowManager::instance().windows(className);
    // Walks from the end to meet the newest first. A window that is closing is passed over, so the
    // result can be nullptr although one is still listed.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (!(*it)->isClosing()) {
            (*it)->bringToFront();
            return *it;
        }
    }
    return nullptr;
}

} // namespace rt

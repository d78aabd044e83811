/*
 * Turns a QMainWindow into a window that is set up in layout units, can act as an MDI frame or a
 * sheet, and closes in fixed stages. Settings are stored in fields from which applyFlags and
 * applySize rebuild the window flags and the size. closeEvent leads Qt's close requests into
 * closeWindow, which runs the handlers, and finishClose does the teardown. Handlers may close or
 * destroy windows meanwhile, hence the QPointer guards. WindowManager fills in the parent, owner
 * and sub-window while it opens the window.
 */
#include "runtime/ui/window.h"

#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/units.h"
#include "runtime/ui/windowmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace rt {

namespace {

// The block the last Window::operator new handed out, until the window built in it claims it.
thread_local quintptr t_newBlock = 0;
// Length of that block. The whole range is needed because a class with several bases may have its
// Window part at an offset from the start of the block.
thread_local std::size_t t_newSize = 0;

} // namespace

void *Window::operator new(std::size_t size)
{
    void *p = ::operator new(size);
    t_newBlock = reinterpret_cast<quintptr>(p);
    t_newSize = size;
    return p;
}

void Window::operator delete(void *p) noexcept
{
    if (reinterpret_cast<quintptr>(p) == t_newBlock)
        t_newBlock = 0; // its constructor threw
    ::operator delete(p);
}

Window::Window(const QString &className, QWidget *parent)
    : QMainWindow(parent)
    , m_className(className)
{
    // The first window built in the block is the one it was made for; a window among its members is not.
    const auto self = reinterpret_cast<quintptr>(this);
    // With a block of 512 bytes at address 4096, addresses 4096 to 4607 match. Without a pending
    // block, as for a window on the stack, the flag is false.
    m_madeWithNew = t_newBlock != 0 && self >= t_newBlock && self < t_newBlock + t_newSize;
    // Base classes are constructed before members, so a window held as a member of the new one
    // finds the record already cleared.
    t_newBlock = 0;
    setObjectName(className);
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    setCentralWidget(m_canvas);
    // Tab stays among the window's own controls.
    m_canvas->setFocusPolicy(Qt::NoFocus);
    applyFlags();
}

Window::~Window()
{
    if (m_loop)
        m_loop->quit();
    WindowManager::instance().removed(this);
    // A window whose owner destroys it is not the parent widget's to delete.
    for (Window *w : findChildren<Window *>()) {
        // The QWidget destructor deletes the children that remain, so such a window has to be
        // detached before it runs. findChildren searches all levels and finds nested ones too.
        if (!w->m_madeWithNew)
            w->setParent(nullptr);
    }
}

void Window::setKind(WindowKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    if (kind == WindowKind::MdiFrame && !m_clientArea) {
        m_clientArea = new QMdiArea(this);
        m_clientArea->setObjectName(QStringLiteral("mdi_1"));
        m_clientArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        m_clientArea->viewport()->installEventFilter(this);
        // The canvas stays, hidden: a frame has no controls of its own but the client area.
        takeCentralWidget();
        m_canvas->setParent(this);
        m_canvas->hide();
        // setCentralWidget deletes the central widget it replaces, so the canvas had to be taken
        // out and given this window as its parent beforehand.
        setCentralWidget(m_clientArea);
    }
    applyFlags();
}

void Window::setTitle(const QString &title)
{
    setWindowTitle(title);
    if (m_subWindow)
        m_subWindow->setWindowTitle(title);
}

QString Window::title() const
{
    return windowTitle();
}

void Window::setDesignSize(int widthUnits, int heightUnits)
{
    m_designWidth = widthUnits;
    m_designHeight = heightUnits;
    applySize();
}

void Window::setResizable(bool on)
{
    m_resizable = on;
    applySize();
}

void Window::setTitleBar(bool on)
{
    m_titleBar = on;
    applyFlags();
}

void Window::setControlMenu(bool on)
{
    m_controlMenu = on;
    applyFlags();
}

void Window::setMinMaxBoxes(bool minimize, bool maximize)
{
    m_minBox = minimize;
    m_maxBox = maximize;
    applyFlags();
}

void Window::setCentered(bool on)
{
    m_centered = on;
}

void Window::setOpenMaximized(bool on)
{
    m_maximized = on;
}

void Window::setBackgroundColor(const QColor &c)
{
    for (QWidget *w : { static_cast<QWidget *>(this), m_canvas }) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

void Window::setClientEdge(bool on)
{
    if (m_clientArea || on == hasClientEdge())
        return;
    takeCentralWidget();
    if (on) {
        // The controls keep their places from the client area's corner, inside the edge.
        m_clientEdge = new QFrame(this);
        m_clientEdge->setObjectName(QStringLiteral("clientedge"));
        m_clientEdge->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        auto *layout = new QVBoxLayout(m_clientEdge);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_canvas);
        setCentralWidget(m_clientEdge);
    } else {
        // The canvas is a child of the edge frame and must leave it before the frame is deleted,
        // or the controls would go with it.
        m_canvas->setParent(this);
        setCentralWidget(m_canvas);
        delete m_clientEdge;
        m_clientEdge = nullptr;
    }
    m_canvas->show();
}

// Derives the complete flag set from kind, owner and caption settings. A Response window with
// caption and control menu gets the dialog type, title, system menu and close button; its minimize
// and maximize settings are ignored.
void Window::applyFlags()
{
    if (m_kind == WindowKind::Sheet)
        return; // the client area owns a sheet's frame
    Qt::WindowFlags f;
    switch (m_kind) {
    case WindowKind::Response:
        f = Qt::Dialog;
        break;
    case WindowKind::Popup:
        f = Qt::Tool;
        break;
    // An owned window is transient for its owner, so that a window manager keeps it above the owner;
    // Qt marks only dialogs, tools and popups so.
    default:
        f = m_owner ? Qt::Dialog : Qt::Window;
        break;
    }
    if (!m_titleBar) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_controlMenu)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_kind != WindowKind::Response) {
            if (m_minBox)
                f |= Qt::WindowMinimizeButtonHint;
            if (m_maxBox)
                f |= Qt::WindowMaximizeButtonHint;
        }
    }
    // setWindowFlags hides a visible window, so the state is read first and the window shown again
    // afterwards.
    const bool visible = isVisible();
    setWindowFlags(f);
    if (visible)
        show();
}

void Window::setOwner(Window *owner)
{
    m_owner = owner;
    if (m_kind == WindowKind::Sheet)
        return;
    applyFlags();
    // The flags are passed along because setParent with a parent alone resets them and would embed
    // the window in its owner as a plain child.
    setParent(owner, windowFlags());
}

void Window::bringToFront()
{
    if (m_closed)
        return;
    if (m_subWindow) {
        if (m_subWindow->isMinimized())
            m_subWindow->showNormal();
        if (Window *frame = m_parentWindow; frame && frame->clientArea())
            frame->clientArea()->setActiveSubWindow(m_subWindow);
        m_subWindow->raise();
        return;
    }
    // Clears the minimized bit alone, so a window that was maximized before comes back maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void Window::applySize()
{
    if (m_designWidth <= 0 || m_designHeight <= 0)
        return;
    // At 96 DPI, 1000 by 400 units become 219 by 100 pixels: 218.75 is rounded, 400 / 4 is exact.
    const QSize size(units::toPixelsX(m_designWidth), units::toPixelsY(m_designHeight));
    if (m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

QWidget *Window::frameWidget() const
{
    return m_subWindow ? static_cast<QWidget *>(m_subWindow) : const_cast<Window *>(this);
}

// Hides QWidget::move and takes layout units: 320 across is 70 pixels at 96 DPI. Marking the
// window as placed keeps showEvent from centring it.
void Window::move(int x, int y)
{
    m_placed = true;
    frameWidget()->move(units::toPixelsX(x), units::toPixelsY(y));
}

void Window::resizeUnits(int widthUnits, int heightUnits)
{
    const QSize size(units::toPixelsX(widthUnits), units::toPixelsY(heightUnits));
    if (!m_resizable)
        setFixedSize(size);
    else
        resize(size);
    if (m_subWindow)
        m_subWindow->adjustSize();
}

int Window::xUnits() const
{
    // Rounding makes the way back inexact: at 96 DPI a window moved to 100 units sits at 22 pixels
    // and reports 101.
    return units::toUnitsX(frameWidget()->x());
}

int Window::yUnits() const
{
    return units::toUnitsY(frameWidget()->y());
}

int Window::widthUnits() const
{
    return units::toUnitsX(width());
}

int Window::heightUnits() const
{
    return units::toUnitsY(height());
}

void Window::timerStart(double seconds)
{
    if (seconds <= 0) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_closed || WindowManager::instance().ending)
                return;
            // The message object is shared, so the words of an earlier key press are wiped before
            // the timer event.
            message().wordParm = 0;
            message().longParm = 0;
            timer();
        });
    }
    m_timer->start(static_cast<int>(seconds * 1000));
}

double Window::timerInterval() const
{
    return m_timer && m_timer->isActive() ? m_timer->interval() / 1000.0 : 0;
}

// Order: own close query, sheets, the other windows if this is a frame, windows opened in this
// one, close event, teardown. A refusal on the way returns -1, and windows that closed before it
// stay closed.
int Window::closeWindow()
{
    if (m_closed)
        return 1;
    if (m_closing)
        return -1; // asked again from its own close query or close event
    // Set before the first handler runs, so that a nested call or close event from within it is
    // turned away.
    m_closing = true;
    QPointer<Window> self(this);
    if (!WindowManager::instance().ending && closequery() == 1) {
        if (self)
            m_closing = false;
        return -1;
    }
    if (!self || m_closed)
        return 1;
    // A frame's sheets go with it, and so does every other window of the application; any may still refuse.
    for (Window *sheet : sheets()) {
        if (sheet->closeWindow() != 1) {
            m_closing = false;
            return -1;
        }
    }
    const bool frame = m_kind == WindowKind::MdiFrame;
    if (frame && !closeOtherWindows()) {
        if (self)
            m_closing = false;
        return -1;
    }
    if (!self || m_closed)
        return 1;
    // Child and popup windows close with the window they were opened in.
    for (Window *w : WindowManager::instance().windows({})) {
        // These windows get the close event without a close query of their own. Sheets are left
        // out because they went through closeWindow above.
        if (w != this && w->m_parentWindow == this && w->m_kind != WindowKind::Sheet && !w->m_closed) {
            // Makes closeWindow return -1 if the handler calls it on its own window; the teardown
            // is done from here.
            w->m_closing = true;
            w->onclose();
            w->finishClose();
        }
    }
    if (!m_closed && !WindowManager::instance().ending)
        onclose();
    finishClose();
    // The run lasts as long as its frame: nothing is left open or running behind it.
    if (frame)
        endApplication();
    return 1;
}

bool Window::closeOtherWindows()
{
    // QPointers, because closing one window can destroy others in the list. Prepending turns the
    // oldest-first order A, B, C into C, B, A.
    QList<QPointer<Window>> open;
    for (Window *w : WindowManager::instance().windows({}))
        open.prepend(w);
    for (const QPointer<Window> &w : open) {
        // One that is closing already (whose handler closes this one) goes its own way.
        if (!w || w == this || w->m_closed || w->m_closing)
            continue;
        if (w->closeWindow() != 1)
            return false;
    }
    return true;
}

void Window::finishClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_closing = false;
    if (m_timer)
        m_timer->stop();
    if (m_loop)
        m_loop->quit();
    WindowManager &wm = WindowManager::instance();
    wm.removed(this);
    if (m_subWindow) {
        m_subWindow->hide();
        // Deletion is deferred because a handler of this window may still be on the call stack.
        m_subWindow->deleteLater(); // owns a window made with new
        if (!m_madeWithNew) {
            // Leaves the sub-window before its deletion, which would otherwise delete the sheet as
            // its child.
            setParent(nullptr);
            m_subWindow = nullptr;
        }
    } else {
        hide();
        if (m_madeWithNew)
            deleteLater();
    }
    if (wm.mainLoop && wm.windows({}).isEmpty())
        wm.mainLoop->quit();
}

Window *Window::activeSheet() const
{
    if (!m_clientArea)
        return nullptr;
    // A closed sheet's sub-window can stay in the client area until its deferred deletion, so
    // m_closed is tested too.
    auto usable = [](QMdiSubWindow *sub) -> Window * {
        auto *w = sub ? qobject_cast<Window *>(sub->widget()) : nullptr;
        return w && !w->m_closed ? w : nullptr;
    };
    if (Window *w = usable(m_clientArea->currentSubWindow()))
        return w;
    // The current one has just closed: the next one down takes its place.
    QList<QMdiSubWindow *> stack = m_clientArea->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the topmost sub-window last in stacking order, hence the walk from the end.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (Window *w = usable(*it))
            return w;
    }
    return nullptr;
}

QList<Window *> Window::sheets() const
{
    QList<Window *> out;
    if (!m_clientArea)
        return out;
    for (QMdiSubWindow *sub : m_clientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *w = qobject_cast<Window *>(sub->widget()); w && !w->m_closed)
            out << w;
    }
    return out;
}

void Window::execModal()
{
    if (m_closed || m_loop || WindowManager::instance().ending)
        return;
    QEventLoop loop;
    // The loop lives on this stack frame. The pointer lets finishClose and the destructor stop it,
    // and is reset before the frame goes.
    m_loop = &loop;
    QPointer<Window> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self)
        m_loop = nullptr;
}

void Window::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (WindowManager::instance().ending) {
        event->accept();
        finishClose();
        return;
    }
    // closeWindow is at work further up the stack and hides the window itself if nothing refuses.
    if (m_closing) {
        event->ignore();
        return;
    }
    event->setAccepted(closeWindow() == 1);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (m_clientArea && watched == m_clientArea->viewport() && event->type() == QEvent::Resize) {
        for (Window *sheet : sheets()) {
            if (sheet->m_layered && sheet->m_subWindow)
                sheet->m_subWindow->setGeometry(m_clientArea->viewport()->rect());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Placement happens once; later shows leave the window where the user or a handler put it.
    if (m_placed || m_subWindow)
        return;
    m_placed = true;
    if (!m_centered || m_maximized)
        return;
    QRect area;
    if (parentWidget() && parentWidget()->isVisible())
        area = parentWidget()->window()->frameGeometry();
    else if (const QScreen *s = screen())
        area = s->availableGeometry();
    if (area.isValid()) {
        // Uses the outer frame, title bar included. A 400 by 300 frame centred in a 1000 by 800
        // area at the origin starts at 300, 250.
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        // The base class move takes pixels; Window::move would read them as layout units.
        QMainWindow::move(r.topLeft());
    }
}

bool Window::focusNextPrevChild(bool next)
{
    // Tab follows the tab numbers, not the order in which Qt happens to chain the widgets.
    if (QWidget *to = nextTabStop(this, QApplication::focusWidget(), next)) {
        // With a single tab stop the target already has the focus; the key still counts as
        // handled.
        if (to != QApplication::focusWidget())
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

} // namespace rt

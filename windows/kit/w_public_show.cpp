#include "windows/kit/w_public_show.h"

#include "runtime/ui/controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWindow>

namespace {

// The global window variable.
QPointer<w_public_show> g_popup;

} // namespace

w_public_show::w_public_show()
    : rt::Window(QStringLiteral("w_public_show"))
{
    setKind(rt::WindowKind::Popup);
    setTitleBar(false);
    setControlMenu(false);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setDesignSize(1102, 260);
    setCentered(true);
    setBackgroundColor(rt::buttonFaceColour());
    // Without a title bar the popup still has its thin window border, so that it stands out from the window
    // behind it in the same colour.
    QPalette frame = palette();
    frame.setColor(QPalette::Window, frame.color(QPalette::Dark));
    setPalette(frame);
    setContentsMargins(1, 1, 1, 1);
    // Above the caller's window, without taking the activation or the keyboard focus from it: of the window
    // system's kinds only a tip window is never activated on any platform.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void w_public_show::create()
{
    rt::ControlDef def;
    def.name = QStringLiteral("st_1");
    def.text = QStringLiteral("正在处理数据请稍等！");
    def.x = 183;
    def.y = 96;
    def.width = 782;
    def.height = 72;
    def.font = rt::font(QStringLiteral("宋体"), 12, true);
    st_1 = rt::make<rt::StaticText>(this, def);
    st_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    st_1->setFocusPolicy(Qt::NoFocus);
    rt::setTextColour(st_1, QColor(128, 0, 0));
    rt::setBackColour(st_1, rt::buttonFaceColour());
    // Clicks on the text do nothing.
    st_1->setAttribute(Qt::WA_TransparentForMouseEvents);
}

long w_public_show::closequery()
{
    // Only the script that showed it closes it.
    return m_hiding ? 0 : 1;
}

w_public_show *w_public_show::shown()
{
    return g_popup && !g_popup->isClosed() ? g_popup.data() : nullptr;
}

void w_public_show::showPopup()
{
    w_public_show *popup = shown();
    if (popup) {
        popup->raise();
    } else {
        popup = new w_public_show;
        popup->create();
        g_popup = popup;
        popup->show();
    }
    // The caller works without returning to the event loop until it hides the popup: let the window system map
    // it, then draw it, text included, before returning.
    QElapsedTimer waited;
    waited.start();
    while (g_popup == popup && !(popup->windowHandle() && popup->windowHandle()->isExposed()) && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (g_popup == popup)
        popup->repaint();
}

void w_public_show::hidePopup()
{
    w_public_show *popup = shown();
    if (!popup)
        return;
    popup->m_hiding = true;
    if (popup->closeWindow() != 1)
        popup->m_hiding = false;
    g_popup = nullptr;
}

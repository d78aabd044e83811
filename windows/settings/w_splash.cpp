#include "windows/settings/w_splash.h"

#include "runtime/ui/controls.h"
#include "windows/kit/tooltiprelay.h"

#include <QResizeEvent>

w_splash::w_splash(QWidget *parent)
    : rt::Window(QStringLiteral("w_splash"), parent)
{
    setKind(rt::WindowKind::Response);
    setTitleBar(false);
    setControlMenu(false);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setDesignSize(1989, 1172);
    setCentered(true);
}

void w_splash::create()
{
    p_splash = new rt::Picture(canvas());
    p_splash->setPictureName(QStringLiteral(".\\image\\qorvi.jpg"));
    rt::place(this, p_splash,
        { QStringLiteral("p_splash"), {}, QStringLiteral("本系统正在启动，请稍等！"), 0, 0, 987, 704, 0 });
    p_splash->setFocusPolicy(Qt::NoFocus);
    p_splash->setCursor(Qt::WaitCursor);
    connect(p_splash, &rt::Picture::clicked, this, &w_splash::p_splash_clicked);
    kit::attach<kit::TooltipRelay>(static_cast<QWidget *>(p_splash), &iuo_tooltip);
}

long w_splash::open()
{
    // The tool covers the area the picture has once shown: the resize event that stretches it to the window
    // comes only when the window shows, after this event.
    p_splash->setGeometry(0, 0, width(), height());
    iuo_tooltip.of_addtool(p_splash, rt::tagOf(p_splash), 0);
    timerStart(2);
    return 0;
}

void w_splash::timer()
{
    closeWindow();
}

void w_splash::resizeEvent(QResizeEvent *event)
{
    rt::Window::resizeEvent(event);
    // The picture covers the whole window, whatever its designed size.
    if (p_splash)
        p_splash->setGeometry(0, 0, width(), height());
}

void w_splash::p_splash_clicked()
{
    closeWindow();
}

#include "shell/windows/w_qorvi_main.h"

#include "globals/globals.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/toolbar.h"

#include <QApplication>
#include <QMdiArea>
#include <QPalette>

w_qorvi_main::w_qorvi_main(QWidget *parent)
    : rt::Window(QStringLiteral("w_qorvi_main"), parent)
{
    setKind(rt::WindowKind::MdiFrame);
    setTitle(QStringLiteral("甲式凭单开票软件"));
    setDesignSize(2533, 1408);
    setTitleBar(true);
    setControlMenu(true);
    setMinMaxBoxes(true, true);
    setResizable(true);
    setCentered(true);
    setOpenMaximized(true);
    setBackgroundColor(QApplication::palette().color(QPalette::Button));
    setWindowIcon(QApplication::windowIcon());
}

w_qorvi_main *w_qorvi_main::instance()
{
    for (rt::Window *w : rt::openWindows(QStringLiteral("w_qorvi_main"))) {
        if (auto *frame = qobject_cast<w_qorvi_main *>(w); frame && !frame->isClosing())
            return frame;
    }
    return nullptr;
}

void w_qorvi_main::create()
{
    if (rt::Menu *menu = rt::createMenu(QStringLiteral("m_qorvi_menu")))
        rt::attachMenu(this, menu);
    if (clientArea())
        clientArea()->setBackground(QApplication::palette().color(QPalette::Dark));
}

long w_qorvi_main::open()
{
    rt::openSheet(QStringLiteral("w_qorvi_back"), this, QString(), 0, rt::Arrangement::Layered);
    gb_exit = true;
    // The application's settings, and the toolbars that show them.
    rt::setToolbarUserControl(true);
    rt::setToolbarText(true);
    rt::setToolbarTips(gs_tooltip == QLatin1String("1"));
    return 0;
}

long w_qorvi_main::closequery()
{
    gb_exit = false;
    const int answer = rt::messageBox(
        QStringLiteral("确认"), QStringLiteral("是否退出本系统？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2);
    if (answer == 2) {
        gb_exit = true;
        return 1;
    }
    // Every other window closes before the frame does; one that stays open keeps the frame open, and then
    // the windows that ask before closing must ask again.
    if (!closeOtherWindows()) {
        gb_exit = true;
        return 1;
    }
    return 0;
}

void w_qorvi_main::ue_setbutton(bool ab_switch)
{
    Q_UNUSED(ab_switch);
}

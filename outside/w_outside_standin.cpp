/*
 * Shows a placeholder window with a notice and a line telling how it was opened. The constructor
 * sets the title that create() puts into the notice, and open() writes to a label that is null
 * until create() has run.
 */
#include "outside/w_outside_standin.h"

#include "runtime/ui/controls.h"

w_outside_standin::w_outside_standin(const QString &className, const QString &title, QWidget *parent)
    : rt::Window(className, parent)
{
    setTitle(title);
    setDesignSize(2000, 900);
    setCentered(true);
}

void w_outside_standin::create()
{
    st_notice = rt::make<rt::StaticText>(this,
        { "st_notice", QStringLiteral("“%1”不属于本系统：此功能由其他模块提供，这里只是它的位置。").arg(title()), "",
            100, 200, 1800, 200 });
    st_notice->setFont(rt::font(QStringLiteral("宋体"), 12));
    st_notice->setWordWrap(true);
    st_notice->setAlignment(Qt::AlignCenter);
    st_parm = rt::make<rt::StaticText>(this, { "st_parm", "", "", 100, 500, 1800, 100 });
    st_parm->setFont(rt::font(QStringLiteral("宋体"), 10));
    st_parm->setAlignment(Qt::AlignCenter);
}

long w_outside_standin::open()
{
    // Shows what the opener handed over, so a user can see how the window was asked for.
    const rt::Message &m = rt::message();
    // Tests just whether a window was passed; the window itself is not used.
    if (m.powerObjectParm)
        st_parm->setText(QStringLiteral("打开方式：窗口（参数为主窗口）"));
    else
        st_parm->setText(QStringLiteral("打开方式：工作页"));
    return 0;
}

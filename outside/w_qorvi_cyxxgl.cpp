#include "outside/w_qorvi_cyxxgl.h"

#include "globals/globals.h"
#include "runtime/ui/controls.h"

w_qorvi_cyxxgl::w_qorvi_cyxxgl(QWidget *parent)
    : w_outside_standin(QStringLiteral("w_qorvi_cyxxgl"), QStringLiteral("常用信息管理"), parent)
{
    setDesignSize(2000, 1100);
}

void w_qorvi_cyxxgl::create()
{
    w_outside_standin::create();
    cb_yhgl = rt::make<rt::CommandButton>(
        this, { "cb_yhgl", QStringLiteral("用户管理"), QStringLiteral("打开用户管理！"), 600, 750, 350, 100, 10 });
    cb_rzgl = rt::make<rt::CommandButton>(
        this, { "cb_rzgl", QStringLiteral("日志管理"), QStringLiteral("打开日志管理！"), 1050, 750, 350, 100, 20 });
    for (rt::CommandButton *b : { cb_yhgl, cb_rzgl })
        b->setFont(rt::font(QStringLiteral("宋体"), 10));
    connect(cb_yhgl, &QPushButton::clicked, this, &w_qorvi_cyxxgl::cb_yhgl_clicked);
    connect(cb_rzgl, &QPushButton::clicked, this, &w_qorvi_cyxxgl::cb_rzgl_clicked);
    rt::applyTabOrder(this);
}

long w_qorvi_cyxxgl::open()
{
    w_outside_standin::open();
    // Only administrators maintain users and the log.
    const bool admin = gs_yh_lx == QLatin1String("1");
    cb_yhgl->setEnabled(admin);
    cb_rzgl->setEnabled(admin);
    return 0;
}

void w_qorvi_cyxxgl::cb_yhgl_clicked()
{
    // Asked again at the press: a user save reads the signed-in user's type back, and another workstation
    // may have changed it since this window opened.
    if (gs_yh_lx != QLatin1String("1"))
        return;
    // One editor of the users at a time: a second press brings the open one forward.
    if (!rt::bringForward(QStringLiteral("w_xtgl_yhxx")))
        rt::open(QStringLiteral("w_xtgl_yhxx"));
}

void w_qorvi_cyxxgl::cb_rzgl_clicked()
{
    if (gs_yh_lx != QLatin1String("1"))
        return;
    if (!rt::bringForward(QStringLiteral("w_xtgl_rzgl")))
        rt::open(QStringLiteral("w_xtgl_rzgl"));
}

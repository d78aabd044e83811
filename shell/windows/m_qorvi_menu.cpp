#include "shell/windows/m_qorvi_menu.h"

#include "globals/declarations.h"
#include "globals/globals.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "shell/windows/w_qorvi_main.h"

namespace {

rt::MenuItem *leaf(const QString &name, rt::MenuItem *parent, const QString &text, const QString &picture,
    const QString &downPicture, const QString &buttonText)
{
    auto *item = new rt::MenuItem(name, parent);
    item->text = text;
    item->toolbaritemname = picture;
    item->toolbaritemdownname = downPicture;
    item->toolbaritemtext = buttonText;
    return item;
}

rt::MenuItem *dropDown(const QString &name, rt::MenuItem *parent, const QString &text)
{
    auto *item = new rt::MenuItem(name, parent);
    item->text = text;
    return item;
}

} // namespace

m_qorvi_menu::m_qorvi_menu()
    : rt::Menu(QStringLiteral("m_qorvi_menu"))
{
    m_发票开具 = dropDown("m_发票开具", this, "发票开具");
    m_发票开具0 = leaf("m_发票开具0", m_发票开具, "发票开具", "Table!", "Table!", "发票开具");
    m_负数发票开具 = leaf("m_负数发票开具", m_发票开具, "负数发票开具", "Query!", "Query!", "负数发票");
    m_数据作废 = leaf("m_数据作废", m_发票开具, "作废已开发票", "Custom094!", "Custom094!", "作废已开");
    m_纸张作废 = leaf("m_纸张作废", m_发票开具, "作废未开发票", "Custom080!", "Custom080!", "作废未开");
    m_数据交换 = leaf("m_数据交换", m_发票开具, "备份与恢复", "Custom044!", "Custom044!", "备份与恢复");
    m_separator = dropDown("m_－", m_发票开具, "-");
    m_打印设置 = leaf("m_打印设置", m_发票开具, "打印设置", "Print!", "Print!", "打印设置");
    m_退出 = leaf("m_退出", m_发票开具, "退出", "Exit!", "Exit!", "退出");
    m_退出->toolbaritemorder = 99;

    m_发票查询 = dropDown("m_发票查询", this, "发票查询统计");
    m_号码查询 = leaf("m_号码查询", m_发票查询, "号码查询", "ComputeToday!", "ComputeToday!", "号码查询");
    m_号码查询->microhelp = "号码查询";
    m_日期查询 = leaf("m_日期查询", m_发票查询, "日期查询", "AddWatch!", "AddWatch!", "日期查询");
    m_开票人查询 = leaf("m_开票人查询", m_发票查询, "开票人查询", "Custom076!", "Custom076!", "开票人查询");
    m_组合查询 = leaf("m_组合查询", m_发票查询, "组合查询", "Application!", "Application!", "组合查询");
    m_日期统计 = leaf("m_日期统计", m_发票查询, "日期统计", "Count!", "Count!", "日期统计");

    m_常用信息管理 = leaf("m_常用信息管理", this, "常用信息管理", "Sort!", QString(), "常用信息");
    m_发票清单管理 = leaf("m_发票清单管理", this, "发票清单管理", "Custom092!", "Custom092!", "发票清单");

    m_窗口 = dropDown("m_窗口", this, "窗口");
    m_工具条 = leaf("m_工具条", m_窗口, "工具条", "Custom096!", "Custom096!", "工具条");
    m_工具条->microhelp = "工具条";

    m_帮助 = dropDown("m_帮助", this, "帮助");
    m_帮助f1 = leaf("m_帮助f1", m_帮助, "帮助\tF1", "Help!", "Help!", "帮助");
    m_帮助f1->shortcut = 112;
    m_关于 = dropDown("m_关于", m_帮助, "关于");

    connect(m_发票开具0, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_发票开具0_clicked);
    connect(m_负数发票开具, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_负数发票开具_clicked);
    connect(m_数据作废, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_数据作废_clicked);
    connect(m_纸张作废, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_纸张作废_clicked);
    connect(m_数据交换, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_数据交换_clicked);
    connect(m_打印设置, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_打印设置_clicked);
    connect(m_退出, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_退出_clicked);
    connect(m_号码查询, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_号码查询_clicked);
    connect(m_日期查询, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_日期查询_clicked);
    connect(m_开票人查询, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_开票人查询_clicked);
    connect(m_组合查询, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_组合查询_clicked);
    connect(m_日期统计, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_日期统计_clicked);
    connect(m_常用信息管理, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_常用信息管理_clicked);
    connect(m_发票清单管理, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_发票清单管理_clicked);
    connect(m_工具条, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_工具条_clicked);
    connect(m_帮助f1, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_帮助f1_clicked);
    connect(m_关于, &rt::MenuItem::clicked, this, &m_qorvi_menu::m_关于_clicked);
}

void m_qorvi_menu::refuse(const QString &notice)
{
    rt::messageBox(QStringLiteral("提示"), notice, rt::Icon::Exclamation, rt::Buttons::OK);
    if (!rt::bringForward(QStringLiteral("w_qorvi_cyxxgl")))
        rt::openSheet(QStringLiteral("w_qorvi_cyxxgl"), w_qorvi_main::instance(), QString(), gi_menu_location,
            rt::Arrangement::Cascaded);
}

bool m_qorvi_menu::issueChecks()
{
    const auto xzbz = gs_xzbz.isNull() ? std::nullopt : rt::num::toInteger(gs_xzbz);
    if (!xzbz || *xzbz != 1) {
        refuse(QStringLiteral("请先在\"常用信息管理\"中的\"发票段设置\"中选中一段发票！"));
        return false;
    }
    if (gs_jddm.isNull() || rt::gbk::length(gs_jddm) != 12) {
        refuse(QStringLiteral("请先在\"常用信息管理\"中填写\"发票段信息\"内容！"));
        return false;
    }
    if (gi_kpdwlx == 0) {
        if (gs_xhdw_dm.isNull() || rt::gbk::length(gs_xhdw_dm) < 1) {
            refuse(QStringLiteral("请先在\"常用信息管理\"中填写\"销货单位信息\"内容！"));
            return false;
        }
        if (gs_zgswjg_dm.isNull() || rt::gbk::length(gs_zgswjg_dm) < 1) {
            refuse(QStringLiteral("请先在\"常用信息管理\"中填写\"主管税务机关\"内容！"));
            return false;
        }
    }
    return true;
}

bool m_qorvi_menu::blankPaperChecks()
{
    const auto xzbz = gs_xzbz.isNull() ? std::nullopt : rt::num::toInteger(gs_xzbz);
    if (!xzbz || *xzbz != 1) {
        refuse(QStringLiteral("请先在\"常用信息管理\"中的\"发票段设置\"中选中一段发票！"));
        return false;
    }
    if (gs_jdhm.isNull() || rt::gbk::length(gs_jdhm) != 8) {
        refuse(QStringLiteral("请先在\"常用信息管理\"中填写\"发票段信息\"内容！"));
        return false;
    }
    return true;
}

// A command whose window is open already brings it forward: one window per command, never two editors of
// the same data.
void m_qorvi_menu::openWorkingSheet(const QString &className)
{
    if (!rt::bringForward(className))
        rt::openSheet(
            className, w_qorvi_main::instance(), QStringLiteral(""), gi_menu_location, rt::Arrangement::Cascaded);
}

void m_qorvi_menu::openWithFrame(const QString &className)
{
    if (!rt::bringForward(className))
        rt::openWithParm(className, static_cast<QObject *>(parentWindow()));
}

void m_qorvi_menu::m_发票开具0_clicked()
{
    if (issueChecks())
        openWorkingSheet(QStringLiteral("w_qorvi_fpkj"));
}

void m_qorvi_menu::m_负数发票开具_clicked()
{
    if (issueChecks())
        openWorkingSheet(QStringLiteral("w_qorvi_fptp"));
}

void m_qorvi_menu::m_数据作废_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_fpsjzf"));
}

void m_qorvi_menu::m_纸张作废_clicked()
{
    if (blankPaperChecks())
        openWorkingSheet(QStringLiteral("w_qorvi_fpzzzf"));
}

void m_qorvi_menu::m_数据交换_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_sjjh"));
}

void m_qorvi_menu::m_打印设置_clicked()
{
    openWithFrame(QStringLiteral("w_qorvi_dysz"));
}

void m_qorvi_menu::m_退出_clicked()
{
    // The frame asks first; No leaves everything open.
    if (w_qorvi_main *frame = w_qorvi_main::instance())
        frame->closeWindow();
}

void m_qorvi_menu::m_号码查询_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_fpdmcx"));
}

void m_qorvi_menu::m_日期查询_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_kprqcx"));
}

void m_qorvi_menu::m_开票人查询_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_kprcx"));
}

void m_qorvi_menu::m_组合查询_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_zhcx"));
}

void m_qorvi_menu::m_日期统计_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_kprqtj"));
}

void m_qorvi_menu::m_常用信息管理_clicked()
{
    openWithFrame(QStringLiteral("w_qorvi_cyxxgl"));
}

void m_qorvi_menu::m_发票清单管理_clicked()
{
    openWorkingSheet(QStringLiteral("w_qorvi_list"));
}

void m_qorvi_menu::m_工具条_clicked()
{
    openWithFrame(QStringLiteral("w_toolbars"));
}

void m_qorvi_menu::m_帮助f1_clicked()
{
    const QString ls_null;
    // The viewer's answer is not looked at: a missing help file shows nothing of the application's own.
    shellexecutea(rt::handle(m_帮助f1), ls_null, QStringLiteral(".\\help\\help.chm"), ls_null, ls_null, 1);
}

void m_qorvi_menu::m_关于_clicked()
{
    if (!rt::bringForward(QStringLiteral("w_qorvi_about")))
        rt::open(QStringLiteral("w_qorvi_about"));
}

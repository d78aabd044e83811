#pragma once

#include "runtime/ui/menu.h"

// The frame's menu: six bar items, their drop-downs and the sixteen toolbar buttons defined on them.
class m_qorvi_menu : public rt::Menu
{
    Q_OBJECT
public:
    m_qorvi_menu();

    rt::MenuItem *m_发票开具;
    rt::MenuItem *m_发票开具0;
    rt::MenuItem *m_负数发票开具;
    rt::MenuItem *m_数据作废;
    rt::MenuItem *m_纸张作废;
    rt::MenuItem *m_数据交换;
    rt::MenuItem *m_separator; // "m_－"
    rt::MenuItem *m_打印设置;
    rt::MenuItem *m_退出;
    rt::MenuItem *m_发票查询;
    rt::MenuItem *m_号码查询;
    rt::MenuItem *m_日期查询;
    rt::MenuItem *m_开票人查询;
    rt::MenuItem *m_组合查询;
    rt::MenuItem *m_日期统计;
    rt::MenuItem *m_常用信息管理;
    rt::MenuItem *m_发票清单管理;
    rt::MenuItem *m_窗口;
    rt::MenuItem *m_工具条;
    rt::MenuItem *m_帮助;
    rt::MenuItem *m_帮助f1;
    rt::MenuItem *m_关于;

private:
    void m_发票开具0_clicked();
    void m_负数发票开具_clicked();
    void m_数据作废_clicked();
    void m_纸张作废_clicked();
    void m_数据交换_clicked();
    void m_打印设置_clicked();
    void m_退出_clicked();
    void m_号码查询_clicked();
    void m_日期查询_clicked();
    void m_开票人查询_clicked();
    void m_组合查询_clicked();
    void m_日期统计_clicked();
    void m_常用信息管理_clicked();
    void m_发票清单管理_clicked();
    void m_工具条_clicked();
    void m_帮助f1_clicked();
    void m_关于_clicked();

    // The checks before an issue or a blank-paper void; false after the notice and the fallback sheet.
    bool issueChecks();
    bool blankPaperChecks();
    void refuse(const QString &notice);
    void openWorkingSheet(const QString &className);
    void openWithFrame(const QString &className);
};

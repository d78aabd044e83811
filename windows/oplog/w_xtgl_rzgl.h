#pragma once

#include "runtime/ui/window.h"

#include <QDate>
#include <functional>
#include <memory>

class uo_tooltip;

namespace kit {
class ListSelection;
}

namespace rt {
class CommandButton;
class GroupBox;
class StaticText;
namespace dw {
class Control;
}
}

// The operation log: entries of QTXTRZGL queried by time, user and type, deleted in the list and saved,
// backed up to 系统日志.txt in a chosen folder and restored from it.
class w_xtgl_rzgl : public rt::Window
{
    Q_OBJECT
public:
    w_xtgl_rzgl();
    ~w_xtgl_rzgl() override;

    void create() override;
    long open() override;
    long closequery() override;

    // Controls, in creation order.
    rt::CommandButton *cb_select = nullptr;
    rt::CommandButton *cb_del = nullptr;
    rt::StaticText *st_result = nullptr;
    rt::dw::Control *dw_show = nullptr;
    rt::StaticText *st_show = nullptr;
    rt::StaticText *st_query = nullptr;
    rt::dw::Control *dw_query = nullptr;
    rt::CommandButton *cb_restore = nullptr;
    rt::CommandButton *cb_backup = nullptr;
    rt::CommandButton *cb_exit = nullptr;
    rt::CommandButton *cb_save = nullptr;
    rt::CommandButton *cb_query = nullptr;
    rt::GroupBox *gb_query = nullptr;
    rt::GroupBox *gb_result = nullptr;

    // Instance variables.
    std::unique_ptr<uo_tooltip> iuo_tooltip;
    long il_currow = 0;
    bool ib_clicked = false;
    QString is_clickedtitle = QStringLiteral("");
    qint16 ii_sorttype = 0;
    QString is_colname = QStringLiteral("");
    qint32 ii_id_query = 0;

    // Events.
    long cb_query_clicked();
    long cb_select_clicked();
    long cb_del_clicked();
    long cb_save_clicked();
    long cb_backup_clicked();
    long cb_restore_clicked();
    long dw_query_ue_enterkey();
    void dw_query_ue_dwmmousemove(const QString &dwo);

    // The reason shown for an import result below 1.
    static QString importReason(long code);
    // Today's date for the query form's defaults; none: the system's.
    static void setClock(std::function<QDate()> today);

private:
    kit::ListSelection *m_selection = nullptr;
};

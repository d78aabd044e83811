/*
 * Checks that the layout reports a printer, then sends it the four margins and the paper size held
 * in gs_prnset, one modify call per setting. A missing printer ends the function before the first
 * modify.
 */
#include "shared/functions/f_printer_setup.h"

#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/messagebox.h"

bool f_printer_setup(rt::dw::Control *dw_win, bool ab_show)
{
    // A null dw_win yields a null string here, so it leaves through the no-printer branch and the
    // modify calls below are never reached with a null pointer.
    const QString ls_printer = dw_win ? dw_win->describe(QStringLiteral("Layout.Printer")) : QString();
    if (ls_printer.isNull() || rt::gbk::trim(ls_printer).isEmpty() || ls_printer == QLatin1String("?")) {
        if (ab_show)
            rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("本机没有安装打印机，请先安装打印机！"),
                rt::Icon::Exclamation, rt::Buttons::OK);
        return false;
    }
    // The assignment texts keep their stored padding; the results are not looked at.
    dw_win->modify(QStringLiteral("Layout.Print.Margin.Top    = ") + QString::number(gs_prnset.top));
    dw_win->modify(QStringLiteral("Layout.Print.Margin.Bottom = ") + QString::number(gs_prnset.bottom));
    dw_win->modify(QStringLiteral("Layout.Print.Margin.Left   = ") + QString::number(gs_prnset.left));
    dw_win->modify(QStringLiteral("Layout.Print.Margin.Right  = ") + QString::number(gs_prnset.right));
    dw_win->modify(QStringLiteral("Layout.Print.Paper.Size    = ") + QString::number(gs_prnset.papersize));
    return true;
}

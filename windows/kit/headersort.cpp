#include "windows/kit/headersort.h"

#include "runtime/dw/control.h"
#include "runtime/text/gbk.h"
#include "windows/kit/w_public_show.h"

#include <QMouseEvent>

namespace kit {

HeaderSort::HeaderSort(rt::dw::Control *list, QString *is_clickedtitle, qint16 *ii_sorttype)
    : Behaviour(list)
    , m_list(list)
    , m_clickedTitle(is_clickedtitle)
    , m_sortType(ii_sorttype)
{
    constructor(*m_clickedTitle, *m_sortType);
    // Mouse events of a data window arrive at its viewport.
    if (list) {
        m_viewport = list->viewport();
        m_viewport->installEventFilter(this);
    }
}

void HeaderSort::constructor(QString &is_clickedtitle, qint16 &ii_sorttype)
{
    is_clickedtitle = QString("");
    ii_sorttype = 1;
}

void HeaderSort::ue_lbuttonup(rt::dw::Control *list, QString &is_clickedtitle, qint16 &ii_sorttype)
{
    static const QString ls_type[] = { QStringLiteral(" A"), QStringLiteral(" D") };
    if (is_clickedtitle.isEmpty() || !list)
        return;
    w_public_show::showPopup();
    // The header "yh_id_t" names the column "yh_id"; the direction is the one read before it advances.
    const QString ls_sort
        = rt::gbk::left(is_clickedtitle, rt::gbk::length(is_clickedtitle) - 2) + ls_type[ii_sorttype == 2 ? 1 : 0];
    ii_sorttype = ii_sorttype + 1;
    if (ii_sorttype > 2)
        ii_sorttype = 1;
    // A header that names no column (t_serial) leaves the order as it was; the rest goes on all the same.
    list->setSort(ls_sort);
    list->sort();
    list->modify(is_clickedtitle + QStringLiteral(".Border=6"));
    is_clickedtitle = QString("");
    w_public_show::hidePopup();
}

bool HeaderSort::eventFilter(QObject *watched, QEvent *event)
{
    // The list itself is not asked: the viewport also sees the events of the list's destruction.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_viewport && m_list
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        ue_lbuttonup(m_list, *m_clickedTitle, *m_sortType);
    return false;
}

} // namespace kit

#pragma once

#include "windows/kit/behaviour.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace rt::dw {
class Control;
}

namespace kit {

// Sorting a list by a click on a column header. The window's click handler of the list records the pressed
// header: its name in is_clickedtitle and "<name>.Border=5" on the list. The release of the left button over
// the list then sorts by that header's column ("yh_id_t" sorts "yh_id"), ascending and descending in turn
// for the whole window (ii_sorttype: 1 ascending, 2 descending, whatever column), with the please-wait popup
// shown around the sort, and draws the header raised again ("<name>.Border=6").
//
//     kit::attach<kit::HeaderSort>(dw_show, &is_clickedtitle, &ii_sorttype);
//
// Attaching runs the list constructor. The window keeps the two variables; the behaviour only points at them.
class HeaderSort : public Behaviour
{
    Q_OBJECT
public:
    HeaderSort(rt::dw::Control *list, QString *is_clickedtitle, qint16 *ii_sorttype);

    // The list constructor: no sort pending, the first sort ascending.
    static void constructor(QString &is_clickedtitle, qint16 &ii_sorttype);
    // The header sort, on the release of the left button over the list.
    static void ue_lbuttonup(rt::dw::Control *list, QString &is_clickedtitle, qint16 &ii_sorttype);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<rt::dw::Control> m_list;
    QPointer<QWidget> m_viewport;
    QString *m_clickedTitle;
    qint16 *m_sortType;
};

} // namespace kit

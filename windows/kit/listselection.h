#pragma once

#include "windows/kit/behaviour.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace rt::dw {
class Control;
}

namespace kit {

// Row selection and deletion of a list window: the one procedure both list windows run on their list
// dw_show. A plain click selects one row, Shift+click a range from the anchor, Ctrl+click toggles a row;
// a press outside the rows on a header marks it for the header sort; cb_select selects all or cancels
// by its caption; a double-click selects one row and deletes at once; cb_del asks and moves the selected
// rows (or the current one) into the list's pending deletions, which the window's save writes.
//
// The window keeps the state (il_currow, ib_clicked, is_clickedtitle) and says where it differs:
//
//     kit::attach<kit::ListSelection>(dw_show, kit::ListSelection::State{&il_currow, &ib_clicked,
//         &is_clickedtitle}, kit::ListSelection::Buttons{cb_select, cb_del, cb_save}, differences);
class ListSelection : public Behaviour
{
    Q_OBJECT
public:
    struct State
    {
        long *il_currow;
        bool *ib_clicked;
        QString *is_clickedtitle;
    };
    struct Buttons
    {
        QPushButton *cb_select;
        QPushButton *cb_del;
        QPushButton *cb_save;
    };
    struct Differences
    {
        // While true the list takes no click or double-click (an entry form shows in its place).
        std::function<bool()> editMode;
        // Given the focus first by the select-all button and by every deletion, also one that ends at once.
        QPointer<QWidget> focusFirst;
        // Asked for each selected row in order after Yes; true refuses the whole deletion (it tells the user).
        std::function<bool(long row)> refuses;
        // Shows the number of rows left after a deletion.
        std::function<void(long count)> showCount;
        // Runs after the rows are removed, before the buttons are set.
        std::function<void()> afterDeletion;
        // Disabled with cb_select and cb_del when the deletion leaves the list empty.
        QList<QPointer<QWidget>> disableWhenEmpty;
    };

    ListSelection(rt::dw::Control *list, State state, Buttons buttons, Differences differences);

    static QString selectAllCaption(); // "全选[&A]"
    static QString cancelCaption(); // "取消[&C]"

    // The handlers. The constructor makes the list's clicked and doubleclicked run the first two.
    long clicked(long row, const QString &dwo);
    long doubleclicked(long row, const QString &dwo);
    long cb_select_clicked();
    long cb_del_clicked();

private:
    void noAnchor();

    QPointer<rt::dw::Control> m_list;
    State m_state;
    Buttons m_buttons;
    Differences m_diff;
};

} // namespace kit

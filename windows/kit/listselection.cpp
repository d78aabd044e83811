#include "windows/kit/listselection.h"

#include "runtime/dw/control.h"
#include "runtime/ui/messagebox.h"

#include <QApplication>
#include <QPushButton>

namespace kit {

ListSelection::ListSelection(rt::dw::Control *list, State state, Buttons buttons, Differences differences)
    : Behaviour(list)
    , m_list(list)
    , m_state(state)
    , m_buttons(buttons)
    , m_diff(std::move(differences))
{
    if (list) {
        list->onClicked = [this](long row, const QString &dwo) { return clicked(row, dwo); };
        list->onDoubleClicked = [this](long row, const QString &dwo) { return doubleclicked(row, dwo); };
    }
}

QString ListSelection::selectAllCaption()
{
    return QStringLiteral("全选[&A]");
}

QString ListSelection::cancelCaption()
{
    return QStringLiteral("取消[&C]");
}

void ListSelection::noAnchor()
{
    *m_state.il_currow = 0;
    *m_state.ib_clicked = false;
}

long ListSelection::clicked(long row, const QString &dwo)
{
    if (!m_list || (m_diff.editMode && m_diff.editMode()))
        return 0;
    rt::dw::Control *dw = m_list;
    if (row < 1) {
        // A press on a header waits for the sort on release. 序号 names no column: the sort then orders
        // nothing but still turns the direction. The empty area below the rows does nothing.
        const rt::dw::Object *o = dwo.isEmpty() ? nullptr : dw->object(dwo);
        if (o && o->band == rt::dw::Band::Header) {
            *m_state.is_clickedtitle = dwo;
            dw->modify(dwo + QStringLiteral(".Border=5"));
            return 0;
        }
        return 1;
    }
    const long n = dw->rowCount();
    if (n < 1)
        return 0;
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    long &il_currow = *m_state.il_currow;
    bool &ib_clicked = *m_state.ib_clicked;
    if (keys & Qt::ShiftModifier) {
        dw->selectRow(0, false);
        if (il_currow == 0) {
            dw->selectRow(row, true);
        } else {
            dw->selectRows(il_currow, row, true);
        }
        if (!ib_clicked)
            il_currow = row;
        ib_clicked = true;
    } else if (keys & Qt::ControlModifier) {
        dw->selectRow(row, !dw->isSelected(row));
        if (!ib_clicked)
            il_currow = row;
        ib_clicked = true;
    } else {
        dw->selectRow(0, false);
        noAnchor();
        dw->selectRow(row, true);
    }
    m_buttons.cb_select->setText(dw->getSelectedRow(0) > 0 ? cancelCaption() : selectAllCaption());
    return 1;
}

long ListSelection::doubleclicked(long row, const QString &)
{
    if (!m_list || (m_diff.editMode && m_diff.editMode()))
        return 0;
    if (row < 1)
        return 0;
    m_list->selectRow(0, false);
    m_list->selectRow(row, true);
    m_buttons.cb_select->setText(cancelCaption());
    cb_del_clicked();
    return 0;
}

long ListSelection::cb_select_clicked()
{
    if (m_diff.focusFirst)
        m_diff.focusFirst->setFocus();
    if (!m_list)
        return 0;
    const long n = m_list->rowCount();
    if (n < 1)
        return 0;
    // The caption decides, not the rows' marks.
    if (m_buttons.cb_select->text() == selectAllCaption()) {
        m_list->selectRow(0, true);
        m_buttons.cb_select->setText(cancelCaption());
        *m_state.il_currow = n;
        *m_state.ib_clicked = true;
    } else {
        m_list->selectRow(0, false);
        m_buttons.cb_select->setText(selectAllCaption());
        noAnchor();
    }
    return 0;
}

long ListSelection::cb_del_clicked()
{
    if (m_diff.focusFirst)
        m_diff.focusFirst->setFocus();
    if (!m_list)
        return 0;
    rt::dw::Control *dw = m_list;
    const long current = dw->getRow();
    if (current < 1)
        return 0;
    long count = dw->rowCount();
    if (count < 1)
        return 0;
    long selected = 0;
    for (long r = dw->getSelectedRow(0); r > 0 && selected < 2; r = dw->getSelectedRow(r))
        ++selected;
    if (selected == 0) {
        dw->selectRow(current, true);
        selected = 1;
        if (m_buttons.cb_select->text() == selectAllCaption())
            m_buttons.cb_select->setText(cancelCaption());
    }
    const QString question
        = selected == 1 ? QStringLiteral("是否删除当前记录？") : QStringLiteral("是否删除所选记录？");
    if (rt::messageBox(QStringLiteral("提示信息"), question, rt::Icon::Exclamation, rt::Buttons::YesNo, 2) != 1) {
        dw->selectRow(0, false);
        m_buttons.cb_select->setText(selectAllCaption());
        noAnchor();
        return 0;
    }
    if (m_diff.refuses) {
        for (long r = dw->getSelectedRow(0); r > 0; r = dw->getSelectedRow(r))
            if (m_diff.refuses(r))
                return 0;
    }
    dw->deleteSelectedRows();
    count = dw->rowCount();
    if (m_diff.showCount)
        m_diff.showCount(count);
    m_buttons.cb_select->setText(selectAllCaption());
    if (m_diff.afterDeletion)
        m_diff.afterDeletion();
    if (count == 0) {
        m_buttons.cb_select->setEnabled(false);
        m_buttons.cb_del->setEnabled(false);
        for (const QPointer<QWidget> &w : m_diff.disableWhenEmpty)
            if (w)
                w->setEnabled(false);
    }
    m_buttons.cb_save->setEnabled(true);
    noAnchor();
    return 0;
}

} // namespace kit

#include "windows/kit/selectall.h"

#include "runtime/text/gbk.h"
#include "runtime/ui/controls.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace kit {

SelectAll::SelectAll(QLineEdit *edit)
    : Behaviour(edit)
{
}

long SelectAll::getfocus(QLineEdit *edit)
{
    if (!edit)
        return 0;
    // An edit mask is a single-line edit of the runtime: both select by bytes from 1.
    if (auto *sle = qobject_cast<rt::SingleLineEdit *>(edit))
        sle->selectText(1, rt::gbk::length(sle->text()));
    else
        edit->selectAll();
    return 0;
}

bool SelectAll::filter(QEvent *event)
{
    // A focus-out can arrive while the edit is being destroyed and is only a QWidget by then.
    auto *edit = qobject_cast<QLineEdit *>(carrier());
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        m_pendingClick = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        getfocus(edit);
        break;
    case QEvent::MouseButtonRelease:
        if (m_pendingClick) {
            m_pendingClick = false;
            getfocus(edit);
        }
        break;
    case QEvent::FocusOut:
        m_pendingClick = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace kit

/*
 * Wraps one rt::Tooltip and gives each registered control a numeric tool id, which later calls
 * pass back together with the control. Texts are cut by GBK byte length before they reach the
 * tooltip, and mouse moves arrive through of_relaymsg.
 */
#include "shared/objects/uo_tooltip.h"

#include "runtime/text/gbk.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/window.h"

#include <QRect>
#include <QWidget>

uo_tooltip::uo_tooltip()
    : m_hwndtt(std::make_unique<rt::Tooltip>())
{
}

// Defined here because the header only forward-declares rt::Tooltip, and unique_ptr needs the
// complete type to delete it.
uo_tooltip::~uo_tooltip() = default;

qint16 uo_tooltip::of_addtool(QWidget *object, const QString &tiptext, qint16 flags)
{
    // The id is used up whether or not the registration succeeds.
    const qint32 uid = m_toolid++;
    const QString text = rt::gbk::left(tiptext, 80);
    // The tool covers the control's size at registration; of_updatetiprect sets another area
    // later.
    const QRect rect = object ? QRect(0, 0, object->width(), object->height()) : QRect();
    if (!m_hwndtt || !m_hwndtt->addTool(object, uid, text, flags, rect)) {
        rt::messageBox(
            QStringLiteral("出错信息"), QStringLiteral("注册控件出错！"), rt::Icon::StopSign, rt::Buttons::OK);
        return -1;
    }
    return qint16(uid);
}

void uo_tooltip::of_relaymsg(QWidget *object)
{
    if (!m_hwndtt)
        return;
    // Reads the message being handled at this moment, so it must be called from within the
    // handling of that mouse move.
    const rt::Message &m = rt::message();
    m_hwndtt->relay(object, m.wordParm, m.longParm);
}

void uo_tooltip::of_settiptext(QWidget *object, qint32 uid, const QString &tiptext)
{
    // The named buffer keeps the bytes alive while the overload below reads them through the
    // pointer.
    const QByteArray buffer = rt::gbk::encode(rt::gbk::left(tiptext, 255));
    of_settiptext(object, uid, buffer.constData());
}

void uo_tooltip::of_settiptext(QWidget *object, qint32 uid, const char *tiptext)
{
    if (m_hwndtt)
        m_hwndtt->updateTipText(object, uid, tiptext ? rt::gbk::decode(QByteArray(tiptext)) : QString());
}

void uo_tooltip::of_updatetiprect(QWidget *object, qint32 uid, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    // right and bottom are exclusive, while a QRect built from two points includes both: left 0
    // and right 100 become columns 0 to 99, a width of 100.
    if (m_hwndtt)
        m_hwndtt->newToolRect(object, uid, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void uo_tooltip::of_settrack(QWidget *object, qint16 uid, std::optional<bool> status)
{
    if (m_hwndtt)
        m_hwndtt->trackActivate(object, uid, status.value_or(false));
}

void uo_tooltip::of_settipposition(qint16 x, qint16 y)
{
    if (m_hwndtt)
        m_hwndtt->trackPosition(QPoint(x, y));
}

void uo_tooltip::of_setfont(const QFont &font)
{
    if (m_hwndtt)
        m_hwndtt->setFont(font);
}

#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace rt {
class Tooltip;
}

// Balloon tips for the controls of one window. The window holds one as iuo_tooltip, registers its
// controls with their tags in its open event, and the kit's relay passes every mouse move to it.
class uo_tooltip
{
public:
    static constexpr qint16 ttf_centertip = 2;
    static constexpr qint16 ttf_rtlreading = 4;
    static constexpr qint16 ttf_subclass = 16;
    static constexpr qint16 ttf_track = 32;
    static constexpr qint16 ttf_absolute = 128;
    static constexpr qint16 ttf_transparent = 256;

    uo_tooltip(); // constructor: makes the tooltip window
    ~uo_tooltip(); // destructor: destroys it with every tool
    uo_tooltip(const uo_tooltip &) = delete;
    uo_tooltip &operator=(const uo_tooltip &) = delete;

    // Registers `object` with the first 80 bytes of `tiptext`; the new tool's id, or -1 after the error box.
    qint16 of_addtool(QWidget *object, const QString &tiptext, qint16 flags);
    // Hands the mouse move now being handled (the message object's word and long parameters) to the tip.
    void of_relaymsg(QWidget *object);
    // New text for a tool: the first 255 bytes of `tiptext`.
    void of_settiptext(QWidget *object, qint32 uid, const QString &tiptext);
    // The same from a NUL-terminated GBK text.
    void of_settiptext(QWidget *object, qint32 uid, const char *tiptext);
    // New area of a tool, in client pixels of the control.
    void of_updatetiprect(QWidget *object, qint32 uid, qint32 left, qint32 top, qint32 right, qint32 bottom);
    // Tracking of a ttf_track tool: on for true, off for false or null.
    void of_settrack(QWidget *object, qint16 uid, std::optional<bool> status);
    void of_settipposition(qint16 x, qint16 y); // screen pixels
    void of_setfont(const QFont &font);

    // The tooltip window (hwndtt); nullptr when it could not be made.
    rt::Tooltip *hwndtt() const { return m_hwndtt.get(); }
    qint32 toolid() const { return m_toolid; }

private:
    std::unique_ptr<rt::Tooltip> m_hwndtt;
    qint32 m_toolid = 1;
};

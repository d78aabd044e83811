#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

namespace rt {

class TipBalloon;

// Whether the screen shows what lies behind a window's see-through parts. An X server does so only while a
// compositing manager runs; without one they come out black. Tests put another answer in place (an empty
// function restores the screen's).
bool screenShowsTranslucency();
void setTranslucencyProbe(std::function<bool()> probe);

// The tooltip control: a balloon that shows the text of the tool under the mouse. It sees the mouse only
// through relayed moves (relay), so a tip shows exactly when its owner relays; nothing is set on the
// controls themselves. Tools are kept per control with an id; each object is independent of the others.
class Tooltip : public QObject
{
    Q_OBJECT
public:
    // Tool flags, as the callers pass them.
    enum Flag
    {
        CenterTip = 2,
        RtlReading = 4,
        Subclass = 16,
        Track = 32,
        Absolute = 128,
        Transparent = 256
    };

    Tooltip();
    ~Tooltip() override;

    // Registers a tool: the area `rect` (client pixels of `control`) shows `text`. False when the control is
    // missing or already carries a tool under this id.
    bool addTool(QWidget *control, int id, const QString &text, int flags, const QRect &rect);
    bool hasTool(const QWidget *control, int id) const;
    QString toolText(const QWidget *control, int id) const;
    QRect toolRect(const QWidget *control, int id) const;
    int toolCount() const;

    // A mouse move over `control`: `keyFlags` the mouse-key flags, `point` the packed client position
    // (low 16 bits x, high 16 bits y, each signed), as a window's mouse-move message carries them.
    void relay(QWidget *control, qulonglong keyFlags, qlonglong point);

    void updateTipText(QWidget *control, int id, const QString &text);
    void newToolRect(QWidget *control, int id, const QRect &rect);
    void trackActivate(QWidget *control, int id, bool on);
    void trackPosition(const QPoint &screen);
    void setFont(const QFont &font);

    // Delays in milliseconds: before a tip shows, how long it stays, and before the next tool's tip shows
    // while one was just visible.
    void setDelays(int initial, int autoPop, int reshow);

    // What shows now, for tests and for the owner.
    bool isTipVisible() const;
    QString visibleText() const;
    QWidget *visibleControl() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tool
    {
        QPointer<QWidget> control;
        int id = 0;
        QString text;
        int flags = 0;
        QRect rect;
    };
    Tool *find(const QWidget *control, int id);
    const Tool *find(const QWidget *control, int id) const;
    Tool *toolAt(const QWidget *control, const QPoint &point);
    void forget(QObject *control);
    void hide();
    void show(const Tool &tool);
    void showCurrent();
    void popDown();

    QList<Tool> m_tools;
    QPointer<TipBalloon> m_balloon;
    QTimer *m_showTimer = nullptr;
    QTimer *m_popTimer = nullptr;
    // The tool the mouse is over (control and id), and whether its tip already popped down.
    QPointer<QWidget> m_currentControl;
    int m_currentId = 0;
    bool m_popped = false;
    QPoint m_lastScreenPos;
    qint64 m_lastHidden = 0;
    QPointer<QWidget> m_trackControl;
    int m_trackId = 0;
    QPoint m_trackPos;
    QFont m_font;
    bool m_fontSet = false;
    int m_initial = 500;
    int m_autoPop = 5000;
    int m_reshow = 100;
};

} // namespace rt

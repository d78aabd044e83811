/*
 * Shows one balloon per Tooltip for rectangles registered on widgets. Mouse positions enter
 * through relay(), which finds the tool under the point and starts the show timer; when it fires,
 * showCurrent() calls show() to build or reuse the balloon, and the pop timer hides it later.
 * Tools flagged Track can also be shown without a delay through trackActivate(), at the spot
 * trackPosition() stored. The current control and id link these paths: they decide whether a move
 * reaches a new tool, whether a text change redraws the balloon and whether an event closes it.
 */
#include "runtime/ui/tooltip.h"

#include "runtime/ui/application.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace rt {

namespace {

// Empty until setTranslucencyProbe() fills it; a function-local static, so it exists whenever it
// is first asked for.
std::function<bool()> &translucencyProbe()
{
    static std::function<bool()> probe;
    return probe;
}

} // namespace

// An installed probe overrides the detection. Without one only X11 is examined; every other
// platform counts as translucent.
bool screenShowsTranslucency()
{
    if (translucencyProbe())
        return translucencyProbe()();
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return xSelectionOwned("_NET_WM_CM_S");
    return true;
}

// An empty function brings the platform detection back.
void setTranslucencyProbe(std::function<bool()> probe)
{
    translucencyProbe() = std::move(probe);
}

// The balloon itself: a frameless tip window with rounded corners and a stem pointing at the mouse. Where the
// screen shows translucency its corners are see-through; elsewhere it is opaque and cut to its outline.
class TipBalloon : public QWidget
{
public:
    explicit TipBalloon(bool translucent)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
        , m_translucent(translucent)
    {
        if (translucent) {
            setAttribute(Qt::WA_TranslucentBackground);
        } else {
            QPalette p = palette();
            p.setColor(QPalette::Window, Fill);
            setPalette(p);
            setAutoFillBackground(true);
        }
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("rt_tooltip_balloon"));
    }

    bool isTranslucent() const { return m_translucent; }

    // Measures, resizes and, when opaque, cuts the mask again. The mask comes last because
    // outline() reads the new width() and height().
    void setTip(const QString &text, const QFont &font)
    {
        m_text = text;
        setFont(font);
        const QFontMetrics fm(font);
        // Text wraps at 400 pixels, but the rectangle returned is what the text takes, so a short
        // tip gives a narrow balloon.
        const QRect r = fm.boundingRect(QRect(0, 0, 400, 10000), Qt::TextWordWrap, m_text);
        m_textSize = r.size();
        // The extra 2 is a pixel of border on each side. A text of 100 x 16 gives 114 x 40, and
        // paintEvent() draws it from (7, 17), which leaves 7 pixels on the right and below.
        resize(m_textSize.width() + 2 * Pad + 2, m_textSize.height() + 2 * Pad + Stem + 2);
        if (!m_translucent)
            setMask(shape());
        update();
    }
    QString text() const { return m_text; }
    static constexpr int Stem = 10;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Opaque, the edge has nothing behind it to blend with: the mask cuts it on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, m_translucent);
        p.setPen(QPen(QColor(118, 118, 118), 1));
        p.setBrush(Fill);
        p.drawPath(outline());
        p.setPen(Qt::black);
        p.drawText(QRect(Pad + 1, Stem + Pad + 1, m_textSize.width(), m_textSize.height()), Qt::TextWordWrap, m_text);
    }

private:
    QPainterPath outline() const
    {
        // Antialiased, the border straddles the pixels' centres; opaque, it lies on whole pixels.
        const qreal in = m_translucent ? 0.5 : 0.0;
        const QRectF body(in, Stem + in, width() - 1.0, height() - Stem - 1.0);
        QPainterPath path;
        path.addRoundedRect(body, 6, 6);
        QPainterPath stem;
        // The stem's base lies just below the top edge of the body, so that the union yields one
        // outline with no line across the joint. Its point is at x = 14.
        stem.moveTo(14, Stem + 1);
        stem.lineTo(14, in);
        stem.lineTo(26, Stem + 1);
        stem.closeSubpath();
        return path.united(stem);
    }

    // The opaque balloon's shape: its outline with the border's width around it.
    QRegion shape() const
    {
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        const QPainterPath inside = outline();
        return QRegion(inside.united(stroker.createStroke(inside)).toFillPolygon().toPolygon());
    }

    static constexpr int Pad = 6;
    static inline const QColor Fill = QColor(255, 255, 225);
    bool m_translucent;
    QString m_text;
    QSize m_textSize;
};

Tooltip::Tooltip()
{
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, &Tooltip::showCurrent);
    m_popTimer = new QTimer(this);
    m_popTimer->setSingleShot(true);
    connect(m_popTimer, &QTimer::timeout, this, &Tooltip::popDown);
}

Tooltip::~Tooltip()
{
    // The balloon is a window without a parent, so nothing else deletes it; the timers are
    // children of this object.
    delete m_balloon;
}

// The pointer leads into m_tools and holds only until a tool is added or removed.
Tooltip::Tool *Tooltip::find(const QWidget *control, int id)
{
    for (Tool &t : m_tools)
        if (t.control == control && t.id == id)
            return &t;
    return nullptr;
}

const Tooltip::Tool *Tooltip::find(const QWidget *control, int id) const
{
    for (const Tool &t : m_tools)
        if (t.control == control && t.id == id)
            return &t;
    return nullptr;
}

// Where rectangles overlap, the tool added first wins. An empty rectangle contains no point, so
// such a tool never answers the mouse.
Tooltip::Tool *Tooltip::toolAt(const QWidget *control, const QPoint &point)
{
    for (Tool &t : m_tools)
        if (t.control == control && t.rect.contains(point))
            return &t;
    return nullptr;
}

// The pair of control and id is the key: a second tool with the same pair is refused and the first
// stays unchanged.
bool Tooltip::addTool(QWidget *control, int id, const QString &text, int flags, const QRect &rect)
{
    if (!control || find(control, id))
        return false;
    // Must be worked out before the append, which would make it true every time. It keeps the
    // filter and the destroyed connection to one per control, however many tools that control has.
    const bool known
        = std::any_of(m_tools.cbegin(), m_tools.cend(), [control](const Tool &t) { return t.control == control; });
    m_tools.append({ control, id, text, flags, rect });
    if (!known) {
        // The balloon goes when the mouse leaves, a button is pressed or the control disappears.
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, &Tooltip::forget);
    }
    return true;
}

bool Tooltip::hasTool(const QWidget *control, int id) const
{
    return find(control, id) != nullptr;
}

QString Tooltip::toolText(const QWidget *control, int id) const
{
    const Tool *t = find(control, id);
    return t ? t->text : QString();
}

QRect Tooltip::toolRect(const QWidget *control, int id) const
{
    const Tool *t = find(control, id);
    return t ? t->rect : QRect();
}

int Tooltip::toolCount() const
{
    return int(std::count_if(m_tools.cbegin(), m_tools.cend(), [](const Tool &t) { return !t.control.isNull(); }));
}

void Tooltip::forget(QObject *control)
{
    // Guarded pointers are already null when destroyed() is emitted, so comparing with the address
    // alone would miss the dying control's tools.
    m_tools.removeIf([control](const Tool &t) { return t.control.isNull() || t.control == control; });
    if (m_currentControl.isNull() || m_currentControl == control) {
        m_currentControl = nullptr;
        hide();
    }
}

void Tooltip::relay(QWidget *control, qulonglong keyFlags, qlonglong point)
{
    Q_UNUSED(keyFlags)
    if (!control)
        return;
    // x is in the low 16 bits and y in the next 16, both signed: 0x0014000A is (10, 20), and a low
    // half of 0xFFFF is x = -1.
    const QPoint pos(qint16(point & 0xFFFF), qint16((point >> 16) & 0xFFFF));
    // Stored before the same-tool return below, so that a tip appearing after its delay stands by
    // the latest mouse position.
    m_lastScreenPos = control->mapToGlobal(pos);
    Tool *tool = toolAt(control, pos);
    if (!tool) {
        m_currentControl = nullptr;
        m_currentId = 0;
        m_showTimer->stop();
        hide();
        return;
    }
    if (tool->control == m_currentControl && tool->id == m_currentId)
        return; // still over the same tool: the tip stays where it is, or stays popped down
    // Moving on from a tip that is showing, or was hidden less than m_reshow ms ago, uses the
    // shorter path: with m_reshow at 100 and a tip hidden 40 ms ago, the wait is 100 instead of
    // m_initial. Read before hide(), because with m_reshow at 0 only the visibility can make it
    // true.
    const bool wasVisible = isTipVisible() || QDateTime::currentMSecsSinceEpoch() - m_lastHidden < m_reshow;
    hide();
    m_currentControl = tool->control;
    m_currentId = tool->id;
    m_popped = false;
    m_showTimer->start(wasVisible ? m_reshow : m_initial);
}

void Tooltip::showCurrent()
{
    if (m_popped)
        return;
    // Looked up again because the tool may have been removed, or its text changed, while the timer
    // ran.
    const Tool *tool = find(m_currentControl, m_currentId);
    if (!tool || !tool->control->isVisible() || tool->text.isEmpty())
        return;
    show(*tool);
    // An m_autoPop of 0 leaves the tip up until something else hides it.
    if (m_autoPop > 0)
        m_popTimer->start(m_autoPop);
}

void Tooltip::show(const Tool &tool)
{
    // Checked at every tip: a compositing manager may have started or ended meanwhile.
    const bool translucent = screenShowsTranslucency();
    // Translucency is fixed when the balloon is constructed, so a change needs a new one.
    if (m_balloon && m_balloon->isTranslucent() != translucent)
        delete m_balloon;
    if (!m_balloon)
        m_balloon = new TipBalloon(translucent);
    m_balloon->setTip(tool.text, m_fontSet ? m_font : QApplication::font("QTipLabel"));
    QPoint at;
    if (tool.flags & CenterTip) {
        const QRect r(tool.control->mapToGlobal(tool.rect.topLeft()), tool.rect.size());
        at = QPoint(r.center().x() - 20, r.bottom() + 2);
    } else if (tool.flags & Track) {
        at = m_trackPos;
    } else {
        at = m_lastScreenPos + QPoint(-20, 20);
    }
    // Keep the balloon on the screen it shows on.
    if (QScreen *screen = QGuiApplication::screenAt(at)) {
        const QRect avail = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the balloon
        // is wider than the screen. With a left of 0, a right of 1919 and a width of 114, x stays
        // within 0 to 1805.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - m_balloon->width())));
        at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() - m_balloon->height())));
    }
    m_balloon->move(at);
    m_balloon->show();
}

// The current tool is kept, so relay() sees further moves over it as no change and does not open
// the tip again.
void Tooltip::popDown()
{
    m_popped = true;
    hide();
}

void Tooltip::hide()
{
    m_showTimer->stop();
    m_popTimer->stop();
    if (m_balloon && m_balloon->isVisible()) {
        m_balloon->hide();
        // Set only when a balloon really was showing; repeated calls must not prolong the quick
        // reshow in relay().
        m_lastHidden = QDateTime::currentMSecsSinceEpoch();
    }
}

void Tooltip::updateTipText(QWidget *control, int id, const QString &text)
{
    Tool *tool = find(control, id);
    if (!tool)
        return;
    tool->text = text;
    // A tip still waiting for its timer needs nothing here, since showCurrent() reads the new
    // text.
    if (isTipVisible() && m_currentControl == control && m_currentId == id) {
        if (text.isEmpty())
            hide();
        else
            show(*tool);
    }
}

void Tooltip::newToolRect(QWidget *control, int id, const QRect &rect)
{
    if (Tool *tool = find(control, id))
        tool->rect = rect;
}

// Ignores tools without the Track flag. Switching off works only for the tool being tracked; a
// call for another one changes nothing.
void Tooltip::trackActivate(QWidget *control, int id, bool on)
{
    Tool *tool = find(control, id);
    if (!tool || !(tool->flags & Track))
        return;
    if (on) {
        m_trackControl = control;
        m_trackId = id;
        m_currentControl = control;
        m_currentId = id;
        m_popped = false;
        show(*tool);
    } else if (m_trackControl == control && m_trackId == id) {
        m_trackControl = nullptr;
        if (m_currentControl == control && m_currentId == id)
            m_currentControl = nullptr;
        hide();
    }
}

void Tooltip::trackPosition(const QPoint &screen)
{
    // Kept even while nothing is tracked, so that a later trackActivate() opens at this place.
    m_trackPos = screen;
    if (m_trackControl && m_balloon && m_balloon->isVisible())
        m_balloon->move(screen);
}

void Tooltip::setFont(const QFont &font)
{
    m_font = font;
    m_fontSet = true;
    if (m_balloon && m_balloon->isVisible())
        m_balloon->setTip(m_balloon->text(), m_font);
}

// Negative values become 0. Timers already running keep the delay they were started with.
void Tooltip::setDelays(int initial, int autoPop, int reshow)
{
    m_initial = qMax(0, initial);
    m_autoPop = qMax(0, autoPop);
    m_reshow = qMax(0, reshow);
}

bool Tooltip::isTipVisible() const
{
    return m_balloon && m_balloon->isVisible();
}

QString Tooltip::visibleText() const
{
    return isTipVisible() ? m_balloon->text() : QString();
}

QWidget *Tooltip::visibleControl() const
{
    return isTipVisible() ? m_currentControl.data() : nullptr;
}

bool Tooltip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // A tracked control is exempt: its tip ends through trackActivate(), not because the mouse
        // left. For others, clearing the current control lets the next move over the same tool
        // start a new tip.
        if (m_currentControl == watched && !(m_trackControl == watched)) {
            m_currentControl = nullptr;
            m_currentId = 0;
            hide();
        }
        break;
    default:
        break;
    }
    // The event is passed on, so the control still receives the click or key that closed its tip.
    return QObject::eventFilter(watched, event);
}

} // namespace rt

#include "runtime/ui/controls.h"

#include "runtime/files/path.h"
#include "runtime/files/regularfile.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr char tagProperty[] = "rt_tag";
constexpr char tabProperty[] = "rt_tab";
constexpr char radioGroupName[] = "rt_radioGroup";

// 宋体's blanks, digits and Latin letters are half a Chinese character wide, and the layouts' spaced captions
// were drawn by that measure: AR PL UMing keeps it, Noto CJK's blank is a quarter. Noto CJK also maps the
// Kangxi radicals onto the glyphs of 日, 人 and their like, so a PDF's text layer reads radicals in its place.
const QString mingCjk = QStringLiteral("AR PL UMing CN");
const QString serifCjk = QStringLiteral("Noto Serif CJK SC");
const QString sansCjk = QStringLiteral("Noto Sans CJK SC");

QString firstInstalled(const QStringList &candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &c : candidates) {
        for (const QString &f : installed) {
            if (f.compare(c, Qt::CaseInsensitive) == 0)
                return f;
        }
    }
    return {};
}

QString resolveFamily(const QString &face)
{
    static const QStringList song = { QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("宋体_GB2312"),
        QStringLiteral("SimSun"), QStringLiteral("NSimSun") };
    static const QStringList kai = { QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"), QStringLiteral("KaiTi"),
        QStringLiteral("KaiTi_GB2312") };
    static const QStringList hei = { QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("微软雅黑"),
        QStringLiteral("Microsoft YaHei") };
    static const QStringList fang
        = { QStringLiteral("仿宋_GB2312"), QStringLiteral("仿宋"), QStringLiteral("FangSong") };
    auto is = [&face](const QStringList &names) {
        return std::any_of(names.begin(), names.end(),
            [&face](const QString &n) { return n.compare(face, Qt::CaseInsensitive) == 0; });
    };
    static const QStringList zhongsong = { QStringLiteral("华文中宋"), QStringLiteral("STZhongsong") };
    static const QStringList courier = { QStringLiteral("Courier New"), QStringLiteral("Courier") };
    QString found;
    if (is(zhongsong))
        // A heavier Song; in its absence the Ming face drawn bold, which keeps the printed text searchable.
        found = firstInstalled({ QStringLiteral("STZhongsong"), mingCjk, serifCjk, sansCjk });
    else if (is(courier))
        // Liberation Mono has Courier New's metrics, so the layouts' fixed-width fields keep their length.
        found = firstInstalled({ face, QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
            QStringLiteral("DejaVu Sans Mono") });
    else if (face.compare(QLatin1String("Wingdings 2"), Qt::CaseInsensitive) == 0)
        found = firstInstalled({ face, QStringLiteral("DejaVu Sans") });
    else if (is(song))
        found = firstInstalled({ mingCjk, serifCjk, sansCjk });
    else if (is(fang))
        found = firstInstalled({ serifCjk, sansCjk });
    else if (is(kai))
        found = firstInstalled({ QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL KaitiM GB"),
            QStringLiteral("LXGW WenKai"), QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), serifCjk, sansCjk });
    else if (is(hei))
        found = firstInstalled({ sansCjk, serifCjk });
    else
        found = firstInstalled({ face });
    return found.isEmpty() ? face : found;
}

// Character index of a byte position (from 0) in a GBK text, never inside a double-byte character.
int charIndexOfByte(const QString &text, int bytes)
{
    int counted = 0;
    int i = 0;
    while (i < text.size() && counted < bytes) {
        const int step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int width = gbk::length(text.mid(i, step));
        if (counted + width > bytes)
            break;
        counted += width;
        i += step;
    }
    return i;
}

void setControlText(QWidget *control, const QString &text)
{
    if (qobject_cast<Picture *>(control))
        return;
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(control))
        l->setText(text);
    else if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(control))
        g->setTitle(text);
}

const char *const designedWidthProperty = "qorvi_designed_width";

// A check box or radio button whose text does not fit its box grows to the right, as a left-aligned text runs
// on: the style's indicator and its gap are wider than those the layouts were drawn for.
void fitToText(QAbstractButton *button)
{
    const QVariant designed = button->property(designedWidthProperty);
    if (designed.isValid())
        button->resize(std::max(designed.toInt(), button->sizeHint().width()), button->height());
}

bool isDateSlot(QChar c)
{
    return QStringLiteral("ymdhsf").contains(c.toLower());
}

// A date or time mask: its letters are date and time places alone, and it has no digit place of its own.
bool isDateTimeMask(const QString &mask)
{
    bool places = false;
    for (const QChar c : mask) {
        if (c == u'#' || (c.isLetter() && !isDateSlot(c)))
            return false;
        places = places || c.isLetter();
    }
    return places;
}

} // namespace

bool takesEdit(const QString &before, const QString &after, int limitBytes)
{
    const qsizetype was = gbk::length(before);
    const qsizetype now = gbk::length(after);
    if (after.size() < before.size() && now <= was)
        return true;
    return gbk::canEncode(after) && (limitBytes <= 0 || now <= limitBytes || now <= was);
}

QString inputMaskOf(const QString &mask)
{
    if (mask.isEmpty())
        return {};
    const bool dateTime = isDateTimeMask(mask);
    QString qt;
    for (const QChar c : mask) {
        if (c == u'#' || (dateTime && isDateSlot(c))) {
            qt += u'0';
        } else {
            if (QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(c))
                qt += u'\\';
            qt += c;
        }
    }
    return qt + QStringLiteral("; ");
}

QString maskedText(const QLineEdit *edit)
{
    // The places take digits alone, so a digit anywhere means a place is filled.
    const QString text = edit->text();
    if (edit->inputMask().isEmpty())
        return text;
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? edit->displayText() : QString();
}

QString fontFamily(const QString &face)
{
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(face);
    if (it != cache.constEnd())
        return *it;
    const QString family = resolveFamily(face);
    cache.insert(face, family);
    return family;
}

QString symbolText(const QString &face, const QString &text)
{
    if (face.compare(QLatin1String("Wingdings 2"), Qt::CaseInsensitive) != 0 || !firstInstalled({ face }).isEmpty())
        return text;
    // The marks of that face the layouts use, as Unicode has them: "U" is the circled cross that stands before
    // an amount in capitals.
    QString out = text;
    out.replace(QLatin1Char('U'), QChar(0x2297));
    return out;
}

QFont font(const QString &face, int points, bool bold, bool italic, bool underline)
{
    const QString family = fontFamily(face);
    QFont f(family);
    QStringList families = { family };
    // Chinese in a Latin face comes from the Chinese face, not from whatever fontconfig picks first.
    for (const QString &fallback : { mingCjk, serifCjk, sansCjk }) {
        if (!families.contains(fallback))
            families << fallback;
    }
    f.setFamilies(families);
    f.setPointSize(points > 0 ? points : 9);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QColor colour(long value)
{
    return QColor(
        static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
}

void setTextColour(QWidget *control, const QColor &c)
{
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    control->setPalette(p);
}

void setBackColour(QWidget *control, const QColor &c)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

QColor buttonFaceColour()
{
    return QApplication::palette().color(QPalette::Button);
}

QString tagOf(const QWidget *control)
{
    return control ? control->property(tagProperty).toString() : QString();
}

void setTag(QWidget *control, const QString &tag)
{
    if (control)
        control->setProperty(tagProperty, tag);
}

int tabOrderOf(const QWidget *control)
{
    return control ? control->property(tabProperty).toInt() : 0;
}

void place(Window *window, QWidget *control, const ControlDef &def)
{
    if (window && control->parentWidget() != window->canvas())
        control->setParent(window->canvas());
    control->setObjectName(def.name);
    setTag(control, def.tag);
    control->setProperty(tabProperty, def.tab);
    if (def.font)
        control->setFont(*def.font);
    setControlText(control, def.text);
    control->setGeometry(units::toPixels(def.x, def.y, def.width, def.height));
    if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
        control->setProperty(designedWidthProperty, control->width());
        fitToText(static_cast<QAbstractButton *>(control));
    }
    // Controls that take the focus take it by Tab only when they have a tab number.
    if (control->focusPolicy() != Qt::NoFocus)
        control->setFocusPolicy(def.tab > 0 ? Qt::StrongFocus : Qt::ClickFocus);
    control->setHidden(!def.visible);
    control->setEnabled(def.enabled);
}

QWidget *control(const Window *window, const QString &name)
{
    if (!window || name.isEmpty())
        return nullptr;
    return window->canvas()->findChild<QWidget *>(name);
}

void applyTabOrder(Window *window)
{
    if (!window)
        return;
    QWidget *canvas = window->canvas();
    QList<QWidget *> chain;
    for (QWidget *w : canvas->findChildren<QWidget *>()) {
        if (tabOrderOf(w) > 0 && w->focusPolicy() != Qt::NoFocus)
            chain << w;
    }
    std::stable_sort(
        chain.begin(), chain.end(), [](const QWidget *a, const QWidget *b) { return tabOrderOf(a) < tabOrderOf(b); });
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));

    // Radio buttons exclude each other per enclosing group box, as the window shows them.
    for (QButtonGroup *g : canvas->findChildren<QButtonGroup *>(QString::fromLatin1(radioGroupName)))
        delete g;
    const QList<GroupBox *> boxes = canvas->findChildren<GroupBox *>();
    QHash<GroupBox *, QButtonGroup *> groups;
    for (RadioButton *r : canvas->findChildren<RadioButton *>()) {
        GroupBox *inside = nullptr;
        for (GroupBox *b : boxes) {
            if (b->parentWidget() == r->parentWidget() && b->geometry().contains(r->geometry())
                && (!inside || inside->geometry().contains(b->geometry())))
                inside = b;
        }
        QButtonGroup *&g = groups[inside];
        if (!g) {
            g = new QButtonGroup(canvas);
            g->setObjectName(QString::fromLatin1(radioGroupName));
            g->setExclusive(true);
        }
        r->setAutoExclusive(false);
        g->addButton(r);
    }
}

namespace {

bool takesTab(const QWidget *w, const QWidget *window)
{
    if (!w->isVisibleTo(window) || !w->isEnabled())
        return false;
    // Qt takes Tab focus from every radio button of an exclusive group but the one last focused; here each
    // numbered radio button is a stop of its own.
    if (qobject_cast<const QRadioButton *>(w))
        return w->focusPolicy() != Qt::NoFocus;
    return w->focusPolicy() & Qt::TabFocus;
}

} // namespace

QWidget *nextTabStop(const Window *window, QWidget *from, bool next)
{
    if (!window)
        return nullptr;
    QList<QWidget *> controls;
    bool placed = false;
    for (QWidget *w : window->canvas()->findChildren<QWidget *>()) {
        const QVariant tab = w->property(tabProperty);
        placed = placed || tab.isValid();
        if (tab.toInt() > 0)
            controls << w;
    }
    if (!placed)
        return nullptr;
    std::stable_sort(controls.begin(), controls.end(),
        [](const QWidget *a, const QWidget *b) { return tabOrderOf(a) < tabOrderOf(b); });
    QList<QWidget *> stops;
    for (QWidget *c : controls) {
        if (!takesTab(c, window))
            continue;
        qsizetype inner = 0;
        if (const auto *own = dynamic_cast<const TabStops *>(c)) {
            for (QWidget *s : own->tabStops()) {
                if (s && takesTab(s, window)) {
                    stops << s;
                    ++inner;
                }
            }
        }
        if (inner == 0)
            stops << c;
    }
    if (stops.isEmpty())
        return from;
    qsizetype at = -1;
    for (QWidget *w = from; w && at < 0 && w != window; w = w->parentWidget())
        at = stops.indexOf(w);
    if (at < 0)
        return next ? stops.first() : stops.last();
    const qsizetype n = stops.size();
    return stops.at((at + (next ? 1 : n - 1)) % n);
}

// SingleLineEdit

SingleLineEdit::SingleLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Checked before anything else hears of the edit: a refused one is taken back at once.
    connect(this, &QLineEdit::textEdited, this, &SingleLineEdit::takeEdit);
    // The text itself, not the signal's: a change taken back inside textEdited is still announced afterwards.
    connect(this, &QLineEdit::textChanged, this, [this] { m_accepted = text(); });
}

// Not a validator: Qt stops validating after a script has set a text the validator refuses, so a password
// loaded past the limit could then grow without bound.
void SingleLineEdit::takeEdit(const QString &text)
{
    if (!inputMask().isEmpty() || takesEdit(m_accepted, text, m_limit)) {
        m_dirty = true;
        return;
    }
    const int cursor = cursorPosition() - int(text.size() - m_accepted.size());
    const QString back = m_accepted;
    setText(back);
    setCursorPosition(std::clamp(cursor, 0, int(back.size())));
}

void SingleLineEdit::setLimit(int bytes)
{
    m_limit = bytes > 0 ? bytes : 0;
}

void SingleLineEdit::setPassword(bool on)
{
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool SingleLineEdit::isPassword() const
{
    return echoMode() == QLineEdit::Password;
}

void SingleLineEdit::selectText(int start, int length)
{
    const QString t = text();
    const int from = charIndexOfByte(t, std::max(start, 1) - 1);
    if (length <= 0) {
        setCursorPosition(from);
        return;
    }
    const int to = charIndexOfByte(t, std::max(start, 1) - 1 + length);
    setSelection(from, to - from);
}

QString SingleLineEdit::selectedText() const
{
    return QLineEdit::selectedText();
}

void SingleLineEdit::checkModified()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    Q_EMIT modified();
}

void SingleLineEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    Q_EMIT getfocus();
}

void SingleLineEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // A box or another application taking the focus for a while is not leaving the edit.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        checkModified();
    Q_EMIT losefocus();
}

void SingleLineEdit::keyPressEvent(QKeyEvent *e)
{
    QPointer<SingleLineEdit> self(this);
    Q_EMIT keydown(virtualKey(e), e->modifiers() & Qt::ShiftModifier ? 1u : 0u);
    if (!self)
        return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        checkModified();
        e->ignore(); // Enter belongs to the window (default button)
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void SingleLineEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    fitText();
}

void SingleLineEdit::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fitText();
}

// The layouts were drawn for fonts with a short line; the CJK faces have a tall one, so a low edit
// lets its text reach over the inner margin rather than cut the characters off.
void SingleLineEdit::fitText()
{
    const int lineHeight = QFontMetrics(font()).height();
    const int room = contentsRect().height() - 2;
    const int spare = room >= lineHeight ? 0 : std::min(2, (lineHeight - room + 1) / 2);
    const QMargins m = textMargins();
    setTextMargins(m.left(), -spare, m.right(), -spare);
}

// EditMask

// Digits alone, as many as the mask has places (and one decimal point where the field takes it), never a
// number beyond the maximum; the byte limit of the edit holds as in every single-line edit.
class NumberMaskValidator : public QValidator
{
public:
    explicit NumberMaskValidator(EditMask *edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }
    State validate(QString &input, int &) const override
    {
        int digits = 0;
        int points = 0;
        for (const QChar c : input) {
            if (c == u'.' && m_edit->m_decimal)
                ++points;
            else if (c.unicode() >= u'0' && c.unicode() <= u'9')
                ++digits;
            else
                return Invalid;
        }
        if (points > 1 || digits > m_edit->m_mask.size())
            return Invalid;
        if (m_edit->m_maximum && digits > 0) {
            const auto v = num::toDouble(input);
            if (v && *v > *m_edit->m_maximum)
                return Invalid;
        }
        return Acceptable;
    }

private:
    EditMask *m_edit;
};

EditMask::EditMask(QWidget *parent)
    : SingleLineEdit(parent)
{
}

bool EditMask::digitsOnly() const
{
    return !m_mask.isEmpty() && std::all_of(m_mask.begin(), m_mask.end(), [](QChar c) { return c == u'#'; });
}

void EditMask::setMask(const QString &mask)
{
    m_mask = mask;
    // A mask of digits alone is a number field: a Qt input mask would pad it with blanks and type over them.
    if (digitsOnly()) {
        setInputMask(QString());
        setValidator(new NumberMaskValidator(this));
        return;
    }
    setValidator(nullptr);
    setInputMask(inputMaskOf(mask));
}

void EditMask::setMaximum(std::optional<double> maximum)
{
    m_maximum = maximum;
}

void EditMask::setDecimalPoint(bool on)
{
    m_decimal = on;
}

void EditMask::setSpin(bool on, double step, std::optional<double> minimum)
{
    m_spin = on;
    m_step = step > 0 ? step : 1;
    m_minimum = minimum;
    if (on && !m_spinButtons) {
        m_spinButtons = new QWidget(this);
        m_spinButtons->setObjectName(QStringLiteral("rt_spin"));
        auto *up = new QToolButton(m_spinButtons);
        auto *down = new QToolButton(m_spinButtons);
        up->setObjectName(QStringLiteral("rt_spinUp"));
        down->setObjectName(QStringLiteral("rt_spinDown"));
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton *b : { up, down }) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            b->setAutoRaise(false);
        }
        connect(up, &QToolButton::clicked, this, [this] { spin(1); });
        connect(down, &QToolButton::clicked, this, [this] { spin(-1); });
    }
    if (m_spinButtons)
        m_spinButtons->setVisible(on);
    placeSpinButtons();
}

void EditMask::placeSpinButtons()
{
    if (!m_spinButtons || !m_spin) {
        setTextMargins(0, textMargins().top(), 0, textMargins().bottom());
        return;
    }
    const QRect inner = contentsRect();
    const int w = std::max(12, std::min(inner.height() * 2 / 3, 20));
    m_spinButtons->setGeometry(inner.right() - w + 1, inner.top(), w, inner.height());
    const QList<QToolButton *> buttons = m_spinButtons->findChildren<QToolButton *>();
    const int half = inner.height() / 2;
    for (QToolButton *b : buttons) {
        const bool up = b->objectName() == QLatin1String("rt_spinUp");
        b->setGeometry(0, up ? 0 : half, w, up ? half : inner.height() - half);
    }
    const QMargins m = textMargins();
    setTextMargins(m.left(), m.top(), w, m.bottom());
}

void EditMask::spin(int steps)
{
    if (!m_spin || isReadOnly() || !isEnabled())
        return;
    double v = num::toDouble(text()).value_or(0) + steps * m_step;
    if (m_minimum && v < *m_minimum)
        v = *m_minimum;
    if (m_maximum && v > *m_maximum)
        v = *m_maximum;
    // The step's own decimals: 1.2 + 0.1 is 1.3, not 1.3000000000000003.
    int decimals = 0;
    for (double s = m_step; decimals < 6 && std::abs(s - std::round(s)) > 1e-9; s *= 10)
        ++decimals;
    const double scale = std::pow(10.0, decimals);
    v = std::round(v * scale) / scale;
    const QString t = decimals == 0 ? num::toText(qint64(v)) : num::toText(v);
    int pos = 0;
    QString checked = t;
    if (validator() && validator()->validate(checked, pos) == QValidator::Invalid)
        return;
    setText(t);
    setEdited();
}

bool EditMask::isFull() const
{
    if (m_mask.isEmpty())
        return false;
    if (digitsOnly()) {
        const QString t = text();
        return std::count_if(t.begin(), t.end(), [](QChar c) { return c != u'.'; }) >= m_mask.size();
    }
    // The text leaves out the blank places alone: a mask's own blanks ("yyyy-mm-dd  hh:mm:ss") are kept.
    return hasAcceptableInput() && text().size() == displayText().size();
}

void EditMask::keyPressEvent(QKeyEvent *e)
{
    QPointer<EditMask> self(this);
    const QString before = text();
    SingleLineEdit::keyPressEvent(e);
    if (self && m_autoSkip && hasFocus() && text() != before && isFull())
        focusNextChild();
}

void EditMask::resizeEvent(QResizeEvent *e)
{
    SingleLineEdit::resizeEvent(e);
    placeSpinButtons();
}

// CommandButton

CommandButton::CommandButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void CommandButton::setDefault(bool on)
{
    m_default = on;
    QPushButton::setDefault(on); // drawn as the default button
}

void CommandButton::setCancel(bool on)
{
    m_cancel = on;
}

void CommandButton::keyPressEvent(QKeyEvent *e)
{
    QPointer<CommandButton> self(this);
    Q_EMIT keydown(virtualKey(e), e->modifiers() & Qt::ShiftModifier ? 1u : 0u);
    if (self)
        QPushButton::keyPressEvent(e);
}

// Qt's styles draw the focus frame only once the window has seen a Tab; the system's buttons show it for a focus
// given by a script (an Enter chain that ends on a button) as well.
void CommandButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    if (hasFocus())
        option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
}

bool CommandButton::showsFocus() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// StaticText

StaticText::StaticText(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setVertical(bool on)
{
    m_vertical = on;
    update();
}

void StaticText::paintEvent(QPaintEvent *e)
{
    if (!m_vertical) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QFontMetrics fm(font());
    const int step = std::max(fm.horizontalAdvance(QChar(0x4E2D)), fm.height() * 3 / 4);
    int y = 0;
    for (const QChar c : text()) {
        p.drawText(QRect(0, y, width(), step), Qt::AlignHCenter | Qt::AlignVCenter, QString(c));
        y += step;
    }
}

void StaticText::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

// Picture

Picture::Picture(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
}

bool Picture::setPictureName(const QString &systemPath)
{
    m_name = systemPath;
    m_pixmap = QPixmap();
    if (!systemPath.trimmed().isEmpty()) {
        const QImage image = readImageFile(path(systemPath));
        if (!image.isNull())
            m_pixmap = QPixmap::fromImage(image);
    }
    render();
    return !m_pixmap.isNull();
}

void Picture::setOriginalSize(bool on)
{
    m_original = on;
    if (on && !m_pixmap.isNull())
        resize(m_pixmap.size());
    render();
}

void Picture::render()
{
    if (m_pixmap.isNull()) {
        clear();
        return;
    }
    if (m_original || size().isEmpty())
        setPixmap(m_pixmap);
    else
        setPixmap(m_pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void Picture::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void Picture::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    render();
}

// The plain kinds

GroupBox::GroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

RadioButton::RadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void RadioButton::changeEvent(QEvent *e)
{
    QRadioButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        fitToText(this);
}

CheckBox::CheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

void CheckBox::changeEvent(QEvent *e)
{
    QCheckBox::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        fitToText(this);
}

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
}

} // namespace rt

#pragma once

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyleOptionButton>

#include <optional>

namespace rt {

class Window;

// One row of a window's control table: name, text, tag (the tooltip text), position and size in
// layout units, tab order (0 = Tab skips it), visibility, enabled state and font (none: the
// application's). The kind is the class made from it (make<CommandButton>).
struct ControlDef
{
    QString name;
    QString text;
    QString tag;
    int x = 0, y = 0, width = 0, height = 0;
    int tab = 0;
    bool visible = true;
    bool enabled = true;
    std::optional<QFont> font = std::nullopt;
};

// Font by the system's face names: 宋体 and 楷体_GB2312 map to installed CJK faces, so that Chinese is
// drawn with Chinese shapes; a Latin face keeps its name with the CJK face behind it for Chinese.
QFont font(const QString &face, int points, bool bold = false, bool italic = false, bool underline = false);
QString fontFamily(const QString &face);
// A text in a symbol face that is not installed, in the Unicode characters of its marks; any other text as it is.
QString symbolText(const QString &face, const QString &text);

// The system's colour values: red + 256 * green + 65536 * blue (128 is dark red).
QColor colour(long value);
void setTextColour(QWidget *control, const QColor &c);
void setBackColour(QWidget *control, const QColor &c);
QColor buttonFaceColour();

QString tagOf(const QWidget *control); // the control's tag ("" when none)
void setTag(QWidget *control, const QString &tag);
int tabOrderOf(const QWidget *control);

// Places a control of the window: object name, tag, geometry in layout units, visibility, state. A check box
// or radio button is at least as wide as its text needs.
void place(Window *window, QWidget *control, const ControlDef &def);
// Chains the focus through the window's controls by their tab numbers (0 = click focus only), and
// groups its radio buttons: those inside one group box exclude each other, and those outside any box.
void applyTabOrder(Window *window);

// A control with Tab stops of its own (a data window's fields) names them in their order.
class TabStops
{
public:
    virtual ~TabStops() = default;
    virtual QList<QWidget *> tabStops() const = 0;
};

// Where Tab (next) or Shift+Tab goes from `from` in the window: the controls with a tab number, by number,
// a control with stops of its own through each of them; a control numbered 0 is never a stop, whatever its
// focus policy. Past the last stop the first follows. `from` itself when the window has no stop to go to;
// nullptr when no control of the window was placed with a tab number (the window keeps Qt's own order).
QWidget *nextTabStop(const Window *window, QWidget *from, bool next);
// The named control of a window, or nullptr.
QWidget *control(const Window *window, const QString &name);

// Whether a typed change of a field from `before` to `after` stands, the limit counting GBK bytes (0 = none):
// a text that gets shorter always does, so that one loaded past the limit can still be cut down; growth past
// the limit never does, nor a character GBK cannot hold.
bool takesEdit(const QString &before, const QString &after, int limitBytes);

// The system's edit mask as a Qt input mask: '#' is a digit; in a date or time mask ("yyyy-mm-dd",
// "hh:mm:ss") each y, m, d, h, s is one; the rest stands fixed. Typing fills the places in turn and types over.
QString inputMaskOf(const QString &mask);
// The text of an edit under such a mask: "" while no place is filled, else as shown, blank places included
// ("2026-1 -01" is not 2026-1-01).
QString maskedText(const QLineEdit *edit);

// Single-line edit: `modified` when the text changed and the edit is left (focus out or Enter);
// `getfocus` when it gains the focus. The limit counts GBK bytes (0 = none).
class SingleLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SingleLineEdit(QWidget *parent = nullptr);
    void setLimit(int bytes);
    int limit() const { return m_limit; }
    void setPassword(bool on);
    bool isPassword() const;
    void selectText(int start, int length); // start from 1, length in bytes
    QString selectedText() const;
    bool isModified() const { return m_dirty; }

Q_SIGNALS:
    void modified();
    void getfocus();
    void losefocus();
    // Key-down of the edit itself (the system's user event on it), after the window's key-down.
    void keydown(int key, unsigned long keyflags);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

protected:
    void setEdited() { m_dirty = true; } // a change made for the user (spin buttons) counts as typed

private:
    void checkModified();
    void fitText();
    void takeEdit(const QString &text);
    int m_limit = 0;
    bool m_dirty = false;
    QString m_accepted; // the text as it last stood: a refused edit goes back to it
};

// Edit mask: an edit with a mask ("####", "##.##", "yyyy-mm-dd"); the same events as a single-line edit.
// A mask of digits alone ("#####") takes up to that many digits and nothing else; a maximum refuses a typed
// number beyond it, and a field that also takes a decimal point holds a fraction such as "1.2".
class EditMask : public SingleLineEdit
{
    Q_OBJECT
public:
    explicit EditMask(QWidget *parent = nullptr);
    void setMask(const QString &mask); // '#' a digit; other characters literal
    QString mask() const { return m_mask; }
    void setMaximum(std::optional<double> maximum);
    void setDecimalPoint(bool on); // a mask of digits alone takes one '.' as well
    // Spin buttons: each press moves the number by `step`, never below `minimum` nor above the maximum.
    void setSpin(bool on, double step = 1, std::optional<double> minimum = std::nullopt);
    bool isSpin() const { return m_spin; }
    double spinStep() const { return m_step; }
    void spin(int steps); // what the buttons do: +1 up, -1 down
    // Once the mask is full, the focus moves on to the next control in tab order.
    void setAutoSkip(bool on) { m_autoSkip = on; }
    bool autoSkip() const { return m_autoSkip; }
    bool isFull() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool digitsOnly() const;
    void placeSpinButtons();
    friend class NumberMaskValidator;
    QString m_mask;
    std::optional<double> m_maximum;
    std::optional<double> m_minimum;
    double m_step = 1;
    bool m_decimal = false;
    bool m_spin = false;
    bool m_autoSkip = false;
    QWidget *m_spinButtons = nullptr;
};

class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent = nullptr);
    void setDefault(bool on); // the window's default button: Enter presses it unless a button has the focus
    void setCancel(bool on); // Esc presses it
    bool isDefaultButton() const { return m_default; }
    bool isCancelButton() const { return m_cancel; }
    // Whether the button draws its focus frame: whenever it has the focus, whichever way the focus came.
    bool showsFocus() const;

Q_SIGNALS:
    void keydown(int key, unsigned long keyflags);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void initStyleOption(QStyleOptionButton *option) const override; // what the painting draws

private:
    bool m_default = false;
    bool m_cancel = false;
};

class StaticText : public QLabel
{
    Q_OBJECT
public:
    explicit StaticText(QWidget *parent = nullptr);
    // A text one character wide reads from top to bottom, one character a line. The lines step by the
    // character's width, as the system's 宋体 lines do: a CJK face's taller line would cut the caption short.
    void setVertical(bool on);
    bool isVertical() const { return m_vertical; }
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_vertical = false;
};

// Picture from a system path text (".\image\welcome.jpg"; jpg, gif, bmp, png), scaled to the control
// unless shown in its original size. A file that cannot be read leaves the control empty.
class Picture : public QLabel
{
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);
    bool setPictureName(const QString &systemPath);
    QString pictureName() const { return m_name; }
    void setOriginalSize(bool on);
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    QString m_name;
    QPixmap m_pixmap;
    bool m_original = false;
};

class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(QWidget *parent = nullptr);
};

class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *e) override; // a new font refits the box to its text
};

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *e) override; // a new font refits the box to its text
};

class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
};

// Makes and places a control from its table row in one call.
template<class T> T *make(Window *window, const ControlDef &def)
{
    T *control = new T(nullptr);
    place(window, control, def);
    return control;
}

} // namespace rt

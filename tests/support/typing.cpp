/*
 * Sends key press and release events straight to a widget. type splits text into characters and
 * press takes one key; both find the receiver through target and end in send.
 */
#include "typing.h"

#include "runtime/ui/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace typing {

namespace {

QWidget *target(QWidget *widget)
{
    if (widget)
        return widget;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

Qt::Key keyOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return Qt::Key(Qt::Key_A + (u - u'a'));
    if (u >= u'A' && u <= u'Z')
        return Qt::Key(Qt::Key_A + (u - u'A'));
    if (u >= u'0' && u <= u'9')
        return Qt::Key(Qt::Key_0 + (u - u'0'));
    if (u == u' ')
        return Qt::Key_Space;
    return Qt::Key_unknown;
}

void send(QWidget *w, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Handling the press may delete the widget, as when a key closes a dialog; the release is then
    // left out.
    QPointer<QWidget> guard(w);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

} // namespace

void type(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looked up for each character, because with a null widget the focus may move during
        // typing.
        QWidget *w = target(widget);
        if (!w)
            return;
        QString one(text.at(i));
        // A character outside the basic plane is two QChars; both halves go in one event.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const Qt::Key key = one.size() == 1 ? keyOf(one.at(0)) : Qt::Key_unknown;
        // "A" becomes Key_A with Shift and "a" Key_A without; a character such as "中" goes as
        // Key_unknown and is carried by its text alone.
        const bool upper = one.size() == 1 && one.at(0).isUpper() && key != Qt::Key_unknown;
        send(w, key, upper ? Qt::ShiftModifier : Qt::NoModifier, one);
    }
}

void type(const QString &text)
{
    type(nullptr, text);
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *w = target(widget))
        send(w, key, modifiers, rt::keyText(key, modifiers.testFlag(Qt::ShiftModifier)));
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    press(nullptr, key, modifiers);
}

bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace typing

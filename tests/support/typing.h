#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Typing in tests by key events that carry their text: Chinese included (QTest::keyClicks aborts on
// non-ASCII text). A null widget means the widget with the focus.
namespace typing {

void type(QWidget *widget, const QString &text);
void type(const QString &text);
// One key, pressed and released; the event carries the key's own text where it has one.
void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Shows a window and makes it the active one, so that focus and keys reach it: a bare X display activates
// no window by itself. False when it does not become active.
bool showActive(QWidget *window);

} // namespace typing

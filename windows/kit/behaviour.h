#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace rt {
class Window;
}

namespace kit {

// One behaviour of the kit attached to the window or control that carries it. The behaviour is a child of
// its carrier (it lives and dies with it) and watches the carrier's events through an event filter; a
// carrier differs from the others only in the object it is attached to.
//
//     kit::attach<kit::SelectAll>(sle_userid);
//     kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::UpDown);
class Behaviour : public QObject
{
    Q_OBJECT
public:
    explicit Behaviour(QObject *carrier);
    QObject *carrier() const { return m_carrier; }

    // The window that holds a control (a sheet inside a frame is its own window), or nullptr.
    static rt::Window *windowOf(const QObject *object);

protected:
    // Events of the carrier; true consumes the event.
    virtual bool filter(QEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> m_carrier;
};

template<class B, class C, class... Args> B *attach(C *carrier, Args &&...args)
{
    return new B(carrier, std::forward<Args>(args)...);
}

// The behaviour of type B attached to a carrier, or nullptr.
template<class B> B *attached(const QObject *carrier)
{
    return carrier ? carrier->findChild<B *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// A control whose keys a key behaviour of its own serves (a data window's arrow keys): the window's key
// navigation leaves every key pressed inside it alone.
void setOwnsKeys(QWidget *control, bool on = true);
bool ownsKeys(const QWidget *control);

} // namespace kit

#pragma once

#include "runtime/ui/window.h"

#include <QHash>
#include <QObject>

class QEventLoop;
class QKeyEvent;

namespace rt {

// The runtime's bookkeeping of window classes, open windows, loops and the end of the run.
class WindowManager : public QObject
{
    Q_OBJECT
public:
    static WindowManager &instance();

    void registerClass(const QString &className, WindowFactory factory);
    bool hasClass(const QString &className) const;

    static int closeReturning(Window *window, const QString &s, double d, QObject *o);
    int openWindow(OpenRequest request, const std::function<void()> &setParms, Window **opened);

    void added(Window *w);
    void removed(Window *w);
    QList<Window *> windows(const QString &className) const;

    QList<OpenRequest> requests;

    bool ending = false;
    QEventLoop *mainLoop = nullptr;
    void endAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowManager();
    void installKeyFilter();
    bool dispatchKey(QWidget *receiver, QKeyEvent *event);
    void showOpened(Window *w, const OpenRequest &request);
    Window *ownerFor(const Window *w, const OpenRequest &request) const;
    QPoint cascadePlace(const Window *w) const;

    QHash<QString, WindowFactory> m_classes;
    QList<QPointer<Window>> m_open;
    bool m_filterInstalled = false;
    const QEvent *m_lastKey = nullptr;
    QPointer<QObject> m_lastReceiver;
};

} // namespace rt

/*
 * Notes the events a window runs as "class:event" entries in a log that several windows can share,
 * and passes open, close query and timer on to callbacks a test fills in. An open or close query
 * is noted before its callback runs, so whatever the callback sets off stands after it in the log.
 */
#pragma once

#include "runtime/ui/window.h"

#include <QStringList>
#include <QTimer>
#include <functional>

// A window whose events are set by the test and which notes each event it runs.
class ProbeWindow : public rt::Window
{
    Q_OBJECT
public:
    explicit ProbeWindow(const QString &className, rt::WindowKind kind = rt::WindowKind::Main)
        : rt::Window(className)
    {
        setKind(kind);
        setDesignSize(800, 600);
    }

    std::function<void(ProbeWindow *)> onOpen;
    std::function<long(ProbeWindow *)> onCloseQuery;
    std::function<void(ProbeWindow *)> onTimer;
    QStringList *log = nullptr; // shared by the windows of one test
    QString seenParm;
    double seenDouble = 0;
    QObject *seenObject = nullptr;
    int timerCount = 0;

    void create() override { note(QStringLiteral("create")); }
    long open() override
    {
        // Copied so that a test can still read them after open() has returned.
        seenParm = rt::message().stringParm;
        seenDouble = rt::message().doubleParm;
        seenObject = rt::message().powerObjectParm;
        note(QStringLiteral("open"));
        if (onOpen)
            onOpen(this);
        return 0;
    }
    long closequery() override
    {
        note(QStringLiteral("closequery"));
        // 0 lets the close go on, 1 keeps the window open.
        return onCloseQuery ? onCloseQuery(this) : 0;
    }
    void onclose() override { note(QStringLiteral("close")); }
    void timer() override
    {
        ++timerCount;
        if (onTimer)
            onTimer(this);
    }

private:
    void note(const QString &event)
    {
        if (log)
            log->append(className() + QLatin1Char(':') + event);
    }
};

#include "shell/windows/w_qorvi_back.h"

#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/text/datetext.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/units.h"
#include "shell/windows/w_qorvi_main.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

std::function<QDateTime()> &sheetClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now()
{
    return sheetClock() ? sheetClock()() : QDateTime::currentDateTime();
}

QMdiSubWindow *subWindowOf(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    }
    return nullptr;
}

} // namespace

w_qorvi_back::w_qorvi_back(QWidget *parent)
    : rt::Window(QStringLiteral("w_qorvi_back"), parent)
{
    setKind(rt::WindowKind::Sheet);
    setTitle(QString());
    setDesignSize(2533, 1408);
    // The frame's layered arrangement decides the real size: the sheet follows its client area.
    setResizable(true);
    setBackgroundColor(QApplication::palette().color(QPalette::Button));
    setWindowIcon(QApplication::windowIcon());
}

void w_qorvi_back::create()
{
    dw_status_bar = new rt::dw::Control;
    rt::place(this, dw_status_bar, { QStringLiteral("dw_status_bar"), {}, {}, 0, 800, 5001, 92 });
    dw_status_bar->setDataObject(QStringLiteral("d_status_bar"));
    dw_status_bar->setFrameShape(QFrame::NoFrame);
    dw_status_bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dw_status_bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    p_back = rt::make<rt::Picture>(this, { QStringLiteral("p_back"), {}, {}, 0, 0, 887, 616 });
    p_back->setPictureName(QStringLiteral(".\\image\\back.gif"));
    p_back->setFocusPolicy(Qt::NoFocus);
    // The status bar stands in front of the picture.
    dw_status_bar->raise();
    // The sheet takes no input of its own (disabling it would grey the picture).
    for (QWidget *w : { static_cast<QWidget *>(dw_status_bar), static_cast<QWidget *>(p_back) }) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
    }
    dw_status_bar->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QString w_qorvi_back::dateText(const QDate &date)
{
    static const char *const weekdays[]
        = { "星期天 ", "星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 " };
    QString text = QStringLiteral("    日期：") + date.toString(QStringLiteral("yyyy年MM月dd日 "));
    const int day = rt::date::dayNumber(date);
    if (day >= 1 && day <= 7)
        text += QString::fromUtf8(weekdays[day - 1]);
    return text + rt::date::dayName(date);
}

QString w_qorvi_back::timeText(const QTime &time)
{
    return QStringLiteral("    时间：") + time.toString(QStringLiteral("HH:mm:ss"));
}

void w_qorvi_back::setClock(std::function<QDateTime()> c)
{
    sheetClock() = std::move(c);
}

void w_qorvi_back::writeFields(const QString &other)
{
    const QDateTime t = now();
    dw_status_bar->setItem(1, QStringLiteral("department"), QString(QStringLiteral("    单位：") + gs_xhdw_mc));
    dw_status_bar->setItem(1, QStringLiteral("user"), QString(QStringLiteral("    操作员：") + gs_yh_mc));
    dw_status_bar->setItem(1, QStringLiteral("sysdate"), dateText(t.date()));
    dw_status_bar->setItem(1, QStringLiteral("systime"), timeText(t.time()));
    dw_status_bar->setItem(1, QStringLiteral("other"), QString(QStringLiteral("    ") + other));
}

long w_qorvi_back::open()
{
    dw_status_bar->insertRow(0);
    writeFields(gs_qorvi_pagename_chinese[1]);
    dw_status_bar->modify(QStringLiteral("Layout.ReadOnly=Yes"));
    timerStart(1);

    if (QMdiSubWindow *sub = subWindowOf(this); sub && sub->mdiArea())
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *) { keepBehind(); });
    keepBehind();
    onResize();
    return 0;
}

void w_qorvi_back::timer()
{
    if (!gb_response)
        gs_windowname = wf_page();
    writeFields(gs_windowname);
}

QString w_qorvi_back::wf_page() const
{
    QString result = gs_qorvi_pagename_chinese[1];
    w_qorvi_main *frame = w_qorvi_main::instance();
    if (!frame || !frame->clientArea())
        return result;
    // The sheet on top of the client area: the last in stacking order that is still open.
    const QList<QMdiSubWindow *> stack = frame->clientArea()->subWindowList(QMdiArea::StackingOrder);
    rt::Window *top = nullptr;
    for (auto it = stack.crbegin(); it != stack.crend() && !top; ++it) {
        auto *sheet = qobject_cast<rt::Window *>((*it)->widget());
        if (sheet && !sheet->isClosing() && !(*it)->isHidden())
            top = sheet;
    }
    if (!top)
        return result;
    const QString name = top->className();
    for (int i = 1; i <= gs_qorvi_pagename_len; ++i) {
        if (gs_qorvi_pagename_english[i] == name) {
            result = gs_qorvi_pagename_chinese[i];
            break;
        }
    }
    return result;
}

void w_qorvi_back::keepBehind()
{
    // Activation does not bring the background sheet forward: it stays behind every other sheet.
    // After the activation has raised it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QMdiSubWindow *sub = subWindowOf(this))
                sub->lower();
        },
        Qt::QueuedConnection);
}

void w_qorvi_back::resizeEvent(QResizeEvent *event)
{
    rt::Window::resizeEvent(event);
    onResize();
}

void w_qorvi_back::onResize()
{
    if (!dw_status_bar || !p_back)
        return;
    const int workspaceHeight = rt::units::toUnitsY(canvas()->height());
    dw_status_bar->setGeometry(rt::units::toPixels(0, workspaceHeight - 80, 5001, 92));
    QWidget *outer = subWindowOf(this) ? static_cast<QWidget *>(subWindowOf(this)) : this;
    p_back->setGeometry(0, 0, outer->width(), outer->height());
}

#pragma once

#include "runtime/ui/window.h"

#include <QDateTime>
#include <functional>

namespace rt {
class Picture;
namespace dw {
class Control;
}
} // namespace rt

// The background sheet: a picture over the frame's client area and the status bar along its bottom.
class w_qorvi_back : public rt::Window
{
    Q_OBJECT
public:
    explicit w_qorvi_back(QWidget *parent = nullptr);

    void create() override;
    long open() override;
    void timer() override;

    QString wf_page() const;

    // "    日期：2026年12月25日 星期五 Friday" and "    时间：09:05:07".
    static QString dateText(const QDate &date);
    static QString timeText(const QTime &time);
    // Where the sheet reads the time; tests set a clock of their own (nullptr restores the real one).
    static void setClock(std::function<QDateTime()> clock);

    rt::dw::Control *dw_status_bar = nullptr;
    rt::Picture *p_back = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void writeFields(const QString &other);
    void onResize();
    void keepBehind();
};

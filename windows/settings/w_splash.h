#pragma once

#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"

namespace rt {
class Picture;
}

// The start-up picture: shown for two seconds, or until a click on it, before the sign-in window opens.
class w_splash : public rt::Window
{
    Q_OBJECT
public:
    explicit w_splash(QWidget *parent = nullptr);

    void create() override;
    long open() override;
    void timer() override;

    rt::Picture *p_splash = nullptr;
    uo_tooltip iuo_tooltip;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void p_splash_clicked();
};

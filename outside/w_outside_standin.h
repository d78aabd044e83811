#pragma once

#include "runtime/ui/window.h"

namespace rt {
class StaticText;
}

// The place of a working window that is not part of this system: it opens in the form the menu asks
// and says plainly that its function lies outside.
class w_outside_standin : public rt::Window
{
    Q_OBJECT
public:
    w_outside_standin(const QString &className, const QString &title, QWidget *parent = nullptr);

    void create() override;
    long open() override;

protected:
    rt::StaticText *st_notice = nullptr;
    rt::StaticText *st_parm = nullptr;
};

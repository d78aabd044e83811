#pragma once

#include "outside/w_outside_standin.h"

namespace rt {
class CommandButton;
}

// The common-information window's place; user administration and the operation log open from here,
// for administrators only.
class w_qorvi_cyxxgl : public w_outside_standin
{
    Q_OBJECT
public:
    explicit w_qorvi_cyxxgl(QWidget *parent = nullptr);

    void create() override;
    long open() override;

    rt::CommandButton *cb_yhgl = nullptr;
    rt::CommandButton *cb_rzgl = nullptr;

private:
    void cb_yhgl_clicked();
    void cb_rzgl_clicked();
};

#pragma once

#include "runtime/ui/window.h"

// The MDI frame: menu, toolbar, the background sheet and the working sheets the menu opens.
class w_qorvi_main : public rt::Window
{
    Q_OBJECT
public:
    explicit w_qorvi_main(QWidget *parent = nullptr);

    // The frame's global window reference: the open frame, or nullptr.
    static w_qorvi_main *instance();

    void create() override;
    long open() override;
    long closequery() override;

    void ue_setbutton(bool ab_switch);
};

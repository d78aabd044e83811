#pragma once

#include "windows/kit/behaviour.h"

class uo_tooltip;

namespace kit {

// Tooltip relay: every mouse move over the control (its ue_mousemove) goes to the window's tooltip object
// while gs_tooltip is "1"; with any other value nothing is relayed and no tip shows. gs_tooltip is read on
// every move. Attach it to the controls the window registers with its iuo_tooltip.
class TooltipRelay : public Behaviour
{
    Q_OBJECT
public:
    TooltipRelay(QWidget *control, uo_tooltip *tooltip);

    // The handler body: relays the mouse move now being handled for `control`.
    static long ue_mousemove(QWidget *control, uo_tooltip *tooltip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    uo_tooltip *m_tooltip;
};

} // namespace kit

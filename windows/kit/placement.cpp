#include "windows/kit/placement.h"

#include "runtime/ui/application.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace kit {

bool placeOnScreen(rt::Window *window)
{
    int width = 0, height = 0;
    if (!rt::readDisplayEnvironment(&width, &height)) {
        rt::messageBox(QStringLiteral("出错信息"), QStringLiteral("不能得到环境参数！"), rt::Icon::StopSign);
        return false;
    }
    const int w = rt::units::toUnitsX(width);
    const int h = rt::units::toUnitsY(height);
    // Integer division truncates toward zero, as a negative free width must be.
    window->move((w - 20 - window->widthUnits()) / 2, (h - 300 - window->heightUnits()) / 10);
    return true;
}

} // namespace kit

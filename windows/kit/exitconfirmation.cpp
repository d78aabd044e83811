/*
 * Turns the answer into a close-query result: the second button, No, comes back as 2 and returns
 * 1.
 */
#include "windows/kit/exitconfirmation.h"

#include "globals/globals.h"
#include "runtime/ui/messagebox.h"

namespace kit {

long ExitConfirmation::closequery()
{
    if (gb_exit
        && rt::messageBox(
               QStringLiteral("提示信息"), QStringLiteral("是否退出？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2)
            == 2)
        return 1;
    return 0;
}

} // namespace kit

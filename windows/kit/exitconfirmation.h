#pragma once

namespace kit {

// Exit confirmation, the body of a window's close query: while gb_exit is true the user is asked
// "是否退出？"; No keeps the window open (1). Otherwise, and once the frame has confirmed the end of the
// application (gb_exit false), the close goes on (0).
//
//     long closequery() override { return kit::ExitConfirmation::closequery(); }
class ExitConfirmation
{
public:
    static long closequery();
};

} // namespace kit

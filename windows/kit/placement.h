#pragma once

namespace rt {
class Window;
}

namespace kit {

// The list windows' place on the screen: (W - 20 - width) / 2 across and (H - 300 - height) / 10 down, in layout
// units, each truncated toward zero. When the display cannot be read the error box shows, the window stays as
// made, and the result is false.
bool placeOnScreen(rt::Window *window);

} // namespace kit

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace rt {

// The application: its name, the end of the run, the main loop.
void setApplicationName(const QString &name);

// Ends the application (the system's HALT CLOSE): every window closes without its close query and
// every loop, modal or main, returns. Idempotent; safe from any handler, inside a modal window or
// before the main loop starts (the loop then does not run).
void endApplication();
bool isEnding();
// Runs the main loop until the last window closes or the application ends; returns the exit code.
int exec();
// Forgets a previous end (tests start several applications in one process).
void resetApplication();

// The display environment (screen size, colours); false when no screen can be read.
bool readDisplayEnvironment(int *width = nullptr, int *height = nullptr);
// Tests put another reader in place (nullptr restores the screen's).
using DisplayReader = std::function<bool(int *width, int *height)>;
void setDisplayReader(DisplayReader reader);

// Whether a window manager decorates, places and maximizes the windows. Only a bare X server has none.
bool hasWindowManager();
// Whether some client of the X server the application draws on owns the selection `prefix`<screen number>
// (WM_S0 for a window manager, _NET_WM_CM_S0 for a compositing manager); false off X.
bool xSelectionOwned(const QByteArray &prefix);

// The application's default font for every widget and box: 宋体 9 points, so that Chinese text is
// drawn with Chinese shapes wherever a control names no font of its own.
void applyDefaultFont();

// Qt's own texts (standard buttons, edit menus, the folder and printer dialogs) in Chinese: Qt's zh_CN
// translation from `folder`, by default Qt's translations folder. False when it is not there.
bool loadQtTranslations(const QString &folder = {});

} // namespace rt

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The menu-image library in process: it keeps the pictures added to it, ties them to item captions, and
// shows them in the drop-downs of the window it is installed on. Entries as the library exports them.
namespace coolmenu {

qint16 AddImage(QString &pictureName); // -1 when the picture cannot be found
qint16 SetImageNameId(QString &menuText, quint16 imageId);
void InstallCoolMenu(quint32 windowHandle); // 0 detaches the library
void SetButtonOn(qint16 on);

// What the library holds, for tests: the pictures in the order added, the caption -> picture ties,
// the window it is installed on (0 = none) and the button switch.
QStringList images();
int imageIdOf(const QString &menuText); // -1 when the caption has no picture
quint32 installedWindow();
bool buttonOn();
void reset();
// Refuses the named picture from now on (tests of the failure path); empty = refuse none.
void setRefused(const QString &pictureName);

} // namespace coolmenu

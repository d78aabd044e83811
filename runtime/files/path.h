#pragma once

#include <QString>

namespace rt {

// Turns a system path text (backslashes, ".\" relative to the current directory) into a native path.
// When a component is missing under its exact name, a case-insensitive match is taken.
QString path(const QString &systemPath);

QString currentDirectory();
bool setCurrentDirectory(const QString &dir);

// "HKEY_LOCAL_MACHINE\Software\meridan_qorvi10", "qorviinstalldir": 1 and the value, or -1.
int registryValue(const QString &key, const QString &valueName, QString &value);

} // namespace rt

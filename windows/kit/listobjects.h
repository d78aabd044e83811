#pragma once

#include "runtime/dw/definition.h"

namespace kit {

// The objects of a read-only list: raised, centred headers over its columns, each object 56 units high at
// 8 units down in a 72-unit band, and the row's serial number in front.
rt::dw::Object listHeader(const QString &name, const QString &text, int x, int width, bool visible = true);
rt::dw::Object listField(const QString &column, int x, int width, bool visible = true);
rt::dw::Object listSerial(int x, int width);

} // namespace kit

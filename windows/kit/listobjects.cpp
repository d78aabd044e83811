#include "windows/kit/listobjects.h"

using namespace rt::dw;

namespace kit {

namespace {
constexpr int top = 8, height = 56;
}

Object listHeader(const QString &name, const QString &text, int x, int width, bool visible)
{
    Object o = textObject(name, text, Band::Header, x, top, width, height);
    o.border = border::Raised;
    o.alignment = 2;
    o.visible = visible;
    return o;
}

Object listField(const QString &column, int x, int width, bool visible)
{
    Object o = columnObject(column, Band::Detail, x, top, width, height);
    o.visible = visible;
    o.tabOrder = 0; // the list is read-only
    return o;
}

Object listSerial(int x, int width)
{
    Object o;
    o.name = QStringLiteral("compute_serial");
    o.kind = ObjectKind::Compute;
    o.band = Band::Detail;
    o.expression = QStringLiteral("getrow()");
    o.format = QStringLiteral("[GENERAL]");
    o.x = x;
    o.y = top;
    o.width = width;
    o.height = height;
    o.alignment = 2;
    return o;
}

} // namespace kit

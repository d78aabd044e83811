#include "definition.h"

#include <QHash>

namespace rt::dw {

namespace {
QHash<QString, Definition> &registry()
{
    static QHash<QString, Definition> definitions;
    return definitions;
}
}

namespace {
Object placed(ObjectKind kind, const QString &name, Band band, int x, int y, int width, int height)
{
    Object o;
    o.name = name;
    o.kind = kind;
    o.band = band;
    o.x = x;
    o.y = y;
    o.width = width;
    o.height = height;
    return o;
}
}

Object textObject(const QString &name, const QString &text, Band band, int x, int y, int width, int height)
{
    Object o = placed(ObjectKind::Text, name, band, x, y, width, height);
    o.text = text;
    return o;
}

Object columnObject(const QString &column, Band band, int x, int y, int width, int height)
{
    Object o = placed(ObjectKind::Column, column, band, x, y, width, height);
    o.column = column;
    return o;
}

int Definition::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Definition::objectIndex(const QString &name) const
{
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void registerDefinition(const Definition &definition)
{
    registry().insert(definition.name.toLower(), definition);
}

const Definition *findDefinition(const QString &name)
{
    auto it = registry().constFind(name.toLower());
    return it == registry().constEnd() ? nullptr : &it.value();
}

} // namespace rt::dw

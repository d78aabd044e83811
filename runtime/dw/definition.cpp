/*
 * Builds the parts of a data window definition and keeps finished definitions in one process-wide
 * table. The object builders share a helper for name, band and geometry, then add what their kind
 * needs. A definition must be registered before it can be found by name; names match in any letter
 * case.
 */
#include "definition.h"

#include <QHash>

namespace rt::dw {

namespace {
QHash<QString, Definition> &registry()
{
    // Built on the first call, so registrations made during static initialisation find it ready
    // whatever the file order.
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
    // The object takes the column's name, so objectIndex() finds it under that name.
    Object o = placed(ObjectKind::Column, column, band, x, y, width, height);
    o.column = column;
    return o;
}

Object pictureObject(const QString &name, const QString &file, Band band, int x, int y, int width, int height)
{
    Object o = placed(ObjectKind::Picture, name, band, x, y, width, height);
    o.picture = file;
    return o;
}

Object lineObject(const QString &name, Band band, int x1, int y1, int x2, int y2, int penWidth)
{
    // Width and height stay 0: a line's extent lies in its second end point.
    Object o = placed(ObjectKind::Line, name, band, x1, y1, 0, 0);
    o.x2 = x2;
    o.y2 = y2;
    o.penWidth = penWidth;
    return o;
}

Column charColumn(const QString &name, int bytes)
{
    Column c;
    c.name = name;
    c.type = ColumnType::Char;
    c.width = bytes;
    return c;
}

// Counts from 0, unlike script columns; the first match wins, and -1 means unknown.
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
    // A second definition under the same name, "Orders" after "orders", replaces the first.
    registry().insert(definition.name.toLower(), definition);
}

const Definition *findDefinition(const QString &name)
{
    auto it = registry().constFind(name.toLower());
    // Points into the table itself, so a later registration can leave it dangling.
    return it == registry().constEnd() ? nullptr : &it.value();
}

} // namespace rt::dw

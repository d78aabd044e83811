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

#include "shared/functions/f_get_toolbar_indexes.h"

#include "runtime/ui/menu.h"

qint16 f_get_toolbar_indexes(rt::MenuItem *am_source, QList<std::optional<qint16>> &ai_index)
{
    if (!am_source)
        return qint16(ai_index.size());
    const int bar = am_source->toolbaritembarindex;
    if (!am_source->toolbaritemname.isEmpty() && bar > 0) {
        bool found = false;
        for (const std::optional<qint16> &entry : std::as_const(ai_index)) {
            if (entry && *entry == bar) {
                found = true;
                break;
            }
        }
        if (!found)
            ai_index.append(qint16(bar));
    }
    // The children are walked whether or not the item itself counted.
    const QList<rt::MenuItem *> children = am_source->item;
    for (rt::MenuItem *child : children)
        f_get_toolbar_indexes(child, ai_index);
    return qint16(ai_index.size());
}

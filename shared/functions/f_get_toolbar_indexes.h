#pragma once

#include <QList>
#include <optional>

namespace rt {
class MenuItem;
}

// Appends to ai_index, without repeats, the toolbar numbers on which the items of the tree put buttons;
// returns the upper bound of ai_index afterwards. ai_index[1] of the system is ai_index[0] here.
qint16 f_get_toolbar_indexes(rt::MenuItem *am_source, QList<std::optional<qint16>> &ai_index);

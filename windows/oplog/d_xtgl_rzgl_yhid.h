#pragma once

#include "runtime/dw/definition.h"

// The users offered by the query form's user-id field: the name padded to 22 bytes, then the id.
rt::dw::Definition d_xtgl_rzgl_yhid();

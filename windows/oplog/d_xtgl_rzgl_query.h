#pragma once

#include "runtime/dw/definition.h"

// The log query form: one inserted row, never retrieved or updated.
rt::dw::Definition d_xtgl_rzgl_query();

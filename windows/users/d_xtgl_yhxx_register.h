#pragma once

#include "runtime/dw/definition.h"

// The entry form for one user, by id; also used empty with one inserted row for a new user.
rt::dw::Definition d_xtgl_yhxx_register();

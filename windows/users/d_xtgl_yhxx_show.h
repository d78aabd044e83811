#pragma once

#include "runtime/dw/definition.h"

// The user list: every user of one type ("1", "2") or of every type ("0"), by id; never shows the password.
rt::dw::Definition d_xtgl_yhxx_show();

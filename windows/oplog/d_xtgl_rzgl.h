#pragma once

#include "runtime/dw/definition.h"

// The log list: the entries of QTXTRZGL in a time range, of the users whose id matches a LIKE pattern, of one
// user type ("0" every type) and one operation type ("00" every type), newest first.
rt::dw::Definition d_xtgl_rzgl();

// The user and operation types a log entry holds, as the list shows them; the query form offers the same
// behind its "every type" entry.
QList<rt::dw::Code> d_xtgl_rzgl_user_types();
QList<rt::dw::Code> d_xtgl_rzgl_operations();

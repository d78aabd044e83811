#pragma once

#include "runtime/dw/definition.h"

#include <QList>

// The seven columns of QTYHXX as both user data windows read them, in result order, with their code tables.
QList<rt::dw::Column> d_xtgl_yhxx_columns();
// The update settings both share: table QTYHXX, key yh_id, every column written.
rt::dw::UpdateProperties d_xtgl_yhxx_update();

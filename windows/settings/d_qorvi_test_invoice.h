#pragma once

#include "runtime/dw/definition.h"

// The 甲式凭单 form as a print layout without data source: one row prints one whole form, with its frame,
// grid, labels, title and the mark "测试"; the test print of the print-margin dialog fills its one row.
rt::dw::Definition d_qorvi_test_invoice();

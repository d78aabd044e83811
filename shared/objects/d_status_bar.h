#pragma once

namespace rt::dw {
struct Definition;
}

// The status bar's layout: one row of five fields, each with its picture; no data source.
rt::dw::Definition d_status_bar();
void register_d_status_bar();

#pragma once

#include <QPageSize>

#include <optional>

// The Windows paper-size codes (dmPaperSize) that layouts store, as page sizes.
namespace rt::print {

// The page size of a code; empty for a code that names no known paper (the printer's default paper is used then).
std::optional<QPageSize> pageSizeForCode(int code);

} // namespace rt::print

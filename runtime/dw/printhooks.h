#pragma once

#include "control.h"

// The print seams a data window reaches through; installed by the print engine (or a test).
namespace rt::dw::hooks {
PrintEngine &printEngine();
PrinterLookup &printerLookup();
std::function<int(int, int)> &pageHeightLookup();
}

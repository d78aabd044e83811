#pragma once

// Puts the print engine behind every data window: its print goes through printDocument, its "Layout.Printer"
// is resolvePrinter's answer for the layout's chosen printer, and its pages break by the paper's height.
// The runtime binds this when it loads; a test that replaced one of the hooks calls it again to restore them.
namespace rt::print {

void bindDataWindows();

} // namespace rt::print

#pragma once

namespace rt::dw {
class Control;
}

// Checks that the machine has a printer and puts the print settings in force (gs_prnset: the four margins and
// the paper size) on a print layout. No printer: false, and "本机没有安装打印机，请先安装打印机！" only when
// ab_show asks for it; nothing is applied then. A setting the layout refuses stays as it was.
bool f_printer_setup(rt::dw::Control *dw_win, bool ab_show);

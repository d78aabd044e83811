#pragma once

#include <QString>

namespace rt::print {

// One print request of a layout. Margins are layout units (1/438.86 in across, 1/384 in down): the left and top
// margins shift the layout on the paper, the right and bottom ones bound the printable area.
struct PrintJob
{
    QString printerName; // "" or an unknown name: the default printer
    int paperCode = 0; // Windows paper-size code; 0 or unknown: the printer's default paper
    int marginTop = 0;
    int marginBottom = 0;
    int marginLeft = 0;
    int marginRight = 0;
    int copies = 1; // below 1 prints one
    QString documentName;
    bool landscape = false;
    QString outputFile; // not empty: a PDF file instead of a printer
};

} // namespace rt::print

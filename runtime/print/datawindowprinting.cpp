/*
 * Routes data window printing into the print engine by filling three hooks of the data window
 * control: printing a display list, resolving a printer name and looking up a page height. A
 * static initializer fills them on load; print requests are translated into a PrintJob first.
 */
#include "runtime/print/datawindowprinting.h"

#include "runtime/dw/control.h"
#include "runtime/print/printengine.h"
#include "runtime/print/printerprovider.h"

namespace rt::print {

namespace {

PrintJob jobFor(const rt::dw::PrintRequest &request)
{
    // Copies and output file are not taken from the request; they keep the values a new PrintJob
    // has.
    PrintJob job;
    job.printerName = request.printerName;
    job.paperCode = request.paperSize;
    job.marginTop = request.marginTop;
    job.marginBottom = request.marginBottom;
    job.marginLeft = request.marginLeft;
    job.marginRight = request.marginRight;
    job.landscape = request.orientation == 1;
    job.documentName = request.documentName;
    return job;
}

// The data window control lives in the same library: bind it before any window can print.
const bool g_bound = [] {
    bindDataWindows();
    return true;
}();

} // namespace

void bindDataWindows()
{
    rt::dw::setPrintEngine([](const DisplayList &document, const rt::dw::PrintRequest &request) {
        return printDocument(document, jobFor(request));
    });
    rt::dw::setPrinterLookup([](const QString &chosen) { return resolvePrinter(chosen); });
    rt::dw::setPageHeightLookup([](int paperSize, int orientation) {
        PrintJob job;
        job.paperCode = paperSize;
        job.landscape = orientation == 1;
        // Full paper height with margins still included: A4 portrait gives 297 / 25.4 * 384,
        // rounded to 4490 units.
        return paperSizeUnits(job).height();
    });
}

} // namespace rt::print

/*
 * Turns numeric paper codes into QPageSize values through a constant lookup table. A row either
 * names one of Qt's own sizes or carries explicit dimensions, and pageSizeForCode builds the page
 * size from whichever the row holds. The print engine relies on it both to set up the printer and
 * to measure the paper for page breaks.
 */
#include "runtime/print/papersize.h"

#include <QHash>
#include <QSizeF>

namespace rt::print {

namespace {

struct Paper
{
    QPageSize::PageSizeId id = QPageSize::Custom; // Qt's own size where Qt has exactly that paper
    double width = 0; // otherwise the size in `unit`
    double height = 0;
    QPageSize::Unit unit = QPageSize::Millimeter;
    const char *name = "";
};

constexpr auto mm = QPageSize::Millimeter;
constexpr auto in = QPageSize::Inch;

// Sizes as the Windows paper list gives them; B4 and B5 are the JIS sizes there.
const QHash<int, Paper> &papers()
{
    // Built once, on the first call, and never changed afterwards. Rows with only an id leave the
    // dimensions at 0, so a row marked Custom must supply width, height, unit and name itself.
    // Width comes first even where it is the larger, as in 39. A code must stay unique, since
    // QHash keeps one value per key.
    static const QHash<int, Paper> table = {
        { 1, { QPageSize::Letter } },
        { 2, { QPageSize::Custom, 8.5, 11, in, "Letter Small" } },
        { 3, { QPageSize::Tabloid } },
        { 4, { QPageSize::Ledger } },
        { 5, { QPageSize::Legal } },
        { 6, { QPageSize::Custom, 5.5, 8.5, in, "Statement" } },
        { 7, { QPageSize::Custom, 7.25, 10.5, in, "Executive" } },
        { 8, { QPageSize::A3 } },
        { 9, { QPageSize::A4 } },
        { 10, { QPageSize::Custom, 210, 297, mm, "A4 Small" } },
        { 11, { QPageSize::A5 } },
        { 12, { QPageSize::JisB4 } },
        { 13, { QPageSize::JisB5 } },
        { 14, { QPageSize::Custom, 8.5, 13, in, "Folio" } },
        { 15, { QPageSize::Custom, 215, 275, mm, "Quarto" } },
        { 16, { QPageSize::Custom, 10, 14, in, "10x14" } },
        { 17, { QPageSize::Custom, 11, 17, in, "11x17" } },
        { 18, { QPageSize::Custom, 8.5, 11, in, "Note" } },
        { 19, { QPageSize::Custom, 3.875, 8.875, in, "Envelope #9" } },
        { 20, { QPageSize::Comm10E } },
        { 21, { QPageSize::Custom, 4.5, 10.375, in, "Envelope #11" } },
        { 22, { QPageSize::Custom, 4.75, 11, in, "Envelope #12" } },
        { 23, { QPageSize::Custom, 5, 11.5, in, "Envelope #14" } },
        { 24, { QPageSize::Custom, 17, 22, in, "C size sheet" } },
        { 25, { QPageSize::Custom, 22, 34, in, "D size sheet" } },
        { 26, { QPageSize::Custom, 34, 44, in, "E size sheet" } },
        { 27, { QPageSize::EnvelopeDL } },
        { 28, { QPageSize::EnvelopeC5 } },
        { 29, { QPageSize::EnvelopeC3 } },
        { 30, { QPageSize::EnvelopeC4 } },
        { 31, { QPageSize::EnvelopeC6 } },
        { 32, { QPageSize::EnvelopeC65 } },
        { 33, { QPageSize::Custom, 250, 353, mm, "Envelope B4" } },
        { 34, { QPageSize::EnvelopeB5 } },
        { 35, { QPageSize::Custom, 176, 125, mm, "Envelope B6" } },
        { 36, { QPageSize::Custom, 110, 230, mm, "Envelope Italy" } },
        { 37, { QPageSize::EnvelopeMonarch } },
        { 38, { QPageSize::Custom, 3.625, 6.5, in, "Envelope 6 3/4" } },
        { 39, { QPageSize::Custom, 14.875, 11, in, "US Std Fanfold" } },
        { 40, { QPageSize::Custom, 8.5, 12, in, "German Std Fanfold" } },
        { 41, { QPageSize::Custom, 8.5, 13, in, "German Legal Fanfold" } },
        { 42, { QPageSize::B4 } },
        { 43, { QPageSize::Custom, 100, 148, mm, "Japanese Postcard" } },
        { 66, { QPageSize::A2 } },
        { 70, { QPageSize::A6 } },
        { 93, { QPageSize::Prc16K } },
        { 94, { QPageSize::Prc32K } },
        { 95, { QPageSize::Prc32KBig } },
    };
    return table;
}

} // namespace

std::optional<QPageSize> pageSizeForCode(int code)
{
    const auto it = papers().constFind(code);
    // Codes in the gaps, such as 0 or 44, end here; jobPageSize then tries the printer's default
    // paper and falls back to A4.
    if (it == papers().constEnd())
        return std::nullopt;
    const Paper &paper = *it;
    // The id wins over the dimensions, which are 0 in such rows.
    if (paper.id != QPageSize::Custom)
        return QPageSize(paper.id);
    // ExactMatch keeps the table's dimensions; the default fuzzy matching may swap in a standard
    // size that is merely close. Code 7 thus stays 7.25 by 10.5 inches, which paperSizeUnits turns
    // into 3182 by 4032 units.
    return QPageSize(
        QSizeF(paper.width, paper.height), paper.unit, QString::fromLatin1(paper.name), QPageSize::ExactMatch);
}

} // namespace rt::print

#pragma once

#include "definition.h"
#include "rowstore.h"

#include <QString>

namespace rt::dw {

// Reads a back-up file (the export's form, valuetext.h) in pieces of whole lines, so that a restore never holds
// the file, nor its text, at once: the memory it needs beyond the rows it adds is a piece's. Two passes: check()
// goes through the bytes as a whole file would be judged (a UTF-8 text or a byte GBK does not hold anywhere
// refuses it before any row is read), read() then converts the lines into records. Results are those of
// import::Result in data.h.
class ImportReader
{
public:
    explicit ImportReader(const QString &path);
    ~ImportReader();
    ImportReader(const ImportReader &) = delete;
    ImportReader &operator=(const ImportReader &) = delete;

    // 0 when the file's bytes have the export's shape, else the refusal.
    long check();
    // Appends one record a line at the end of `store`, marked new; all of the file or, on a refusal, none.
    // Returns the number of records (they follow one another from the store's former end) or the refusal.
    long read(const Definition &def, RowStore &store, long maxRows);

    static constexpr qsizetype Piece = 1 << 20;

private:
    struct Bytes;
    template<typename Take> long pieces(Take &&take);

    int m_fd = -1;
};

} // namespace rt::dw

#pragma once

#include "columnmemory.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace rt::dw {

// The texts of one column, each distinct text held once while that pays. Rows keep 32-bit ids; id 0 is the
// null text.
// No text is an object of its own: the characters lie end to end in blocks that never move, found through a
// 32-bit place an id and an open-addressed table of ids. A column whose every row differs (a log's result
// texts) so costs its UTF-16 characters and about 12 bytes a text. The table's slots keep, above the id, as
// many bits of the text's hash as the ids leave free, so that a probe seldom has to look at a text. A large
// pool whose lookups almost never find a text held already drops the table and keeps each new text as it
// comes (texts met lately are still found by their UTF-8 bytes): two ids may then hold equal texts.
class TextPool
{
public:
    TextPool();

    quint32 intern(const QString &text) { return intern(QStringView(text)); }
    quint32 intern(QStringView text);
    // A text as UTF-8 bytes (bytes outside UTF-8 read as U+FFFD); null bytes are the null text.
    quint32 internUtf8(const char *bytes, qsizetype n);
    QString text(quint32 id) const { return id ? view(id).toString() : QString(); }
    // The characters in place; they stay valid until clear(). The null text for id 0.
    QStringView view(quint32 id) const;
    quint32 size() const { return quint32(m_places.size()); }
    void clear();

    // Ranks of the ids in GBK byte order (null first): sorting by rank sorts by the bytes the system compares.
    const std::vector<quint32> &gbkRanks();

    size_t bytesUsed() const;

private:
    static constexpr quint32 BlockShift = 20; // a block holds up to 1M characters (2 MiB)
    static constexpr quint32 BlockUnits = 1u << BlockShift;

    quint32 store(QStringView text);
    quint32 find(QStringView text, size_t hash, size_t *slot) const;
    size_t slotOf(size_t hash) const;
    quint32 tagOf(size_t hash) const { return m_idBits < 32 ? quint32(hash) << m_idBits : 0; }
    void rehash(size_t width);

    std::vector<std::vector<char16_t>> m_blocks; // reserved once; never reallocated, so views stay put
    ColumnVector<quint32> m_places; // id -> block << BlockShift | offset
    ColumnVector<quint32> m_index; // open-addressed tag | id; 0 is an empty slot
    bool m_indexed = true;
    quint64 m_lookups = 0; // of the table, and how many found a text
    quint64 m_found = 0;
    int m_idBits = 32; // the low bits of a slot that hold the id; the rest hold the tag
    quint32 m_idMask = ~0u;
    std::vector<quint32> m_ranks;
    struct Recent
    {
        size_t hash = 0;
        quint32 id = 0; // 0: empty
        quint32 length = 0;
        char bytes[48];
    };
    static constexpr size_t RecentSlots = 256;
    std::vector<Recent> m_recent; // UTF-8 texts met lately, by hash; a few kilobytes
    std::vector<QChar> m_chars; // where UTF-8 is decoded
    quint32 m_rankedSize = 0;
};

} // namespace rt::dw

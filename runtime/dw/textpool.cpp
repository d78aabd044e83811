#include "textpool.h"

#include "runtime/text/gbk.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>

namespace rt::dw {

namespace {

constexpr quint32 FirstBlock = 256; // a column of a few short texts stays small
constexpr size_t MaxBlocks = size_t(1) << (32 - 20);
// Below this many texts the table always stays; past it, it goes when fewer than 1 lookup in 16 found a text.
constexpr quint32 JudgedSize = 1u << 16;

template<typename T> T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

size_t hashOf(const char *p, size_t n)
{
    quint64 h = 0x9e3779b97f4a7c15ull ^ n;
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    // Fixed-size loads only (overlapping at the end), so that no load is a call.
    if (n >= 8) {
        const char *last = p + n - 8;
        for (; p < last; p += 8)
            mix(load<quint64>(p));
        mix(load<quint64>(last));
    } else if (n >= 4) {
        mix(load<quint32>(p) | quint64(load<quint32>(p + n - 4)) << 32);
    } else if (n) {
        mix(uchar(p[0]) | uchar(p[n / 2]) << 8 | quint64(uchar(p[n - 1])) << 16);
    }
    h *= 0xc4ceb9fe1a85ec53ull;
    return size_t(h ^ (h >> 29));
}

size_t hashOf(QStringView text)
{
    return hashOf(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * sizeof(char16_t));
}

} // namespace

TextPool::TextPool()
{
    clear();
}

void TextPool::clear()
{
    std::vector<std::vector<char16_t>>().swap(m_blocks);
    decltype(m_index)().swap(m_index);
    std::vector<quint32>().swap(m_ranks);
    std::vector<Recent>().swap(m_recent);
    decltype(m_places)(1, 0).swap(m_places); // id 0: null
    m_rankedSize = 0;
    m_indexed = true;
    m_lookups = m_found = 0;
}

QStringView TextPool::view(quint32 id) const
{
    if (!id)
        return {};
    // A text ends where the next one starts in its block, or with the block.
    const quint32 place = m_places[id];
    const std::vector<char16_t> &block = m_blocks[place >> BlockShift];
    const size_t start = place & (BlockUnits - 1);
    const size_t end = id + 1 < size() && (m_places[id + 1] >> BlockShift) == (place >> BlockShift)
        ? m_places[id + 1] & (BlockUnits - 1)
        : block.size();
    return QStringView(block.data() + start, qsizetype(end - start));
}

size_t TextPool::slotOf(size_t hash) const
{
    // The hash's high bits scaled to the width: no division, and the tag takes the low bits.
    return size_t((unsigned __int128)(quint64(hash)) * m_index.size() >> 64);
}

quint32 TextPool::find(QStringView text, size_t hash, size_t *slot) const
{
    const size_t n = m_index.size();
    const quint32 tag = tagOf(hash);
    for (size_t i = slotOf(hash);; i = i + 1 == n ? 0 : i + 1) {
        const quint32 entry = m_index[i];
        if (!entry) {
            *slot = i;
            return 0;
        }
        if ((entry & ~m_idMask) != tag)
            continue;
        const quint32 id = entry & m_idMask;
        const QStringView have = view(id);
        if (have.size() == text.size()
            && std::memcmp(have.utf16(), text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0)
            return id;
    }
}

void TextPool::rehash(size_t width)
{
    decltype(m_index)(width, 0).swap(m_index);
    // Every id the table can take before it grows again (60 % of its slots) fits below the tag.
    m_idBits = std::min(32, int(std::bit_width(quint64(width) * 3 / 5 + 1)));
    m_idMask = m_idBits < 32 ? (1u << m_idBits) - 1 : ~0u;
    for (quint32 id = 1; id < size(); ++id) {
        const size_t hash = hashOf(view(id));
        size_t i = slotOf(hash);
        while (m_index[i])
            i = i + 1 == width ? 0 : i + 1;
        m_index[i] = tagOf(hash) | id;
    }
}

quint32 TextPool::intern(QStringView text)
{
    if (text.isNull())
        return 0;
    if (!m_indexed) {
        // One text set on row after row stays one text.
        const QStringView last = view(size() - 1);
        if (last.size() == text.size()
            && std::memcmp(last.utf16(), text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0)
            return size() - 1;
        return store(text);
    }
    if (m_index.empty())
        rehash(16);
    const size_t hash = hashOf(text);
    size_t slot = 0;
    ++m_lookups;
    if (const quint32 id = find(text, hash, &slot)) {
        ++m_found;
        return id;
    }
    // At most 60 % full, growing by a quarter: between 6.7 and 8.3 bytes of table a text.
    if ((size_t(size()) + 1) * 5 > m_index.size() * 3) {
        if (size() >= JudgedSize && m_found * 16 < m_lookups) {
            // Texts that nearly all differ (a log's result texts): the table would cost more than it saves.
            decltype(m_index)().swap(m_index);
            m_indexed = false;
            return store(text);
        }
        rehash(m_index.size() + m_index.size() / 4);
        find(text, hash, &slot);
    }
    const quint32 id = store(text);
    m_index[slot] = tagOf(hash) | id;
    return id;
}

quint32 TextPool::internUtf8(const char *bytes, qsizetype n)
{
    if (!bytes)
        return 0;
    // A retrieval meets the same few texts again and again (a log's users, pages, results): those are found by
    // their bytes, without decoding them once more.
    if (m_recent.empty())
        m_recent.resize(RecentSlots);
    const size_t hash = hashOf(bytes, size_t(n));
    Recent &recent = m_recent[hash % RecentSlots];
    if (recent.id && recent.hash == hash && recent.length == n && std::memcmp(recent.bytes, bytes, size_t(n)) == 0)
        return recent.id;
    if (m_chars.size() < size_t(n))
        m_chars.resize(size_t(n)); // UTF-16 never takes more units than UTF-8 takes bytes
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = utf8.appendToBuffer(m_chars.data(), QByteArrayView(bytes, n));
    const quint32 id = intern(QStringView(m_chars.data(), end - m_chars.data()));
    if (n <= qsizetype(sizeof recent.bytes)) {
        recent.hash = hash;
        recent.id = id;
        recent.length = quint32(n);
        std::memcpy(recent.bytes, bytes, size_t(n));
    }
    return id;
}

quint32 TextPool::store(QStringView text)
{
    if (size() == std::numeric_limits<quint32>::max())
        qBadAlloc();
    const size_t len = size_t(text.size());
    // A place keeps 20 bits of offset, so a text starts within a block's first BlockUnits characters; a text
    // longer than a block gets one of its own, which nothing follows.
    auto fits
        = [&](const std::vector<char16_t> &b) { return b.size() + len <= std::min<size_t>(b.capacity(), BlockUnits); };
    if (m_blocks.empty() || !fits(m_blocks.back())) {
        if (m_blocks.size() == MaxBlocks)
            qBadAlloc();
        const size_t grown = std::min<size_t>(size_t(FirstBlock) << std::min<size_t>(m_blocks.size(), 12), BlockUnits);
        m_blocks.emplace_back().reserve(std::max(grown, len));
    }
    std::vector<char16_t> &block = m_blocks.back();
    const quint32 place = quint32((m_blocks.size() - 1) << BlockShift) | quint32(block.size());
    block.insert(block.end(), text.utf16(), text.utf16() + len);
    m_places.push_back(place);
    return quint32(m_places.size() - 1);
}

const std::vector<quint32> &TextPool::gbkRanks()
{
    if (m_rankedSize == size())
        return m_ranks;
    const quint32 n = size();
    // Every text's GBK form end to end in one buffer, not an array object a text.
    std::vector<char> bytes;
    std::vector<size_t> ends(n, 0);
    for (quint32 i = 1; i < n; ++i) {
        const QByteArray b = rt::gbk::encode(text(i));
        bytes.insert(bytes.end(), b.constData(), b.constData() + b.size());
        ends[i] = bytes.size();
    }
    auto form = [&](quint32 id) {
        const size_t start = ends[id - 1];
        return std::string_view(bytes.data() + start, ends[id] - start);
    };
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // std::string_view compares as unsigned bytes (char_traits<char>::compare is memcmp), as QByteArray does.
    std::sort(order.begin() + 1, order.end(), [&](quint32 a, quint32 b) { return form(a) < form(b); });
    m_ranks.assign(n, 0);
    // Equal byte forms (texts GBK cannot hold) share a rank so that the sort stays stable between them.
    quint32 rank = 1;
    for (quint32 i = 1; i < n; ++i) {
        if (i > 1 && form(order[i]) != form(order[i - 1]))
            ++rank;
        m_ranks[order[i]] = rank;
    }
    m_rankedSize = n;
    return m_ranks;
}

size_t TextPool::bytesUsed() const
{
    size_t n = m_blocks.capacity() * sizeof(std::vector<char16_t>);
    for (const auto &b : m_blocks)
        n += b.capacity() * sizeof(char16_t);
    n += m_recent.capacity() * sizeof(Recent) + m_chars.capacity() * sizeof(QChar);
    return n + (m_places.capacity() + m_index.capacity() + m_ranks.capacity()) * sizeof(quint32);
}

} // namespace rt::dw

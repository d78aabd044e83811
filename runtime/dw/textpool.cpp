#include "textpool.h"

#include "runtime/text/gbk.h"

#include <algorithm>
#include <numeric>

namespace rt::dw {

TextPool::TextPool()
{
    clear();
}

void TextPool::clear()
{
    m_texts.clear();
    m_index.clear();
    m_ranks.clear();
    m_rankedSize = 0;
    m_texts.emplace_back(); // id 0: null
}

quint32 TextPool::intern(const QString &text)
{
    if (text.isNull())
        return 0;
    auto it = m_index.constFind(text);
    if (it != m_index.constEnd())
        return it.value();
    const quint32 id = quint32(m_texts.size());
    m_texts.push_back(text);
    m_index.insert(text, id);
    return id;
}

quint32 TextPool::intern(QStringView text)
{
    if (text.isNull())
        return 0;
    // QHash<QString> cannot look up a view directly in Qt 6.4, so only a miss pays for a second copy.
    return intern(text.toString());
}

const std::vector<quint32> &TextPool::gbkRanks()
{
    if (m_rankedSize == m_texts.size())
        return m_ranks;
    const quint32 n = quint32(m_texts.size());
    std::vector<QByteArray> bytes(n);
    for (quint32 i = 1; i < n; ++i)
        bytes[i] = rt::gbk::encode(m_texts[i]);
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin() + 1, order.end(), [&](quint32 a, quint32 b) { return bytes[a] < bytes[b]; });
    m_ranks.assign(n, 0);
    // Equal byte forms (texts GBK cannot hold) share a rank so that the sort stays stable between them.
    quint32 rank = 1;
    for (quint32 i = 1; i < n; ++i) {
        if (i > 1 && bytes[order[i]] != bytes[order[i - 1]])
            ++rank;
        m_ranks[order[i]] = rank;
    }
    m_rankedSize = n;
    return m_ranks;
}

} // namespace rt::dw

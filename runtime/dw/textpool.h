#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace rt::dw {

// The texts of one column, each distinct text held once. Rows keep 32-bit ids; id 0 is the null text.
class TextPool
{
public:
    TextPool();

    quint32 intern(const QString &text);
    quint32 intern(QStringView text);
    const QString &text(quint32 id) const { return m_texts[id]; }
    quint32 size() const { return quint32(m_texts.size()); }
    void clear();

    // Ranks of the ids in GBK byte order (null first): sorting by rank sorts by the bytes the system compares.
    const std::vector<quint32> &gbkRanks();

private:
    std::vector<QString> m_texts;
    QHash<QString, quint32> m_index;
    std::vector<quint32> m_ranks;
    quint32 m_rankedSize = 0;
};

} // namespace rt::dw

#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

struct UCollator;

namespace corbane {

class TextOrder;

/// The sort keys of many texts, in the order of a TextOrder, kept together in one block: strings of
/// bytes that order as the texts do when compared byte by byte. Each key also carries its first
/// bytes as a number, which settles most comparisons without reading the block.
class TextKeys
{
public:
    struct Key
    {
        /// The key's first eight bytes, big-endian, padded with zeros.
        quint64 head = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    explicit TextKeys(const TextOrder& order);
    ~TextKeys();

    Key add(const QString& text);

    bool lessThan(const Key& left, const Key& right) const
    {
        if (left.head != right.head)
            return left.head < right.head;
        return compareBytes(left, right) < 0;
    }

private:
    struct CloseCollator
    {
        void operator()(UCollator* collator) const;
    };

    void appendCollated(const QString& text);
    void appendFolded(const QString& text);
    int compareBytes(const Key& left, const Key& right) const;

    /// Null in the C locale, where the key is the case-folded text.
    std::unique_ptr<UCollator, CloseCollator> m_collator;
    std::vector<quint8> m_bytes;
};

} // namespace corbane

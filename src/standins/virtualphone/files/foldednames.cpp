#include "virtualphone/files/foldednames.h"

#include <QChar>

#include <utility>

namespace virtualphone {
namespace {

/// The units of a name's case-folded form, one at a time. Folding keeps each character in as many
/// units as it had; a unit that pairs with none is kept as it stands (toCaseFolded() keeps it only
/// in a text that folding leaves alone, and makes it U+FFFD in any other).
class FoldedUnits
{
public:
    explicit FoldedUnits(QStringView text)
        : m_text(text)
    {}

    /// False at the end.
    bool next(char16_t& unit)
    {
        if (m_pending != 0) {
            unit = std::exchange(m_pending, 0);
            return true;
        }
        if (m_at == m_text.size())
            return false;
        const char16_t first = m_text[m_at++].unicode();
        if (first < 0x80) {
            unit = first >= u'A' && first <= u'Z' ? char16_t(first - u'A' + u'a') : first;
            return true;
        }
        if (QChar::isHighSurrogate(first) && m_at < m_text.size()
            && QChar::isLowSurrogate(m_text[m_at].unicode())) {
            const char32_t folded =
                QChar::toCaseFolded(QChar::surrogateToUcs4(first, m_text[m_at++].unicode()));
            unit = QChar::highSurrogate(folded);
            m_pending = QChar::lowSurrogate(folded); // never 0
            return true;
        }
        unit = char16_t(QChar::toCaseFolded(char32_t(first)));
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    char16_t m_pending = 0;
};

} // namespace

int compareFolded(QStringView a, QStringView b)
{
    FoldedUnits left(a);
    FoldedUnits right(b);
    while (true) {
        char16_t one = 0;
        char16_t other = 0;
        const bool hasOne = left.next(one);
        const bool hasOther = right.next(other);
        if (!hasOne || !hasOther)
            return int(hasOne) - int(hasOther);
        if (one != other)
            return one < other ? -1 : 1;
    }
}

QString foldedName(QStringView name)
{
    QString folded(name.size(), Qt::Uninitialized);
    FoldedUnits units(name);
    char16_t* at = reinterpret_cast<char16_t*>(folded.data());
    while (units.next(*at))
        ++at;
    return folded;
}

std::uint64_t foldedHash(QStringView name, std::uint64_t seed)
{
    // FNV-1a over the folded units.
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325 ^ (seed * 0x9e3779b97f4a7c15);
    FoldedUnits units(name);
    char16_t unit = 0;
    while (units.next(unit))
        hash = (hash ^ unit) * kPrime;
    // A table takes the low bits: every unit should count in them.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccd;
    return hash ^ (hash >> 33);
}

} // namespace virtualphone

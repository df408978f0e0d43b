#include "corbane/filter/textkeys.h"

#include "corbane/filter/textorder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace corbane {
namespace {

constexpr std::size_t kHeadSize = sizeof(quint64);

/// An ICU collator set up as QCollator sets up its own for the same locale and options, so that
/// its sort keys order texts exactly as QCollator::compare does. Null when ICU has none.
UCollator* openCollator(const QCollator& like)
{
    const QByteArray name = like.locale().bcp47Name().replace('-', '_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* const collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status))
        return nullptr;

    const bool caseSensitive = like.caseSensitivity() == Qt::CaseSensitive;
    const std::pair<UColAttribute, UColAttributeValue> attributes[] = {
        {UCOL_NORMALIZATION_MODE, UCOL_ON},
        {UCOL_STRENGTH, caseSensitive ? UCOL_DEFAULT_STRENGTH : UCOL_SECONDARY},
        {UCOL_NUMERIC_COLLATION, like.numericMode() ? UCOL_ON : UCOL_OFF},
        {UCOL_ALTERNATE_HANDLING, like.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE},
    };
    for (const auto& [attribute, value] : attributes)
        ucol_setAttribute(collator, attribute, value, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

quint64 headOf(const quint8* bytes, std::size_t size)
{
    quint64 head = 0;
    for (std::size_t i = 0; i < kHeadSize; ++i)
        head = head << 8 | (i < size ? bytes[i] : 0);
    return head;
}

} // namespace

void TextKeys::CloseCollator::operator()(UCollator* collator) const
{
    ucol_close(collator);
}

TextKeys::TextKeys(const TextOrder& order)
{
    if (const QCollator* const collator = order.collator())
        m_collator.reset(openCollator(*collator));
}

TextKeys::~TextKeys() = default;

TextKeys::Key TextKeys::add(const QString& text)
{
    const std::size_t offset = m_bytes.size();
    if (m_collator)
        appendCollated(text);
    else
        appendFolded(text);
    const std::size_t size = m_bytes.size() - offset;
    return {headOf(m_bytes.data() + offset, size), offset, size};
}

void TextKeys::appendCollated(const QString& text)
{
    const auto* const units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    const std::size_t offset = m_bytes.size();
    // Most keys fit in this; ICU says how much a longer one needs.
    int32_t room = 16 + 2 * length;
    for (;;) {
        m_bytes.resize(offset + room);
        const int32_t needed =
            ucol_getSortKey(m_collator.get(), units, length, m_bytes.data() + offset, room);
        if (needed <= room) {
            m_bytes.resize(offset + needed);
            return;
        }
        room = needed;
    }
}

/// The case-folded text's UTF-16 code units, each big-endian, so that the bytes order as the units.
void TextKeys::appendFolded(const QString& text)
{
    for (const QChar unit : text.toCaseFolded()) {
        m_bytes.push_back(static_cast<quint8>(unit.unicode() >> 8));
        m_bytes.push_back(static_cast<quint8>(unit.unicode()));
    }
}

int TextKeys::compareBytes(const Key& left, const Key& right) const
{
    const std::size_t common = std::min(left.size, right.size);
    if (const int order =
            std::memcmp(m_bytes.data() + left.offset, m_bytes.data() + right.offset, common))
        return order;
    return left.size < right.size ? -1 : left.size > right.size ? 1 : 0;
}

} // namespace corbane

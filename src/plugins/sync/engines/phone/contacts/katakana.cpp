/*
 * Converts a text to half-width katakana, then drops each character outside that Unicode range, so
 * Latin letters, digits and spaces do not survive.
 */
#include "sync/engines/phone/contacts/katakana.h"

#include "syncmodel/text/halfwidth.h"

namespace phoneengine {

namespace {

// The range includes the half-width punctuation and the sound marks U+FF9E and U+FF9F.
constexpr char16_t kFirstHalfWidth = 0xFF61;
constexpr char16_t kLastHalfWidth = 0xFF9F;

} // namespace

QString HalfWidthKatakana(const QString& text)
{
    const QString mapped = syncmodel::ToHalfWidthKatakana(text);
    QString kept;
    for (const QChar character : mapped) {
        if (character.unicode() >= kFirstHalfWidth && character.unicode() <= kLastHalfWidth)
            kept += character;
    }
    return kept;
}

} // namespace phoneengine

#include "sync/engines/phone/contacts/katakana.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace phoneengine {

namespace {

constexpr char16_t kFirstHalfWidth = 0xFF61;
constexpr char16_t kLastHalfWidth = 0xFF9F;

const icu::Transliterator* toHalfWidth()
{
    static const std::unique_ptr<icu::Transliterator> transform = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "Hiragana-Katakana; Fullwidth-Halfwidth", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transform.get();
}

} // namespace

QString HalfWidthKatakana(const QString& text)
{
    QString mapped = text;
    if (const icu::Transliterator* transform = toHalfWidth()) {
        icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), int(text.size()));
        transform->transliterate(value);
        mapped = QString(reinterpret_cast<const QChar*>(value.getBuffer()), value.length());
    }
    QString kept;
    for (const QChar character : mapped) {
        if (character.unicode() >= kFirstHalfWidth && character.unicode() <= kLastHalfWidth)
            kept += character;
    }
    return kept;
}

} // namespace phoneengine

/*
 * Converts kana to half-width katakana through one shared ICU transform, returning the text
 * unchanged when that is unavailable.
 */
#include "syncmodel/text/halfwidth.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace syncmodel {

namespace {

const icu::Transliterator* halfWidthKatakana()
{
    // Built on the first call and kept, even when creation failed and it is null. Hiragana becomes
    // katakana first, because only katakana has half-width forms.
    static const std::unique_ptr<icu::Transliterator> transform = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "Hiragana-Katakana; Fullwidth-Halfwidth", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transform.get();
}

} // namespace

QString ToHalfWidthKatakana(const QString& text)
{
    const icu::Transliterator* transform = halfWidthKatakana();
    if (text.isEmpty() || !transform)
        return text;
    icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), int(text.size()));
    transform->transliterate(value);
    return QString(reinterpret_cast<const QChar*>(value.getBuffer()), value.length());
}

} // namespace syncmodel

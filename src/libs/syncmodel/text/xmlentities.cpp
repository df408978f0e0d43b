/*
 * Turns XML entities into characters and back, in place. Decoding scans the text once from the
 * left, trying the named entities first and a decimal reference next, and copies an ampersand that
 * starts neither. Encoding is a series of whole-text replacements whose order matters.
 */
#include "syncmodel/text/xmlentities.h"

#include "platform/codepage.h"

#include <array>
#include <utility>

namespace syncmodel {

namespace {

constexpr std::array<std::pair<const char16_t*, char16_t>, 5> kEntities = {{
    {u"&amp;", u'&'},
    {u"&lt;", u'<'},
    {u"&gt;", u'>'},
    {u"&apos;", u'\''},
    {u"&quot;", u'"'},
}};

constexpr char32_t kLastCharacter = 0x10FFFF;

/// The character a decimal reference at `at` stands for, with the reference's length; none for
/// a reference that stays as it is.
bool decodeReference(QStringView text, qsizetype at, QString& character, qsizetype& length)
{
    qsizetype end = at + 2;
    std::uint64_t value = 0;
    while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9') {
        // Held at one above the last character, so a long run of digits cannot overflow and still
        // ends up rejected.
        value = std::min<std::uint64_t>(value * 10 + (text.at(end).unicode() - u'0'),
                                        kLastCharacter + 1);
        ++end;
    }
    // Needs at least one digit and a closing ";" inside the text; hexadecimal references fail here
    // because "x" is no digit.
    if (end == at + 2 || end >= text.size() || text.at(end) != u';' || value == 0)
        return false;
    if (value < 256) {
        const char byte = char(value);
        character = platform::fromSystemCodePage(QByteArrayView(&byte, 1));
    } else if (value <= kLastCharacter && !(value >= 0xD800 && value <= 0xDFFF)) {
        // Surrogates were excluded above; a value over 0xFFFF becomes two UTF-16 units.
        const char32_t code = char32_t(value);
        character = QString::fromUcs4(&code, 1);
    } else {
        return false;
    }
    // Counts from the ampersand through the ";": "&#65;" gives 5.
    length = end + 1 - at;
    return true;
}

} // namespace

int DecodeXmlEntities(QString& text)
{
    if (!text.contains(u'&'))
        return -1;
    QString out;
    out.reserve(text.size());
    // Output is never scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) != u'&') {
            out += text.at(at++);
            continue;
        }
        const QStringView rest = QStringView(text).mid(at);
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (rest.startsWith(QStringView(entity))) {
                out += QChar(character);
                at += QStringView(entity).size();
                replaced = true;
                break;
            }
        }
        QString character;
        qsizetype length = 0;
        if (!replaced && rest.startsWith(u"&#") && decodeReference(text, at, character, length)) {
            out += character;
            at += length;
            replaced = true;
        }
        if (!replaced)
            out += text.at(at++);
    }
    text = std::move(out);
    return -1;
}

void EncodeXmlEntities(QString& text)
{
    // The ampersand must go first, or those of the entities written below would be encoded again,
    // turning "<" into "&amp;lt;".
    text.replace(u'&', u"&amp;"_qs);
    text.replace(u'<', u"&lt;"_qs);
    text.replace(u'>', u"&gt;"_qs);
    text.replace(u'"', u"&quot;"_qs);
    text.replace(u'\'', u"&apos;"_qs);
}

} // namespace syncmodel

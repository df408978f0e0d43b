#include "tessaly/model/messages/phonecharacters.h"

#include <algorithm>

namespace tessaly {

namespace {

/// Beyond U+0080: what the phone sends without Unicode.
constexpr char16_t kPhoneCharacters[] =
    u"ÅåÄäÀàÁáÃãâÆæÇçÉéÈèËëÊêÐðÌìÍíÎîÏï£ÖöØøÒòÓóÔôÕõÑñß$ÙùÚúÛûÜüÝýÞþ¤§¡¥¿½€";
constexpr char16_t kExtensionCharacters[] = u"^~\\{|}[]€";
constexpr char16_t kLastPlainCharacter = 0x80;

bool contains(std::u16string_view set, QChar character)
{
    return set.find(character.unicode()) != std::u16string_view::npos;
}

} // namespace

bool isPhoneCharacter(QChar character)
{
    return character.unicode() <= kLastPlainCharacter || contains(kPhoneCharacters, character);
}

bool isExtensionCharacter(QChar character)
{
    return contains(kExtensionCharacters, character);
}

bool needsUnicode(QStringView text)
{
    return !std::all_of(text.begin(), text.end(), isPhoneCharacter);
}

} // namespace tessaly

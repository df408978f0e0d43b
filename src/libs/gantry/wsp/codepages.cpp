#include "gantry/wsp/codepages.h"

#include "platform/codepage.h"

#include <algorithm>

namespace gantry {
namespace {

struct Charset
{
    unsigned mibEnum;
    int codePage;
    /// Its IANA name and the aliases in use, separated by spaces.
    std::string_view names = {};
};

constexpr Charset kCharsets[] = {
    {3, kCodePageDefault, "us-ascii ansi_x3.4-1968 ascii"},
    {128, kCodePageDefault},
    {4, 28591, "iso-8859-1 iso_8859-1 latin1 l1"},
    {5, 28592, "iso-8859-2 iso_8859-2 latin2 l2"},
    {6, 28593, "iso-8859-3 iso_8859-3 latin3 l3"},
    {7, 28594, "iso-8859-4 iso_8859-4 latin4 l4"},
    {8, 28595, "iso-8859-5 iso_8859-5 cyrillic"},
    {9, 28596, "iso-8859-6 iso_8859-6 arabic"},
    {10, 28597, "iso-8859-7 iso_8859-7 greek"},
    {11, 28598, "iso-8859-8 iso_8859-8 hebrew"},
    {12, 28599, "iso-8859-9 iso_8859-9 latin5 l5"},
    {17, 932, "shift_jis ms_kanji csshiftjis"},
    {36, 949, "ks_c_5601-1987 ks_c_5601-1989 ksc_5601 korean"},
    {106, kCodePageUtf8, "utf-8"},
    {1000, kCodePageUtf16, "iso-10646-ucs-2 csunicode"},
    {2026, 10002, "big5 csbig5"},
};

} // namespace

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, {}, toLowerAscii<char>, toLowerAscii<char>);
}

bool listsWord(std::string_view words, std::string_view word)
{
    while (!words.empty()) {
        const std::size_t end = std::min(words.find(' '), words.size());
        if (equalIgnoringCase(words.substr(0, end), word))
            return true;
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return false;
}

std::u16string toWide(std::string_view text, int codePage)
{
    QByteArray charset = platform::charsetOfCodePage(codePage);
    if (codePage == kCodePageUtf16) {
        if (text.starts_with("\xFE\xFF"))
            charset = "UTF-16BE";
        if (text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE"))
            text.remove_prefix(2);
    } else if (isAscii(text)) {
        return {text.begin(), text.end()};
    }
    return platform::decodeText(text, charset).value_or(QString()).toStdU16String();
}

std::string toUtf8(std::u16string_view text)
{
    return QStringView(text).toUtf8().toStdString();
}

int codePageOfCharset(unsigned mibEnum)
{
    const auto charset = std::ranges::find(kCharsets, mibEnum, &Charset::mibEnum);
    return charset != std::end(kCharsets) ? charset->codePage : 0;
}

int codePageOfCharsetName(std::string_view name)
{
    if (name.empty())
        return 0;
    const auto charset = std::ranges::find_if(
        kCharsets, [name](const Charset& candidate) { return listsWord(candidate.names, name); });
    return charset != std::end(kCharsets) ? charset->codePage : 0;
}

} // namespace gantry

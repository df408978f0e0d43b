#include "gantry/wsp/codepages.h"

#include "platform/codepage.h"

#include <algorithm>

namespace gantry {
namespace {

struct Charset
{
    unsigned mibEnum;
    int codePage;
};

constexpr Charset kCharsets[] = {
    {3, kCodePageDefault},
    {128, kCodePageDefault},
    {4, 28591},
    {5, 28592},
    {6, 28593},
    {7, 28594},
    {8, 28595},
    {9, 28596},
    {10, 28597},
    {11, 28598},
    {12, 28599},
    {17, 932},
    {36, 949},
    {106, kCodePageUtf8},
    {1000, kCodePageUtf16},
    {2026, 10002},
};

} // namespace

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

} // namespace gantry

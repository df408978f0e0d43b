#include "platform/codepage.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <iconv.h>

namespace platform {
namespace {

constexpr const char* kUtf16 = "UTF-16LE";

/// Converted here, since iconv refuses the bytes that the code page leaves unassigned.
constexpr const char* kWindows1252 = "CP1252";

struct NamedCodePage
{
    int number;
    const char* charset;
};

/// Those that iconv does not know as "CP<number>".
constexpr NamedCodePage kNamedCodePages[] = {
    {0, kWindows1252},  {1200, "UTF-16LE"},     {1201, "UTF-16BE"}, {10000, "MACINTOSH"},
    {10002, "BIG5"},    {20127, "US-ASCII"},    {20866, "KOI8-R"},  {20932, "EUC-JP"},
    {21866, "KOI8-U"},  {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},  {51949, "EUC-KR"},
    {54936, "GB18030"}, {65000, "UTF-7"},       {65001, "UTF-8"},
};

constexpr int kIso8859Base = 28590;
constexpr int kIso8859Parts = 16;

constexpr char kReplacementByte = '?';

/// The characters of the bytes 0x80 to 0x9F in code page 1252; those that it leaves unassigned
/// stand for the control character of the same number, so that every byte comes back.
constexpr char16_t kWindows1252High[] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr char16_t kFirstHighByte = 0x80;
constexpr char16_t kFirstLatin1Byte = 0xA0;
constexpr char16_t kLastByte = 0xFF;

bool isWindows1252(const QByteArray& charset)
{
    return charset.compare(kWindows1252, Qt::CaseInsensitive) == 0
           || charset.compare("WINDOWS-1252", Qt::CaseInsensitive) == 0;
}

/// How many bytes or units ASCII is taken at a time: most of any text is ASCII, and a photo's
/// Base64 is megabytes of it. A block is copied out first, so that what is written cannot be
/// taken for what is read.
constexpr qsizetype kAsciiBlock = 8;

template<typename Unit>
bool isAsciiBlock(const Unit (&block)[kAsciiBlock])
{
    Unit seen = 0;
    for (Unit unit : block)
        seen |= unit;
    return seen < 0x80;
}

QChar decodeWindows1252(std::uint8_t byte)
{
    const bool high = byte >= kFirstHighByte && byte < kFirstLatin1Byte;
    return QChar(high ? kWindows1252High[byte - kFirstHighByte] : char16_t(byte));
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* units = text.data();
    const char* in = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype index = 0;
    while (index < size) {
        std::uint8_t block[kAsciiBlock];
        if (index + kAsciiBlock <= size) {
            std::memcpy(block, in + index, sizeof block);
            if (isAsciiBlock(block)) {
                for (qsizetype i = 0; i < kAsciiBlock; ++i)
                    units[index + i] = QChar(char16_t(block[i]));
                index += kAsciiBlock;
                continue;
            }
        }
        units[index] = decodeWindows1252(std::uint8_t(in[index]));
        ++index;
    }
    return text;
}

char encodeWindows1252(char16_t character)
{
    if (character < kFirstHighByte || (character >= kFirstLatin1Byte && character <= kLastByte))
        return char(character);
    const auto* found = std::ranges::find(kWindows1252High, character);
    if (found == std::end(kWindows1252High))
        return kReplacementByte;
    return char(kFirstHighByte + (found - std::begin(kWindows1252High)));
}

/// Writes a byte for each unit at most, and answers the end of what it wrote.
char* encodeWindows1252(QStringView text, char* out)
{
    const QChar* units = text.data();
    const qsizetype size = text.size();
    qsizetype index = 0;
    while (index < size) {
        char16_t block[kAsciiBlock];
        if (index + kAsciiBlock <= size) {
            std::memcpy(block, units + index, sizeof block);
            if (isAsciiBlock(block)) {
                for (qsizetype i = 0; i < kAsciiBlock; ++i)
                    out[i] = char(block[i]);
                out += kAsciiBlock;
                index += kAsciiBlock;
                continue;
            }
        }
        const bool isPair =
            index + 1 < size && units[index].isHighSurrogate() && units[index + 1].isLowSurrogate();
        *out++ = isPair ? kReplacementByte : encodeWindows1252(units[index].unicode());
        index += isPair ? 2 : 1;
    }
    return out;
}

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const char* end = encodeWindows1252(text, bytes.data());
    bytes.truncate(end - bytes.constData());
    return bytes;
}

/// Converts as much of `input` as is valid and removes that from it. Null input ends the text.
void convertValidStart(iconv_t converter, QByteArrayView& input, QByteArray& output)
{
    char* source = const_cast<char*>(input.data());
    std::size_t sourceLeft = input.size();
    for (bool more = true; more;) {
        std::array<char, 4096> buffer;
        char* target = buffer.data();
        std::size_t targetLeft = buffer.size();
        more = ::iconv(converter, &source, &sourceLeft, &target, &targetLeft) == std::size_t(-1)
               && errno == E2BIG;
        output.append(buffer.data(), target - buffer.data());
    }
    input = input.last(qsizetype(sourceLeft));
}

/// `skipInvalid` removes the first character of the input, and writes what stands for it.
template<typename SkipInvalid>
std::optional<QByteArray> convert(QByteArrayView input, const QByteArray& from,
                                  const QByteArray& to, SkipInvalid skipInvalid)
{
    if (from.isEmpty() || to.isEmpty())
        return std::nullopt;
    const iconv_t converter = ::iconv_open(to.constData(), from.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    const auto close = qScopeGuard([converter] { ::iconv_close(converter); });

    QByteArray output;
    while (!input.isEmpty()) {
        convertValidStart(converter, input, output);
        if (!input.isEmpty())
            skipInvalid(converter, input, output);
    }
    QByteArrayView end;
    convertValidStart(converter, end, output);
    return output;
}

QByteArrayView bytesOf(QStringView text)
{
    return {reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(QChar))};
}

QStringView textOf(QByteArrayView bytes)
{
    return {reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / qsizetype(sizeof(QChar))};
}

} // namespace

QByteArray charsetOfCodePage(int codePage)
{
    const auto named = std::ranges::find(kNamedCodePages, codePage, &NamedCodePage::number);
    if (named != std::end(kNamedCodePages))
        return named->charset;
    if (codePage > kIso8859Base && codePage <= kIso8859Base + kIso8859Parts)
        return "ISO-8859-" + QByteArray::number(codePage - kIso8859Base);
    return "CP" + QByteArray::number(codePage);
}

std::optional<QString> decodeText(QByteArrayView bytes, const QByteArray& charset)
{
    if (isWindows1252(charset))
        return decodeWindows1252(bytes);
    const qsizetype unit = charset.startsWith("UTF-16") ? 2 : 1;
    const auto skipUnit = [unit](iconv_t, QByteArrayView& input, QByteArray& output) {
        input = input.sliced(std::min(unit, input.size()));
        output.append(bytesOf(u"\uFFFD"));
    };
    const auto units = convert(bytes, charset, kUtf16, skipUnit);
    if (!units)
        return std::nullopt;
    return textOf(*units).toString();
}

std::optional<QByteArray> encodeText(QStringView text, const QByteArray& charset)
{
    if (isWindows1252(charset))
        return encodeWindows1252(text);
    const auto skipCharacter = [](iconv_t converter, QByteArrayView& input, QByteArray& output) {
        const QStringView rest = textOf(input);
        const bool isPair =
            rest.size() > 1 && rest[0].isHighSurrogate() && rest[1].isLowSurrogate();
        input = bytesOf(rest.sliced(isPair ? 2 : 1));

        QByteArrayView mark = bytesOf(u"?");
        convertValidStart(converter, mark, output);
    };
    return convert(bytesOf(text), kUtf16, charset, skipCharacter);
}

QString fromSystemCodePage(QByteArrayView bytes)
{
    static const QByteArray charset = charsetOfCodePage(kSystemCodePage);
    static const bool windows1252 = isWindows1252(charset);
    if (windows1252)
        return decodeWindows1252(bytes);
    return decodeText(bytes, charset).value_or(QString());
}

QByteArray toSystemCodePage(QStringView text)
{
    static const QByteArray charset = charsetOfCodePage(kSystemCodePage);
    static const bool windows1252 = isWindows1252(charset);
    if (windows1252)
        return encodeWindows1252(text);
    return encodeText(text, charset).value_or(QByteArray());
}

bool fitsSystemCodePage(QStringView text)
{
    static_assert(kSystemCodePage == 1252, "checked against the code page's own table here");
    for (const QChar unit : text) {
        if (encodeWindows1252(unit.unicode()) == kReplacementByte && unit != u'?')
            return false;
    }
    return true;
}

char* toSystemCodePage(QStringView text, char* out)
{
    static_assert(kSystemCodePage == 1252, "converted here, a byte for each unit at most");
    return encodeWindows1252(text, out);
}

QString decodeTextFile(QByteArrayView bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    return QStringDecoder(encoding, QStringConverter::Flag::Stateless).decode(bytes);
}

} // namespace platform

#pragma once

// Inputs whose long values cross the places where the codec changes how it gathers, converts
// and writes a value's text: the 64 KB beyond which ASCII bytes are widened as they come, a byte
// beyond ASCII after that, and the pieces in which a text is converted for writing, with line
// separators and surrogate pairs at their edges. Made here, byte for byte, from a seed.

#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdint>
#include <memory>
#include <vector>

namespace vobjecttest {

/// The Base64 of `count` bytes of a photo, in lines of 76 folded with CR LF and a blank.
inline QByteArray foldedBase64(int count)
{
    QByteArray photo(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        photo[i] = char(i * 7 + (i >> 9));
    const QByteArray base64 = photo.toBase64();
    QByteArray folded;
    for (qsizetype at = 0; at < base64.size(); at += 76)
        folded += "\r\n " + base64.mid(at, 76);
    return folded;
}

inline QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

/// UTF-8 text with line separators and characters beyond the basic plane, set off by `offset`
/// bytes so that they fall on both sides of a piece's edge.
inline QByteArray separatedUtf8(int offset)
{
    return QByteArray(16 * 1024 - 2 + offset, 'a') + "\xF0\x9F\x98\x80"
           + repeated("b\xE2\x80\xA8"
                      "c\xE2\x80\xA9",
                      3000)
           + repeated("\xF0\x9F\x98\x80", 9000) + "\xC3\xA9";
}

struct LongValueCase
{
    const char* label;
    QByteArray input;
    std::uint32_t readerOptions;
    std::uint32_t writerOptions;
    std::int32_t codePage;
};

inline std::vector<LongValueCase> longValueCases()
{
    using namespace syncmodel;
    const std::uint32_t bare = VSF_DECODE_QP | VSF_BARE_OBJECTS;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\n";
    const QByteArray end = "\r\nEND:VCARD\r\n";
    const QByteArray ascii(100'000, 'x');
    std::vector<LongValueCase> cases = {
        {"a folded Base64 photo",
         card + "PHOTO;ENCODING=BASE64;TYPE=JPEG:" + foldedBase64(300'000) + "\r\n" + end, bare,
         bare, kVersitAnsi},
        {"UTF-8 beyond ASCII after 100,000 ASCII bytes",
         card + "NOTE;CHARSET=UTF-8:" + ascii + "\xC3\xA9\xE2\x82\xAC tail" + end, bare,
         bare | VSF_FOLD_QP, kVersitUtf8},
        {"code page 0 beyond ASCII after 100,000 ASCII bytes, folded",
         card + "NOTE:" + ascii + "\x80\xE9\x9F\r\n\tfolded" + QByteArray(70'000, 'z') + end, bare,
         bare, kVersitAnsi},
        {"UTF-7 is never widened", card + "NOTE;CHARSET=UTF-7:" + ascii + "+AOk-" + end, bare, bare,
         kVersitUtf7},
        {"ISO 8859-2 is never widened", card + "NOTE;CHARSET=ISO-8859-2:" + ascii + "\xB1" + end,
         bare, bare, kVersitAnsi},
        {"a byte order mark in front of a long value",
         card + "NOTE;CHARSET=UTF-8:\xEF\xBB\xBF" + ascii + end, bare, bare, kVersitUtf8},
        {"long backslash-escaped text", card + "NOTE:a\\nb\\\\c" + ascii + "\\n" + end,
         VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS, bare | VSF_BACKSLASH_TEXT, kVersitUtf8},
    };
    for (int offset = 0; offset < 4; ++offset) {
        const QByteArray text = separatedUtf8(offset);
        cases.push_back({"separators and surrogate pairs at the edges of the writer's pieces",
                         card + "PHOTO;ENCODING=BASE64;CHARSET=UTF-8:" + text
                             + "\r\nX-B;BASE64:" + QByteArray(40'000 + offset, 'd')
                             + "\r\nNOTE;CHARSET=UTF-8:" + text + end,
                         bare, bare, kVersitAnsi});
    }
    QByteArray cards;
    for (int i = 0; i < 300; ++i) {
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:card-" + QByteArray::number(i)
                 + "\r\nN;CHARSET=UTF-8:M\xC3\xBCller;Anna;;;\r\nTEL;WORK;VOICE:+49 30 "
                 + QByteArray::number(i)
                 + "\r\nitem1.EMAIL;INTERNET:anna@example.com\r\nX-\xE9T;P\xE4=\"a:b\";X=\\:y:v"
                   "\r\nNOTE;QUOTED-PRINTABLE:First=0D=0ASecond\r\nEND:VCARD\r\n";
    }
    cases.push_back({"many short cards", cards, bare, bare, kVersitUtf8});
    return cases;
}

inline QByteArray streamBytes(platform::IStream* stream)
{
    std::uint64_t size = 0;
    stream->size(size);
    stream->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    stream->read(bytes.data(), std::uint32_t(size), &got);
    return bytes;
}

/// The SHA-256 of everything the case gives: each entry stored in all four binary forms, and
/// the entries written as text.
inline QByteArray longValueDigest(const LongValueCase& test)
{
    auto input = platform::createMemoryStream(test.input);
    syncmodel::CvStream reader(input.get());
    reader.SetOption(~0u, false);
    reader.SetOption(test.readerOptions, true);
    std::vector<std::unique_ptr<syncmodel::CEntry>> entries;
    int result = 0;
    while (auto entry = reader.ReadEntry(0, &result))
        entries.push_back(std::move(entry));

    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QByteArray::number(qulonglong(entries.size())));
    for (const auto& entry : entries) {
        for (std::uint32_t options = 0; options < 4; ++options) {
            auto stored = platform::createMemoryStream();
            entry->Save(stored.get(), options);
            digest.addData(streamBytes(stored.get()));
        }
    }
    auto output = platform::createMemoryStream();
    syncmodel::CvStream writer(output.get());
    writer.SetOption(~0u, false);
    writer.SetOption(test.writerOptions, true);
    writer.SetCodePage(test.codePage);
    for (const auto& entry : entries)
        writer.WriteEntry(*entry, true);
    digest.addData(streamBytes(output.get()));
    return digest.result().toHex();
}

} // namespace vobjecttest

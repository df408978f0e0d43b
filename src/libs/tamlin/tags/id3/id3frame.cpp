/*
 * Converts between the payload of a stored ID3 frame and the value that a client sees. The
 * constructor decodes a text by its leading encoding byte and keeps other payloads as they are;
 * toStored() goes the other way and writes texts as UTF-8. The id decides between text and bytes,
 * so it has to be set before the value.
 */
#include "tamlin/tags/id3/id3frame.h"

#include "tamlin/tags/tagtext.h"

namespace tamlin {
namespace {

// The values are the encoding bytes found in the file, so their order is fixed.
enum Encoding { Latin1, Utf16, Utf16BigEndian, Utf8 };

constexpr FrameId kPictureFrame = packedCode("APIC");
constexpr std::uint8_t kFrontCover = 3;

std::u16string readLatin1(ByteView bytes)
{
    std::u16string text(bytes.begin(), bytes.end());
    std::erase(text, u'\0');
    return text;
}

// Units are read as big-endian, so the bytes FF FE 41 00 give a swapped mark and 0x4100, which the
// final swap turns into "A". Without a mark the text stays big-endian. Zeros and an odd last byte
// are dropped.
std::u16string readUtf16(ByteView bytes)
{
    std::u16string text;
    bool littleEndian = false;
    for (ByteReader reader(bytes); reader.remaining() >= 2;) {
        const char16_t unit = reader.u16();
        if (unit == QChar::ByteOrderSwapped)
            littleEndian = true;
        else if (unit != 0 && unit != QChar::ByteOrderMark)
            text += unit;
    }
    if (littleEndian)
        swapUtf16Bytes(text);
    return text;
}

// Needs at least the encoding byte; an unknown encoding gives an empty text.
std::u16string readText(ByteView payload)
{
    const ByteView text = payload.subspan(1);
    switch (payload.front()) {
    case Latin1:
        return readLatin1(text);
    case Utf16:
    case Utf16BigEndian:
        return readUtf16(text);
    case Utf8:
        return utf8ToWide(text);
    default:
        return {};
    }
}

// Without a terminator the reader runs out and throws MalformedData, which getPictureData()
// catches.
void skipTerminatedText(ByteReader& reader, std::size_t unitSize)
{
    while (reader.number(unitSize) != 0)
        continue;
}

} // namespace

CID3Frame::CID3Frame(const id3::StoredFrame& stored)
{
    setId(stored.id);
    if (hasTextId())
        setText(readText(stored.payload));
    else
        setData(stored.payload);
}

void CID3Frame::setBinary(ByteView bytes)
{
    if (getId() != kPictureFrame)
        return setData(bytes);

    ByteWriter payload;
    payload.u8(Latin1).text("image/jpeg").u8(0).u8(kFrontCover).u8(0);
    setData(payload.append(bytes).bytes());
}

std::optional<id3::StoredFrame> CID3Frame::toStored() const
{
    if (kind() != (hasTextId() ? Kind::Text : Kind::Data))
        return std::nullopt;

    ByteWriter payload;
    if (hasTextId())
        payload.u8(Utf8).text(wideToUtf8(getText())).u8(0);
    else
        payload.append(storedData());
    // An empty text still has its encoding byte and terminator and is kept, whereas empty data
    // makes upgraded() return nothing.
    return id3::upgraded({getId(), payload.take()});
}

ByteView CID3Frame::getPictureData() const
{
    if (getId() != kPictureFrame)
        return {};
    try {
        ByteReader reader(storedData());
        const std::uint8_t encoding = reader.u8();
        skipTerminatedText(reader, 1); // MIME type
        reader.skip(1);                // picture type
        skipTerminatedText(reader, encoding == Utf16 || encoding == Utf16BigEndian ? 2 : 1);
        return reader.rest();
    } catch (const MalformedData&) {
        return {};
    }
}

bool CID3Frame::hasTextId() const
{
    // "TT2" is 0x00545432 and has its "T" 16 bits up; "TIT2" has it 24 bits up.
    const bool hasThreeCharacters = getId() >> 24 == 0;
    return getId() >> (hasThreeCharacters ? 16 : 24) == 'T';
}

} // namespace tamlin

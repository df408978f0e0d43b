/*
 * Carries attributes between the header of a Windows Media file and the frames of a tag. Reading
 * makes a text frame for each id ahead of WmaPicture, and a picture frame if there is a picture.
 * Writing parses the header from disk again, lays the frames over it and replaces just the
 * header's range in the file. A frame is compared with the stored value in the form that reading
 * gives it, so unchanged attributes keep their stored type and bytes.
 */
#include "tamlin/tags/wma/wmatag.h"

#include "tamlin/tags/tagfile.h"
#include "tamlin/tags/tagtext.h"
#include "tamlin/tags/wma/asfheader.h"
#include "tamlin/tags/wma/wmaframe.h"

namespace tamlin {
namespace {

constexpr std::uint8_t kFrontCover = 3;
constexpr std::uint64_t kUnitsPerMillisecond = 10000;

std::u16string readAttribute(const AsfHeader& header, FrameId id)
{
    const std::optional<AsfValue> value = header.attribute(wmaAttributeName(id));
    if (!value)
        return {};
    try {
        ByteReader number(value->bytes, ByteOrder::LittleEndian);
        switch (value->type) {
        case AsfValue::String:
            return value->text();
        case AsfValue::DoubleWord: // as a number, the track counts from 0
            // Widened before the addition, so that the largest 32-bit number does not wrap to 0. A
            // stored 4 gives "5".
            return decimalText(std::int64_t(number.u32()) + 1);
        case AsfValue::QuadWord:
            // From units of 100 ns to milliseconds: 2120000000 gives "212000".
            return decimalText(std::int64_t(number.u64() / kUnitsPerMillisecond));
        case AsfValue::Word:
            // Taken as signed, so 0xFFFF gives "-1".
            return decimalText(std::int16_t(number.u16()));
        default:
            return {};
        }
    } catch (const MalformedData&) {
        return {};
    }
}

Bytes readPicture(const AsfHeader& header)
{
    const std::optional<AsfValue> value = header.attribute(wmaAttributeName(WmaPicture));
    if (!value || value->type != AsfValue::Binary)
        return {};
    try {
        ByteReader reader(value->bytes);
        reader.skip(5);                 // picture type and length
        // Each 16-bit zero ends one text, and the picture is whatever follows the second. The byte
        // order does not matter for a test against zero. With "image/jpeg" and an empty
        // description, the picture starts at 5 + 22 + 2 = 29.
        for (int texts = 2; texts > 0;) // MIME type and description
            texts -= reader.u16() == 0;
        return reader.copy(reader.remaining());
    } catch (const MalformedData&) {
        return {};
    }
}

void writePicture(AsfHeader& header, ByteView picture)
{
    // An empty picture does not remove the stored one, and an equal one keeps its stored type,
    // MIME type and description.
    if (picture.empty() || std::ranges::equal(picture, readPicture(header)))
        return;

    ByteWriter value(ByteOrder::LittleEndian);
    value.u8(kFrontCover).u32(picture.size());
    value.append(AsfValue::fromText(u"image/jpeg").bytes).append(AsfValue::fromText(u"").bytes);
    header.setAttribute(wmaAttributeName(WmaPicture),
                        {AsfValue::Binary, value.append(picture).take()});
}

// A changed value is stored as text whatever its type was. A track stored as the number 4 reads as
// "5": writing "5" leaves it alone, while "6" is stored as the text "6", to which reading adds
// nothing.
void writeAttribute(AsfHeader& header, FrameId id, const std::u16string& text)
{
    // Only the album can be emptied.
    if (text != readAttribute(header, id) && (!text.empty() || id == WmaAlbumTitle))
        header.setAttribute(wmaAttributeName(id), AsfValue::fromText(text));
}

} // namespace

bool CWMATag::read()
{
    QFile file(path());
    const auto header = file.open(QIODevice::ReadOnly) ? AsfHeader::read(file) : std::nullopt;
    if (!header)
        return true;

    // Cleared only once a header has been read, so a file without one leaves the present frames
    // alone.
    clearFrames();
    for (FrameId id = WmaAlbumTitle; id < WmaPicture; ++id) {
        std::unique_ptr<CTagFrameBase> frame = createFrame();
        frame->setId(id);
        // A missing attribute still gets its frame, with empty text.
        frame->setText(readAttribute(*header, id));
        replaceFrame(std::move(frame));
    }
    if (const Bytes picture = readPicture(*header); !picture.empty()) {
        std::unique_ptr<CTagFrameBase> frame = createFrame();
        frame->setId(WmaPicture);
        frame->setData(picture);
        replaceFrame(std::move(frame));
    }
    return true;
}

bool CWMATag::write()
{
    closeReader();
    QFile file(path());
    auto header = file.open(QIODevice::ReadOnly) ? AsfHeader::read(file) : std::nullopt;
    if (!header)
        return false;

    writeAttributes(*header);
    const std::optional<Bytes> bytes = header->toBytes(file.size());
    // Nothing is written when the attributes do not fit a header. The size as read marks the range
    // to replace, even if the new header is longer or shorter.
    return bytes && replaceRange(file, 0, header->sizeInFile(), *bytes);
}

void CWMATag::writeAttributes(AsfHeader& header) const
{
    for (const auto& [id, frame] : frames()) {
        const bool isText = frame->kind() == CTagFrameBase::Kind::Text;
        // The duration is left out because it is derived from the file properties, and an
        // attribute of that name would never be read back. Frames whose kind does not suit their
        // id are passed over.
        if (id == WmaPicture && !isText)
            writePicture(header, frame->getData());
        else if (id >= WmaAlbumTitle && id < WmaPicture && id != WmaDuration && isText)
            writeAttribute(header, id, frame->getText());
    }
}

std::unique_ptr<CTagFrameBase> CWMATag::createFrame() const
{
    return std::make_unique<CWMAFrame>();
}

void CWMATag::replaceFrame(std::unique_ptr<CTagFrameBase> frame)
{
    // Removing first leaves the new frame as the one for its id.
    removeFrame(frame->getId());
    insertFrame(std::move(frame));
}

void CWMATag::exportFrames(ParameterSet& set, std::uint32_t kind)
{
    numberEntriesFrom(1);
    CTagBase::exportFrames(set, kind);
}

} // namespace tamlin

/*
 * Reads, edits and rebuilds the "udta" box that carries an MP4 file's metadata. The UserData
 * constructor sorts the existing boxes into three lists: the items, the other children of the
 * metadata box and the other children of "udta". Applying a frame changes just the item list, and
 * building writes all three lists out again. Values are decoded for reading and for comparison,
 * while untouched items keep their stored bytes. Decoding and encoding must therefore agree on
 * each item's layout.
 */
#include "tamlin/tags/udta/itemlist.h"

#include "tamlin/tags/tagtext.h"

namespace tamlin::udta {
namespace {

enum DataType { Implicit = 0, Utf8Text = 1, JpegPicture = 13, Integer = 21 };

constexpr std::uint32_t kTitle = packedCode("\251nam");
constexpr std::uint32_t kArtist = packedCode("\251ART");
constexpr std::uint32_t kComposer = packedCode("\251wrt");
constexpr std::uint32_t kGenre = packedCode("\251gen");
constexpr std::uint32_t kGenreNumber = packedCode("gnre");
constexpr std::uint32_t kAlbum = packedCode("\251alb");
constexpr std::uint32_t kTrack = packedCode("trkn");
constexpr std::uint32_t kDisc = packedCode("disk");
constexpr std::uint32_t kYear = packedCode("\251day");
constexpr std::uint32_t kTempo = packedCode("tmpo");
constexpr std::uint32_t kCover = packedCode("covr");

/// The items that the engine writes, in their order in the file.
constexpr std::uint32_t kWrittenItems[] = {kTitle, kArtist, kComposer, kGenre, kAlbum,
                                           kTrack, kDisc,   kYear,     kTempo, kCover};

// Gives the position in kWrittenItems, from 0 for the title to 9 for the cover. Any other type
// gets 10, which apply() takes as "not ours" and writeItems() as "sort last".
std::size_t rankOf(std::uint32_t type)
{
    return std::ranges::find(kWrittenItems, type) - std::begin(kWrittenItems);
}

std::u16string readValueText(std::uint32_t type, ByteReader value)
{
    switch (type) {
    case kGenreNumber:
        // The stored genre number is one higher than the number shown: 18 reads as "17".
        return decimalText(std::uint16_t(value.u16() - 1));
    case kTempo: {
        const std::uint16_t tempo = value.u16();
        // An empty text makes readItem() report that the item has no value.
        return tempo == 0 ? u"" : decimalText(tempo);
    }
    case kTrack:
    case kDisc: {
        // The first four bytes are two zeros and the number, so 00 00 00 03 00 0C reads as "3/12".
        const std::u16string number = decimalText(std::int32_t(value.u32()));
        return number + u'/' + decimalText(std::int16_t(value.u16()));
    }
    default:
        return readLegacyText(value.rest());
    }
}

struct Value
{
    DataType type = Implicit;
    Bytes bytes; ///< empty when there is nothing to write
};

Value encodeValue(const CTagFrameBase& frame)
{
    // Text that is no number becomes the pair 0 and 0, which the branches below turn into no bytes
    // at all.
    const NumberPair numbers = parseNumberPair(frame.getText()).value_or(NumberPair());
    ByteWriter out;
    switch (frame.getId()) {
    case kCover:
        if (frame.kind() == CTagFrameBase::Kind::Data)
            out.append(frame.getData());
        return {JpegPicture, out.take()};
    case kTempo:
        if (numbers.first > 0)
            out.u16(numbers.first);
        return {Integer, out.take()};
    case kTrack:
    case kDisc:
        // "3/12" becomes 00 00 00 03 00 0C 00 00, the layout that readValueText() expects.
        if (numbers.first > 0)
            out.zeros(2).u16(numbers.first).u16(numbers.second).zeros(2);
        return {Implicit, out.take()};
    default:
        return {Utf8Text, out.text(wideToUtf8(frame.getText())).take()};
    }
}

Bytes dataBox(const Value& value)
{
    ByteWriter out;
    {
        // The braces end the box before take() hands out the buffer. Type and locale fill the
        // eight bytes that readItem() skips.
        const BoxScope data(out, "data", value.type);
        out.zeros(4).append(value.bytes); // after the locale
    }
    return out.take();
}

} // namespace

std::optional<CUDTAFrame> readItem(const Box& item)
{
    CUDTAFrame frame;
    frame.setId(item.type);
    try {
        ByteReader children(item.payload);
        const Box data = takeBox(children);
        ByteReader value(data.payload);
        if (data.is("data"))
            value.skip(8); // type and locale

        // An empty cover must not reach setData(), whose std::invalid_argument for a null block
        // would get past the handler below.
        if (item.type == kCover && !value.atEnd())
            frame.setData(value.rest());
        else if (const std::u16string text = readValueText(item.type, value); !text.empty())
            frame.setText(text);
        else
            return std::nullopt;
    } catch (const MalformedData&) {
        return std::nullopt;
    }
    return frame;
}

std::optional<std::uint32_t> metaHandler(const Box& meta)
{
    ByteReader children(meta.payload);
    children.skip(4);
    while (children.remaining() >= kBoxHeaderSize) {
        if (const Box child = takeBox(children); child.is("hdlr")) {
            ByteReader fields(child.payload);
            // Skips the version, the flags and a reserved field, which stand before the handler
            // type.
            fields.skip(8);
            return fields.u32();
        }
    }
    return std::nullopt;
}

UserData::UserData(ByteView payload)
{
    for (ByteReader children(payload); children.remaining() >= kBoxHeaderSize;) {
        const Box child = takeBox(children);
        // A "meta" box with another handler is kept whole, since its contents may follow other
        // rules.
        if (child.is("meta") && metaHandler(child) == packedCode("mdir"))
            readMeta(child);
        else
            keep(child, m_otherChildren);
    }
}

void UserData::apply(const CTagFrameBase& frame)
{
    const std::uint32_t type = frame.getId();
    if (rankOf(type) == std::size(kWrittenItems))
        return;

    // An equal value returns before anything changes, so the item keeps its stored bytes. A
    // damaged item decodes to nothing and is replaced.
    if (const auto item = std::ranges::find(m_items, type, &StoredBox::type);
        item != m_items.end()) {
        const auto stored = readItem({type, item->payload});
        if (stored && stored->hasSameValue(frame))
            return;
        m_items.erase(item);
    }

    const Value value = encodeValue(frame);
    if (value.bytes.empty())
        return;
    // A numeric genre would otherwise remain beside the new text and could contradict it.
    if (type == kGenre)
        std::erase_if(m_items, [](const StoredBox& item) { return item.type == kGenreNumber; });
    // The stable sort in writeItems() keeps this item ahead of any further item of the same type.
    m_items.insert(m_items.begin(), {type, dataBox(value)});
}

Bytes UserData::buildUserData(std::size_t freeSpace) const
{
    ByteWriter out;
    {
        const BoxScope udta(out, "udta");
        writeMeta(out);
        writeBoxes(out, m_otherChildren);
        if (freeSpace != 0)
            mp4WriteFree(out, freeSpace);
    }
    return out.take();
}

void UserData::keep(const Box& box, std::vector<StoredBox>& boxes)
{
    // Old free space is dropped, because buildUserData() adds as much as its caller asks for.
    if (!box.is("free"))
        boxes.push_back({box.type, Bytes(box.payload.begin(), box.payload.end())});
}

void UserData::writeBoxes(ByteWriter& out, const std::vector<StoredBox>& boxes)
{
    for (const auto& [type, payload] : boxes) {
        const BoxScope box(out, type);
        out.append(payload);
    }
}

void UserData::readMeta(const Box& meta)
{
    // The four bytes of version and flags are known to exist, as metaHandler() has already read
    // past them.
    for (ByteReader children(meta.payload.subspan(4)); children.remaining() >= kBoxHeaderSize;) {
        const Box child = takeBox(children);
        if (child.is("ilst")) {
            // The "hdlr" box is left out of the lists because writeMeta() writes a new one.
            for (ByteReader items(child.payload); items.remaining() >= kBoxHeaderSize;)
                keep(takeBox(items), m_items);
        } else if (!child.is("hdlr")) {
            keep(child, m_otherMetaChildren);
        }
    }
}

void UserData::writeMeta(ByteWriter& out) const
{
    const BoxScope meta(out, "meta", 0);
    {
        const BoxScope hdlr(out, "hdlr", 0);
        out.zeros(4).text("mdir").text("appl").zeros(8).u16(0x0078);
    }
    buildItemList(out);
    writeBoxes(out, m_otherMetaChildren);
}

void UserData::buildItemList(ByteWriter& out) const
{
    const BoxScope ilst(out, "ilst");
    writeItems(out, m_items);
}

void UserData::writeItems(ByteWriter& out, std::vector<StoredBox> items)
{
    // Works on a copy, so building leaves m_items in its own order. Unranked items keep their
    // relative order at the end.
    std::ranges::stable_sort(items, {}, [](const StoredBox& item) { return rankOf(item.type); });
    writeBoxes(out, items);
}

} // namespace tamlin::udta

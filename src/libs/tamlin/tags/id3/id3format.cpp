/*
 * Turns the tag at the start of a file into a StoredTag, and supplies the pieces from which a
 * version 2.4 tag is written. Reading runs from readHeader() through readBody() and readFrames()
 * to readFrame(), which brings the format flags of version 2.3 into the form of 2.4. Frames keep
 * the ids of the file, three letters included, until upgraded() is called on them. On a failure
 * the Fault is set through a reference before an exception unwinds to readTag(), which keeps the
 * frames gathered by then.
 */
#include "tamlin/tags/id3/id3format.h"

#include "tamlin/bitstream/filebytes.h"
#include "tamlin/tags/id3/id3parseexception.h"

#include <utility>

namespace tamlin::id3 {
namespace {

enum TagFlag { Unsynchronised = 0x80, ExtendedHeader = 0x40, Footer = 0x10 };

// The second flag byte of a version 2.4 frame. The first one is dropped on reading and written as
// zero.
enum FormatFlag {
    Grouped = 0x40,
    Compressed = 0x08,
    Encrypted = 0x04,
    FrameUnsynchronised = 0x02,
    HasLength = 0x01,
};

enum Version3FormatFlag { V3Compressed = 0x80, V3Encrypted = 0x40, V3Grouped = 0x20 };

enum class Sizes { Plain, SynchSafe };

constexpr qint64 kSmallestNewTag = 1025;

constexpr std::pair<std::string_view, std::string_view> kVersion2Ids[] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
    {"GEO", "GEOB"}, {"IPL", "TIPL"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"},
    {"POP", "POPM"}, {"REV", "RVRB"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"},
    {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCP", "TCMP"}, {"TCR", "TCOP"},
    {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"},
    {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"}, {"TOA", "TOPE"},
    {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TDOR"}, {"TOT", "TOAL"}, {"TP1", "TPE1"},
    {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"},
    {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"},
    {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"},
    {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"},
    {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"}, {"WXX", "WXXX"},
};

// Each byte gives its low seven bits: 00 00 02 01 is 2 * 128 + 1 = 257. A set top bit is masked
// off, not reported.
std::uint32_t readSynchSafe(ByteReader& reader)
{
    std::uint32_t value = 0;
    for (const std::uint8_t byte : reader.take(4))
        value = value << 7 | (byte & 0x7F);
    return value;
}

// Four bytes hold 28 bits and higher ones are lost, so the caller has to bound the value, as
// CID3Tag::rewriteTag() does with kLargestTag.
void writeSynchSafe(ByteWriter& writer, std::uint64_t value)
{
    for (int shift = 21; shift >= 0; shift -= 7)
        writer.u8((value >> shift) & 0x7F);
}

/// Removes the zero that unsynchronisation puts behind each 0xFF.
Bytes resynchronised(ByteView bytes)
{
    Bytes result;
    std::uint8_t previous = 0;
    for (const std::uint8_t byte : bytes) {
        // After a dropped zero `previous` is that zero, so FF 00 00 becomes FF 00 and not FF
        // alone.
        if (std::exchange(previous, byte) != 0xFF || byte != 0)
            result.push_back(byte);
    }
    return result;
}

bool isWellFormedId(ByteView id)
{
    return std::ranges::all_of(id, [](std::uint8_t character) {
        return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
    });
}

/// Version 2.4 has other flags for the same things, and their extra bytes in the opposite order.
StoredFrame fromVersion3(FrameId id, std::uint8_t flags, ByteView bytes)
{
    // The extra bytes come as length, method, group. Each read moves the reader on, so the three
    // must keep this order.
    ByteReader in(bytes);
    const std::uint32_t length = flags & V3Compressed ? in.u32() : 0;
    const ByteView method = in.take(flags & V3Encrypted ? 1 : 0);
    const ByteView group = in.take(flags & V3Grouped ? 1 : 0);

    ByteWriter out;
    out.append(group).append(method);
    if (flags & V3Compressed)
        writeSynchSafe(out, length);
    // Flags 0xC0, compressed and encrypted, become 0x08 | 0x01 | 0x04 = 0x0D. HasLength goes with
    // Compressed because the length was written above.
    const int converted = (flags & V3Compressed ? Compressed | HasLength : 0)
                          | (flags & V3Encrypted ? Encrypted : 0)
                          | (flags & V3Grouped ? Grouped : 0);
    return {id, out.append(in.rest()).take(), std::uint8_t(converted)};
}

StoredFrame fromVersion4(FrameId id, std::uint8_t flags, ByteView bytes)
{
    const Bytes plain =
        flags & FrameUnsynchronised ? resynchronised(bytes) : Bytes(bytes.begin(), bytes.end());
    // The bytes are plain by now, so the bit that calls them unsynchronised must not be stored
    // with them.
    flags &= Grouped | Compressed | Encrypted | HasLength;
    ByteReader in(plain);
    // A length alone adds nothing to a plain payload, so its four bytes go. Next to another flag
    // it stays at the front of the payload, and its flag stays too.
    if (flags == HasLength) {
        in.skip(4);
        flags = 0;
    }
    return {id, in.copy(in.remaining()), flags};
}

std::uint32_t readFrameSize(ByteReader& reader, Sizes sizes)
{
    return sizes == Sizes::SynchSafe ? readSynchSafe(reader) : reader.u32();
}

/// Whether frames with four-letter ids and such sizes lead up to the padding or the tag's end.
bool framesFillTag(ByteView frames, Sizes sizes)
{
    ByteReader reader(frames);
    // The first test keeps the header reads below from running out. Padding ends the loop, since a
    // zero is no id character.
    while (reader.remaining() >= kFrameHeaderSize && isWellFormedId(reader.rest().first(4))) {
        reader.skip(4);
        const std::uint32_t size = readFrameSize(reader, sizes);
        reader.skip(2); // flags
        if (size > reader.remaining())
            return false;
        reader.skip(size);
    }
    return std::ranges::all_of(reader.rest(), [](std::uint8_t byte) { return byte == 0; });
}

/// Some programs write version 2.4 with the plain sizes of 2.3. Were those taken as synch-safe,
/// all that follows the first large frame would be missed, and lost at the next edit.
Sizes frameSizesOf(ByteView frames, int version)
{
    if (version < 4)
        return Sizes::Plain;
    // Sizes below 128 read alike in both ways. A plain 200 is 00 00 00 C8, which a synch-safe
    // reading takes for 72, so the next header would be sought inside the payload. When both
    // readings fit, or neither does, synch-safe wins.
    const bool onlyPlainFits =
        !framesFillTag(frames, Sizes::SynchSafe) && framesFillTag(frames, Sizes::Plain);
    return onlyPlainFits ? Sizes::Plain : Sizes::SynchSafe;
}

StoredFrame readFrame(ByteReader& reader, int version, std::uint8_t tagFlags, Sizes sizes)
{
    // Three bytes of id and three of size, with no flags. The id's top byte stays zero, by which
    // upgradedId() recognises it.
    if (version == 2) {
        const auto id = FrameId(reader.number(3));
        return {id, reader.copy(reader.number(3))};
    }

    const FrameId id = reader.u32();
    const std::uint32_t size = readFrameSize(reader, sizes);
    const auto flags = std::uint8_t(reader.u16());
    if (version == 3)
        return fromVersion3(id, flags, reader.take(size));
    // A version 2.4 size counts the bytes as stored, so the frame is cut out first and
    // resynchronised afterwards. The tag's flag applies to all of its frames.
    return fromVersion4(id, tagFlags & Unsynchronised ? flags | FrameUnsynchronised : flags,
                        reader.take(size));
}

// A size of 6 skips 6 more bytes in version 2.3, but 2 in version 2.4. Raising sizes below 4 keeps
// the unsigned subtraction from wrapping.
void skipExtendedHeader(ByteReader& reader, int version)
{
    const std::uint32_t size = readSynchSafe(reader);
    // Version 2.4 counts the size field itself.
    reader.skip(version == 4 ? std::max(size, 4u) - 4 : size);
}

/// Throws CID3NoMoreTagsException, with `fault` telling why, where the frames cannot be read on.
void readFrames(ByteView body, int version, std::uint8_t flags, std::vector<StoredFrame>& frames,
                Fault& fault)
{
    const std::size_t idLength = version == 2 ? 3 : 4;
    ByteReader reader(body);
    bool wellFormed = true;
    try {
        if (flags & ExtendedHeader)
            skipExtendedHeader(reader, version);
        const Sizes sizes = frameSizesOf(reader.rest(), version);
        // A zero where an id would start is padding and a normal end.
        while (reader.remaining() >= idLength && reader.rest().front() != 0) {
            // An odd id does not stop the loop. It only decides which fault is named if this read
            // fails, and CID3Tag::write() accepts JunkInPadding but refuses FrameTooLarge.
            wellFormed = isWellFormedId(reader.rest().first(idLength));
            frames.push_back(readFrame(reader, version, flags, sizes));
        }
    } catch (const MalformedData&) {
        fault = wellFormed ? Fault::FrameTooLarge : Fault::JunkInPadding;
        throw CID3NoMoreTagsException();
    }
}

/// Version 2.2 names a picture's format with three letters, where later ones have a MIME type.
Bytes upgradedPicture(ByteView payload)
{
    // upgraded() has made sure of the four bytes that the first two reads take.
    ByteReader in(payload);
    ByteWriter out;
    out.u8(in.u8());
    const ByteView letters = in.take(3);
    const QByteArray format = QByteArrayView(letters.data(), 3).toByteArray().toLower();
    if (format != "-->") // a link in place of a picture
        out.text("image/");
    // "PNG" becomes "image/png", while "JPG" needs its own case to become "image/jpeg".
    out.text(format == "jpg" ? "jpeg" : format.constData()).u8(0);
    return out.append(in.rest()).take();
}

struct Header
{
    int version = 0;
    std::uint8_t flags = 0;
    qint64 bodySize = 0;

    // A body of 1000 bytes makes 1010, or 1020 with a footer, which the size in the header leaves
    // out.
    qint64 sizeInFile() const
    {
        return kHeaderSize + bodySize + (version == 4 && (flags & Footer) ? kHeaderSize : 0);
    }
};

/// The header at the start of `file`; nothing when the file does not start with one.
std::optional<Header> readHeader(QIODevice& file, Fault& fault)
{
    const Bytes headerBytes = readRange(file, 0, kHeaderSize);
    // The marker is tested before the length: a short file without it just has no tag, while one
    // that breaks off inside the header is at fault.
    if (!startsWith(headerBytes, "ID3"))
        return std::nullopt;
    if (std::ssize(headerBytes) < kHeaderSize) {
        fault = Fault::FileEndsEarly;
        return std::nullopt;
    }

    ByteReader reader(headerBytes);
    reader.skip(3);
    Header header;
    header.version = reader.u8();
    reader.skip(1); // revision
    header.flags = reader.u8();
    header.bodySize = readSynchSafe(reader);
    return header;
}

void readBody(QIODevice& file, const Header& header, StoredTag& tag)
{
    if (header.version < 2 || header.version > 4) {
        tag.fault = Fault::UnknownVersion;
        throw CID3ParseException();
    }
    Bytes body = readRange(file, kHeaderSize, header.bodySize);
    // Before version 2.4 the frame sizes count the bytes with unsynchronisation undone, so the
    // whole body is converted before it is split.
    if (header.version < 4 && (header.flags & Unsynchronised))
        body = resynchronised(body);
    readFrames(body, header.version, header.flags, tag.frames, tag.fault);
}

} // namespace

StoredTag readTag(QIODevice& file)
{
    StoredTag tag;
    const std::optional<Header> header = readHeader(file, tag.fault);
    if (!header)
        return tag;
    try {
        readBody(file, *header, tag);
    } catch (const CID3ParseException& error) {
        tag.parseError = error.message();
    }
    if (tag.fault == Fault::UnknownVersion)
        return tag;
    tag.sizeInFile = header->sizeInFile();
    // This comes last to override the fault that a cut-off body causes in readFrames().
    if (tag.sizeInFile > file.size())
        tag.fault = Fault::FileEndsEarly;
    return tag;
}

// Goes by the header alone, so a tag of unknown version has a size here, though readTag() leaves
// its sizeInFile at 0.
qint64 leadingTagSize(QIODevice& file)
{
    const qint64 position = file.pos();
    Fault fault = Fault::None;
    const std::optional<Header> header = readHeader(file, fault);
    file.seek(position);
    return header ? header->sizeInFile() : 0;
}

// Above the minimum, the spare room is the remainder of a division by 256: 2000 gives 2000 + 208 =
// 2208.
qint64 newTagSize(qint64 framesSize)
{
    return framesSize <= kSmallestNewTag ? kSmallestNewTag : framesSize + framesSize % 256;
}

void writeFrame(ByteWriter& writer, const StoredFrame& frame)
{
    writeSynchSafe(writer.u32(frame.id), frame.payload.size());
    writer.u16(frame.formatFlags).append(frame.payload);
}

// The two zeros are the revision and the flags, so the tag announces no extended header, footer or
// unsynchronisation. `size` leaves out these ten bytes.
void writeHeader(ByteWriter& writer, qint64 size)
{
    writeSynchSafe(writer.text("ID3").u8(4).zeros(2), size);
}

FrameId upgradedId(FrameId id)
{
    if (id >> 24 != 0)
        return id;
    for (const auto& [old, current] : kVersion2Ids) {
        if (packedCode(old) == id)
            return packedCode(current);
    }
    return 0;
}

std::optional<StoredFrame> upgraded(StoredFrame frame)
{
    // This must precede the change of id, after which the old picture layout could no longer be
    // told from the new.
    if (frame.id == packedCode("PIC")) {
        if (frame.payload.size() < 4)
            return std::nullopt;
        frame.payload = upgradedPicture(frame.payload);
    }
    frame.id = upgradedId(frame.id);
    if (frame.id == 0 || frame.payload.empty())
        return std::nullopt;
    return frame;
}

} // namespace tamlin::id3

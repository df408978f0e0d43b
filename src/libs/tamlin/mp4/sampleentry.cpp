/*
 * Turns the payload of an "stsd" box into sample entries. parseSampleDescriptions takes one box
 * after another, and readEntry picks a reader by the box type, which passes over the fixed fields
 * and then takes the stream type and decoder info from the decoder box. They all share a
 * ByteReader that moves forward, so the order of reads and skips is itself the layout. A known
 * format with an unsupported profile or object type is kept with stream type 0, while an unknown
 * format is dropped but still counted.
 */
#include "tamlin/mp4/sampleentry.h"

#include <set>

namespace tamlin {
namespace {

using namespace mp4descriptor;

constexpr std::size_t kMostEntries = 10;
// Six reserved bytes and the 16-bit data reference index, which begin each kind of entry.
constexpr std::size_t kCommonFieldsSize = 8;
constexpr std::size_t kAudioFieldsSize = 20;

/// The payload of the box that has to come next. What follows it in the entry is of no interest.
ByteView requireBox(ByteReader& reader, std::string_view type)
{
    const Box box = takeBox(reader);
    if (!box.is(type))
        throw MalformedData("a sample entry lacks its decoder box");
    return box.payload;
}

// Each byte carries seven bits, highest first, and its top bit says that another follows. The
// bytes 0x81 0x05 give 1 << 7 | 5 = 133.
std::uint32_t readExpandableSize(ByteReader& reader)
{
    std::uint32_t size = 0;
    for (bool more = true; more;) {
        const std::uint8_t byte = reader.u8();
        size = size << 7 | (byte & 0x7F);
        more = byte & 0x80;
    }
    return size;
}

/// Steps into a descriptor and returns its size.
std::uint32_t enterDescriptor(ByteReader& reader, std::uint8_t tag)
{
    if (reader.u8() != tag)
        throw MalformedData("a descriptor has the wrong tag");
    return readExpandableSize(reader);
}

// The optional fields follow the flags in the order of their bits, from the highest down, so these
// tests must keep their order. With no flag set, just three bytes are passed over.
void skipStreamFields(ByteReader& reader)
{
    reader.skip(2); // stream id
    const std::uint8_t flags = reader.u8();
    if (flags & 0x80)
        reader.skip(2); // the stream that it depends on
    // The URL is preceded by a byte with its length.
    if (flags & 0x40)
        reader.skip(reader.u8()); // URL
    if (flags & 0x20)
        reader.skip(2); // the stream with its clock
}

struct StreamDescriptor
{
    std::uint8_t objectType = 0;
    std::uint8_t streamType = 0;
    Bytes decoderInfo;
};

StreamDescriptor readStreamDescriptor(ByteReader& entry)
{
    constexpr std::uint32_t kFixedConfigSize = 13;

    ByteReader reader(requireBox(entry, "esds"));
    // The version and flags of the full box.
    reader.skip(4);
    enterDescriptor(reader, kStreamTag);
    skipStreamFields(reader);

    const std::uint32_t configSize = enterDescriptor(reader, kDecoderConfigTag);
    StreamDescriptor descriptor;
    descriptor.objectType = reader.u8();
    // The stream type fills the upper six bits: 0x15 gives 5, an audio stream.
    descriptor.streamType = reader.u8() >> 2;
    reader.skip(kFixedConfigSize - 2); // buffer size and bit rates
    // A size above 13 means that something follows the fixed fields; otherwise no tag may be read
    // here. When a different descriptor comes next, the decoder info stays empty.
    if (configSize > kFixedConfigSize && reader.u8() == kDecoderInfoTag)
        descriptor.decoderInfo = reader.copy(readExpandableSize(reader));
    return descriptor;
}

// Reads 70 bytes, which with the 8 common ones make up the 78 bytes of fields before the decoder
// box. The reader must end exactly there, since a box header is read next.
void readVisualFields(ByteReader& reader, SampleEntry& entry)
{
    reader.skip(16);
    entry.width = reader.u16();
    entry.height = reader.u16();
    reader.skip(50);
}

void readMpeg4Video(ByteReader& reader, SampleEntry& entry)
{
    readVisualFields(reader, entry);
    StreamDescriptor descriptor = readStreamDescriptor(reader);
    if (descriptor.objectType == kMpeg4VideoObject && descriptor.streamType == kVisualStream)
        entry.streamType = mp4type::kMpeg4Video;
    // The decoder info is kept even when the type stays 0.
    entry.decoderInfo = std::move(descriptor.decoderInfo);
}

void readH263(ByteReader& reader, SampleEntry& entry)
{
    readVisualFields(reader, entry);
    ByteReader decoder(requireBox(reader, "d263"));
    decoder.skip(6); // vendor, version, level
    const std::uint8_t profile = decoder.u8();
    // Any other profile leaves the stream type at 0, so the entry is kept but counts as
    // unsupported.
    if (profile == 0)
        entry.streamType = mp4type::kH263Profile0;
    else if (profile == 3)
        entry.streamType = mp4type::kH263Profile3;
}

Mp4TypeFlags avcType(ByteView record)
{
    // The second byte of an AVC decoder configuration record is its profile. A record too short to
    // have one is treated as profile 0 and, like High profile with 100, gives no type.
    switch (record.size() > 1 ? record[1] : 0) {
    case 66:
        return mp4type::kAvcBaseline;
    case 77:
        return mp4type::kAvcMain;
    case 88:
        return mp4type::kAvcExtended;
    default:
        return 0;
    }
}

// Unlike the other readers, this one looks through all boxes of the entry, so "avcC" need not come
// first. Without one the decoder info stays empty and the type is 0.
void readAvc(ByteReader& reader, SampleEntry& entry)
{
    readVisualFields(reader, entry);
    std::set<std::uint32_t> seen;
    // Fewer bytes than a box header needs are left unread at the end.
    while (reader.remaining() >= kBoxHeaderSize) {
        const Box box = takeBox(reader);
        // Only these three types may not repeat; the insertion is not reached for others.
        if ((box.is("avcC") || box.is("btrt") || box.is("m4ds")) && !seen.insert(box.type).second)
            throw MalformedData("a box appears twice");
        if (box.is("avcC"))
            entry.decoderInfo.assign(box.payload.begin(), box.payload.end());
    }
    entry.streamType = avcType(entry.decoderInfo);
}

// An "mp4a" entry may hold QCELP too, so the object type decides, and both cases demand an audio
// stream. One frame per sample is assumed for either.
void readMpeg4Audio(ByteReader& reader, SampleEntry& entry)
{
    reader.skip(kAudioFieldsSize);
    StreamDescriptor descriptor = readStreamDescriptor(reader);
    if (descriptor.streamType == kAudioStream && descriptor.objectType == kMpeg4AudioObject)
        entry.streamType = mp4type::kMpeg4Audio;
    else if (descriptor.streamType == kAudioStream && descriptor.objectType == kQcelpObject)
        entry.streamType = mp4type::kQcelp;
    entry.framesPerSample = 1;
    entry.decoderInfo = std::move(descriptor.decoderInfo);
}

/// The decoder boxes of all speech codecs end with the frames per sample.
void readSpeech(ByteReader& reader, SampleEntry& entry, Mp4TypeFlags type, std::string_view box)
{
    reader.skip(kAudioFieldsSize);
    entry.streamType = type;
    // AMR has nine bytes: vendor (4), version (1), mode set (2), mode change period (1) and frames
    // per sample (1). The others lack the mode fields and have six.
    entry.decoderInfo = ByteReader(requireBox(reader, box)).copy(type & mp4type::kAnyAmr ? 9 : 6);
    entry.framesPerSample = entry.decoderInfo.back();
}

/// False for a format that is not recognised.
bool readEntry(const Box& box, SampleEntry& entry)
{
    entry.format = box.type;
    // subspan must not start beyond the end, so a payload shorter than the common fields yields an
    // empty reader instead.
    ByteReader reader(box.payload.subspan(std::min(kCommonFieldsSize, box.payload.size())));
    if (box.is("mp4v"))
        readMpeg4Video(reader, entry);
    else if (box.is("s263"))
        readH263(reader, entry);
    else if (box.is("avc1"))
        readAvc(reader, entry);
    else if (box.is("mp4a"))
        readMpeg4Audio(reader, entry);
    else if (box.is("samr"))
        readSpeech(reader, entry, mp4type::kAmr, "damr");
    else if (box.is("sawb"))
        readSpeech(reader, entry, mp4type::kAmrWideband, "damr");
    else if (box.is("sqcp"))
        readSpeech(reader, entry, mp4type::kQcelp, "dqcp");
    else if (box.is("sevc"))
        readSpeech(reader, entry, mp4type::kEvrc, "devc");
    else if (box.is("mp4s"))
        readStreamDescriptor(reader);
    else
        return false;
    // An "mp4s" entry also counts as recognised, with only its format set: its descriptor is read
    // and then discarded.
    return true;
}

// Only the first entry decides, and the mask hides types of the other kind: a track that starts
// with AMR has an audio type, but its video type is 0.
Mp4TypeFlags firstType(const std::vector<SampleEntry>& entries, Mp4TypeFlags mask)
{
    return entries.empty() ? 0 : entries.front().streamType & mask;
}

} // namespace

std::vector<SampleEntry> parseSampleDescriptions(ByteView payload)
{
    ByteReader reader(payload);
    reader.skip(4);
    const std::uint32_t announced = reader.u32();

    std::vector<SampleEntry> entries;
    std::uint32_t found = 0;
    for (; !reader.atEnd(); ++found) {
        if (SampleEntry entry; readEntry(takeBox(reader), entry))
            entries.push_back(std::move(entry));
        // Ten recognised entries are accepted and the eleventh throws; unrecognised ones do not
        // count towards this limit.
        if (entries.size() > kMostEntries)
            throw MalformedData("a track has too many sample entries");
    }
    // Unrecognised boxes are part of the announced count. With two announced and one of them
    // unknown, the check passes and one entry is returned.
    if (found != announced)
        throw MalformedData("the count of sample entries is wrong");
    return entries;
}

Mp4TypeFlags mp4VideoType(const std::vector<SampleEntry>& entries)
{
    return firstType(entries, mp4type::kAnyVideo);
}

Mp4TypeFlags mp4AudioType(const std::vector<SampleEntry>& entries)
{
    return firstType(entries, mp4type::kAnyAudio);
}

} // namespace tamlin

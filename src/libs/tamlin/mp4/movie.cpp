/*
 * Turns the payload of a movie box into an Mp4Movie by going down the tree of boxes. Each
 * container hands walk a list of the children it knows, walk calls the matching reader for each
 * box, and the readers fill the track or its sample table through captured references. Boxes may
 * come in any order, so a track is judged by its handler only after all of it is read. A fault on
 * the way is thrown, and no partial movie comes out.
 */
#include "tamlin/mp4/movie.h"

#include <functional>

namespace tamlin {
namespace {

constexpr std::size_t kVersionAndFlagsSize = 4;

/// A child that a container may hold once, under one of up to two types.
struct Child
{
    std::string_view type;
    // Left empty for a child that is only checked for a repeat; its payload is not looked at.
    std::function<void(const Box&)> read = {};
    // Shares one slot with `type`, so one box of each counts as a repeat: "stco" and "co64" cannot
    // both be there.
    std::string_view alternative = {};
};

void require(bool condition, const char* fault)
{
    if (!condition)
        throw MalformedData(fault);
}

/// Reads the known children and hands the others to `other`.
void walk(ByteView payload, const std::vector<Child>& known,
          const std::function<void(const Box&)>& other = {})
{
    std::vector<bool> seen(known.size());
    for (ByteReader reader(payload); !reader.atEnd();) {
        const Box box = takeBox(reader);
        const auto child = std::ranges::find_if(known, [&](const Child& candidate) {
            return box.is(candidate.type)
                   || (!candidate.alternative.empty() && box.is(candidate.alternative));
        });
        if (child == known.end()) {
            if (other)
                other(box);
            continue;
        }
        require(!seen[child - known.begin()], "a box appears twice");
        seen[child - known.begin()] = true;
        if (child->read)
            child->read(box);
    }
}

/// The fields of a full box, after its version and flags.
ByteReader mp4ReadFullBoxHeader(const Box& box)
{
    ByteReader reader(box.payload);
    reader.skip(kVersionAndFlagsSize);
    return reader;
}

/// Steps over the version, the flags and the two dates, and returns the width of a time field.
std::size_t skipDates(ByteReader& reader)
{
    // Version 1 has 8-byte times, and other versions are read as 4-byte ones. Three flag bytes and
    // two dates follow, so version 0 steps over 1 + 3 + 8 = 12 bytes in all.
    const std::size_t width = reader.u8() == 1 ? 8 : 4;
    reader.skip(3 + 2 * width);
    return width;
}

Mp4Timing readTiming(const Box& box)
{
    ByteReader reader(box.payload);
    const std::size_t width = skipDates(reader);
    const std::uint32_t timescale = reader.u32();
    return {timescale, reader.number(width)};
}

std::uint64_t readTrackDuration(const Box& box)
{
    ByteReader reader(box.payload);
    const std::size_t width = skipDates(reader);
    reader.skip(8); // track id, reserved
    return reader.number(width);
}

std::uint32_t readHandlerType(const Box& box)
{
    ByteReader reader = mp4ReadFullBoxHeader(box);
    reader.skip(4);
    return reader.u32();
}

/// Only a file that holds its own media data is accepted.
void checkDataReference(const Box& box)
{
    constexpr std::uint32_t kSelfContained = 1;

    ByteReader reader = mp4ReadFullBoxHeader(box);
    require(reader.u32() == 1, "there is not exactly one data reference");
    const Box entry = takeBox(reader);
    // The entry must also end the box, so nothing can follow the one reference that was counted.
    require((entry.is("url ") || entry.is("urn ")) && reader.atEnd(), "unknown data reference");
    // The mask drops the version byte and leaves the 24 flag bits, which must be exactly 1.
    require((ByteReader(entry.payload).u32() & 0xFFFFFF) == kSelfContained,
            "the media data is in another file");
}

// Unlike the other containers, this one refuses a child it does not know.
void checkDataInformation(const Box& box)
{
    walk(box.payload, {{"dref", checkDataReference}},
         [](const Box&) { throw MalformedData("unknown data information"); });
}

/// The entries that follow a count. Nothing is allocated for a count beyond the box.
ByteReader countedEntries(ByteReader reader, std::size_t entrySize)
{
    // The product is worked out in 64 bits: 2^30 entries of 4 bytes are 4 GiB, where 32 bits would
    // give 0. The reader is a copy, so the caller's position does not move.
    return ByteReader(reader.take(std::uint64_t(reader.u32()) * entrySize));
}

std::vector<std::uint32_t> readNumbers(ByteReader reader, std::size_t width)
{
    ByteReader entries = countedEntries(reader, width);
    std::vector<std::uint32_t> numbers(entries.remaining() / width);
    for (std::uint32_t& number : numbers) {
        const std::uint64_t value = entries.number(width);
        // Only 8-byte numbers can fail here; narrower fields always fit.
        require(value <= UINT32_MAX, "an offset lies beyond 4 GiB");
        number = std::uint32_t(value);
    }
    return numbers;
}

std::vector<std::uint32_t> readNibbles(ByteReader reader)
{
    // Held in 64 bits so that count + 1 cannot wrap. Five numbers take (5 + 1) / 2 = 3 bytes, with
    // the high half of each byte first and the last low half unused.
    const std::uint64_t count = reader.u32();
    const ByteView bytes = reader.take((count + 1) / 2);
    std::vector<std::uint32_t> numbers(count);
    for (std::size_t i = 0; i < count; ++i)
        numbers[i] = i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    return numbers;
}

void readSizes(const Box& box, SampleTable& table)
{
    ByteReader reader = mp4ReadFullBoxHeader(box);
    int fieldBits = 32;
    if (box.is("stz2")) {
        fieldBits = int(reader.u32() & 0xFF);
        require(fieldBits == 4 || fieldBits == 8 || fieldBits == 16, "unknown field size");
    } else {
        table.constantSize = reader.u32();
    }

    table.hasSizes = true;
    // Reads the count through a copy, since readNibbles and readNumbers expect to find it again.
    table.sampleCount = ByteReader(reader).u32();
    // A constant size other than 0 stands for every sample, and no table follows it.
    if (table.constantSize == 0)
        table.sizes = fieldBits == 4 ? readNibbles(reader) : readNumbers(reader, fieldBits / 8);
}

void readTimeRuns(const Box& box, SampleTable& table)
{
    for (ByteReader entries = countedEntries(mp4ReadFullBoxHeader(box), 8); !entries.atEnd();) {
        // Read in a statement of its own, as C++ does not fix the order in which arguments are
        // evaluated.
        const std::uint32_t count = entries.u32();
        table.addTimeRun(count, entries.u32());
    }
}

void readChunkRuns(const Box& box, SampleTable& table)
{
    for (ByteReader entries = countedEntries(mp4ReadFullBoxHeader(box), 12); !entries.atEnd();) {
        const std::uint32_t firstChunk = entries.u32();
        const std::uint32_t samplesPerChunk = entries.u32();
        require(table.addChunkRun(firstChunk, samplesPerChunk, entries.u32()),
                "the chunks are out of order or empty");
    }
}

void readChunkOffsets(const Box& box, SampleTable& table)
{
    table.chunkOffsets = readNumbers(mp4ReadFullBoxHeader(box), box.is("co64") ? 8 : 4);
}

void readSyncSamples(const Box& box, SampleTable& table)
{
    // Only a box that is present sets the list, so no box and an empty box stay distinct.
    table.syncSamples = readNumbers(mp4ReadFullBoxHeader(box), 4);
    std::ranges::sort(*table.syncSamples);
}

void readSampleTable(const Box& stbl, Mp4Track& track)
{
    SampleTable& table = track.samples;
    // "ctts" is checked only for entries that fit in the box; its values are not kept.
    walk(
        stbl.payload,
        {
            {"stsd", [&](const Box& box) { track.entries = parseSampleDescriptions(box.payload); }},
            {"stts", [&](const Box& box) { readTimeRuns(box, table); }},
            {"ctts", [&](const Box& box) { countedEntries(mp4ReadFullBoxHeader(box), 8); }},
            {"stsz", [&](const Box& box) { readSizes(box, table); }, "stz2"},
            {"stsc", [&](const Box& box) { readChunkRuns(box, table); }},
            {"stco", [&](const Box& box) { readChunkOffsets(box, table); }, "co64"},
            {"stss", [&](const Box& box) { readSyncSamples(box, table); }},
        });
}

void readMediaInformation(const Box& minf, Mp4Track& track)
{
    walk(minf.payload, {
                           {"vmhd", {}, "smhd"},
                           {"dinf", checkDataInformation},
                           {"stbl", [&](const Box& box) { readSampleTable(box, track); }},
                       });
}

void readMedia(const Box& mdia, Mp4Track& track)
{
    walk(mdia.payload, {
                           {"mdhd", [&](const Box& box) { track.media = readTiming(box); }},
                           {"hdlr", [&](const Box& box) { track.handler = readHandlerType(box); }},
                           {"minf", [&](const Box& box) { readMediaInformation(box, track); }},
                       });
}

void addTrack(const Box& trak, Mp4Movie& movie)
{
    Mp4Track track;
    walk(trak.payload,
         {
             {"tkhd", [&](const Box& box) { track.duration = readTrackDuration(box); }},
             {"tref"},
             {"edts"},
             {"mdia", [&](const Box& box) { readMedia(box, track); }},
         });
    // Zero is the value from before reading, so a track without "hdlr" ends here.
    require(track.handler != 0, "a track has no handler");

    // Other kinds of track are dropped, though only after their boxes have passed the same checks.
    const bool isVideo = track.handler == packedCode("vide");
    if (!isVideo && track.handler != packedCode("soun"))
        return;
    require(!movie.video || !movie.audio, "there are too many tracks");
    (isVideo ? movie.video : movie.audio) = std::move(track);
}

} // namespace

Mp4Movie parseMovie(ByteView payload)
{
    Mp4Movie movie;
    // "trak" comes in through the second function because walk lets a known child appear only
    // once.
    walk(payload, {{"mvhd", [&](const Box& box) { movie.timing = readTiming(box); }}, {"iods"}},
         [&](const Box& box) {
             if (box.is("trak"))
                 addTrack(box, movie);
         });
    return movie;
}

} // namespace tamlin

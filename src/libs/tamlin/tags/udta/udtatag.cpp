/*
 * Reads and rewrites the metadata items in the user data of an MP4 movie box. Each operation opens
 * the file anew and works from the box positions of a MovieLayout. Reading walks the user data
 * down to the item list, whose entries become frames. Writing lays the frames over the stored user
 * data, then either refills the space already there or builds a larger movie box. Where boxes
 * move, the chunk offsets inside the movie box must move by the same distance.
 */
#include "tamlin/tags/udta/udtatag.h"

#include "tamlin/tags/tagfile.h"
#include "tamlin/tags/udta/itemlist.h"
#include "tamlin/tags/udta/movielayout.h"
#include "tamlin/tags/udta/udtaframe.h"

namespace tamlin {
namespace {

using udta::findBox;
using udta::MovieLayout;
using udta::PlacedBox;

constexpr qint64 kLargestFreeSpace = 16 * 1024 * 1024;
// The file type box has to end within this many bytes to be recognised by optimizeLayout().
constexpr qint64 kLargestFileType = 255;

Bytes readPayload(QFile& file, const PlacedBox& box)
{
    return readRange(file, box.payloadPosition(), box.payloadSize());
}

/// Nothing when the file's user data is damaged, so that writing would lose some of it.
std::optional<udta::UserData> loadUserData(QFile& file, const MovieLayout& layout)
{
    // Damage gives nothing, which makes write() give up before it changes the file. A missing box
    // is no damage and starts from empty user data.
    try {
        const PlacedBox* box = findBox(layout.children, "udta");
        return box ? udta::UserData(readPayload(file, *box)) : udta::UserData();
    } catch (const MalformedData&) {
        return std::nullopt;
    }
}

/// Puts `userData` in place of the smaller `space`, and moves what lies behind it.
bool growMovie(QFile& file, const PlacedBox& movie, const PlacedBox& space, ByteView userData)
{
    // With a space of 100 bytes at 1000 and 612 bytes of new data, the movie grows by 512. Chunk
    // offsets from 1100 on then gain 512, while media ahead of the movie keeps its offsets.
    const qint64 growth = std::ssize(userData) - space.size;
    ByteWriter grown;
    grown.u32(movie.size + growth).u32(movie.type);
    grown.append(
        readRange(file, movie.payloadPosition(), space.position - movie.payloadPosition()));
    grown.append(userData).append(readRange(file, space.end(), movie.end() - space.end()));

    Bytes bytes = grown.take();
    // The file is replaced last, after every check has passed. The length must match the size
    // already written into the box header, and that field has only 32 bits.
    return std::ssize(bytes) == movie.size + growth && bytes.size() <= UINT32_MAX
           && udta::shiftChunkOffsets(bytes, space.end(), growth)
           && replaceRange(file, movie.position, movie.size, bytes);
}

/// The file's only media data, if that follows the file type at once.
const PlacedBox* leadingMediaData(const MovieLayout& layout)
{
    // A second media box, or one further back, gives null, because optimizeLayout() shifts all
    // chunk offsets by a single distance.
    const auto count = std::ranges::count(layout.topLevel, packedCode("mdat"), &PlacedBox::type);
    return count == 1 && layout.topLevel[1].is("mdat") ? &layout.topLevel[1] : nullptr;
}

} // namespace

CUDTATag::CUDTATag(mcuIO& reader)
    : CTagBase(reader)
    , ILogger("CUDTATag")
{}

bool CUDTATag::read()
{
    QFile file(path());
    const std::optional<MovieLayout> layout = findMoov(file);
    // An open file without a layout is one that holds no tags here. That still counts as a
    // successful read, and its legacy trailer is read all the same.
    if (!file.isOpen())
        return false;
    readLegacyTrailer(file);
    if (!layout)
        return true;

    if (const PlacedBox* userData = findUserData(*layout)) {
        try {
            const Bytes payload = readPayload(file, *userData);
            ByteReader boxes(payload);
            while (boxes.remaining() >= kBoxHeaderSize && readUserDataBox(boxes))
                continue;
        } catch (const MalformedData& fault) {
            // Frames inserted before the damage stay, and the read still succeeds.
            log(kLogDetail, "User data ends early: %s", fault.what());
        }
    }
    return true;
}

std::unique_ptr<CTagFrameBase> CUDTATag::createFrame() const
{
    return std::make_unique<CUDTAFrame>();
}

std::optional<MovieLayout> CUDTATag::findMoov(QFile& file)
{
    return file.open(QIODevice::ReadOnly) ? MovieLayout::read(file) : std::nullopt;
}

// The result points into `layout`, which has to outlive it.
const PlacedBox* CUDTATag::findUserData(const MovieLayout& layout) const
{
    if (const PlacedBox* userData = findBox(layout.children, "udta"))
        return userData;
    if (const PlacedBox* free = findBox(layout.children, "free")) {
        log(kLogInfo, "No user data inside moov, but free@%d of %d bytes found",
            free->payloadPosition(), free->payloadSize());
    }
    return nullptr;
}

std::optional<PlacedBox> CUDTATag::findUserDataSpace(const MovieLayout& layout)
{
    const std::vector<PlacedBox>& children = layout.children;
    const PlacedBox* first = findBox(children, "udta");
    if (!first)
        first = findBox(children, "free");
    if (!first)
        return std::nullopt;

    // One neighbour at most is joined: the free box ahead or, failing that, the one behind. Free
    // space at 1000 with 200 bytes and user data at 1200 with 300 give a space at 1000 with 500
    // bytes. The tests against front and back keep the neighbour lookups inside the list.
    const PlacedBox* last = first;
    if (first != &children.front() && first[-1].is("free"))
        --first;
    else if (last != &children.back() && last[1].is("free"))
        ++last;
    return PlacedBox{first->position, last->end() - first->position, first->type};
}

bool CUDTATag::write()
{
    closeReader();
    QFile file(path());
    const std::optional<MovieLayout> layout = findMoov(file);
    const std::optional<PlacedBox> space = layout ? findUserDataSpace(*layout) : std::nullopt;
    std::optional<udta::UserData> userData = space ? loadUserData(file, *layout) : std::nullopt;
    // No layout, no space and damaged user data all end here, with nothing written yet.
    if (!userData)
        return false;

    for (const auto& [id, frame] : frames())
        userData->apply(*frame);

    // The free space is a box of its own, so even a request for 0 bytes needs room for its header.
    const auto wanted = std::clamp<qint64>(freeSpaceRequest(), kBoxHeaderSize, kLargestFreeSpace);
    // Signed, since the user data may exceed the space. With a space of 2000 and user data of
    // 1200, 800 are left: a request for 500 is met in place and all 800 stay free, while one for
    // 1000 makes the movie grow.
    const qint64 left = space->size - qint64(userData->size());
    if (left < wanted)
        return growMovie(file, layout->movie, *space, userData->buildUserData(wanted));

    log(kLogInfo, " udta/free request smaller that currently exists.");
    return replaceRange(file, space->position, space->size, userData->buildUserData(left));
}

bool CUDTATag::queryFreeSpace(std::int64_t& position, std::int64_t& size)
{
    QFile file(path());
    const std::optional<MovieLayout> layout = findMoov(file);
    // When user data exists, the result is true and both output values stay as the caller set
    // them. Otherwise they describe the first free box, or are 0 without one.
    if (layout && findBox(layout->children, "udta"))
        return true;

    const PlacedBox* free = layout ? findBox(layout->children, "free") : nullptr;
    position = free ? free->payloadPosition() : 0;
    size = free ? free->payloadSize() : 0;
    return false;
}

void CUDTATag::optimizeLayout()
{
    QFile file(path());
    const std::optional<MovieLayout> layout = findMoov(file);
    const std::vector<PlacedBox> leading = udta::listBoxes(file, 0, kLargestFileType);
    if (leading.empty() || !leading.front().is("ftyp"))
        return log(kLogError, "unhandled 'ftyp' location");
    if (!layout)
        return;
    // A file whose movie box already comes ahead of the media also ends here, unchanged.
    const PlacedBox* media = leadingMediaData(*layout);
    if (!media)
        return log(kLogError, "unhandled 'mdat' location");

    closeReader();
    Bytes movie = readRange(file, layout->movie.position, layout->movie.size);
    // The order is everything ahead of the media, then the movie, then the media. The lambda
    // refers to `movie`, so the offsets must be shifted before it runs.
    const auto writeInOrder = [&](QIODevice& out) {
        return copyRange(file, 0, media->position, out) && writeAll(out, movie)
               && copyRange(file, media->position, media->size, out);
    };
    // The media ends up behind the whole movie box, so every offset grows by the size of that box.
    // With a movie of 5000 bytes, a chunk at 48 moves to 5048.
    if (std::ssize(movie) != layout->movie.size
        || !udta::shiftChunkOffsets(movie, 0, layout->movie.size)
        || !rewriteFile(file, writeInOrder)) {
        log(kLogError, "The movie box could not be moved; the file is unchanged");
    }
}

bool CUDTATag::readUserDataBox(ByteReader& boxes)
{
    const Box box = takeBox(boxes);
    if (box.type == 0)
        return false;
    // The item list ends the walk, so boxes behind it are not looked at.
    if (box.is("ilst")) {
        log(kLogDetail, "iTunes metadata list format ('ilst') detected");
        readItems(ByteReader(box.payload));
        return false;
    }

    if (!box.is("meta")) {
        if (!box.is("hdlr"))
            log(kLogDetail, "Atom '%s' skipped", frameIdText(box.type));
        return true;
    }
    // The children start after the 4 bytes of version and flags that open the payload of a meta
    // box.
    if (!enterMeta(box))
        return false;
    // The walk goes on with the children, and from them to whatever follows the box.
    boxes = ByteReader(ByteView(box.payload.begin() + 4, boxes.rest().end()));
    return true;
}

// Any handler lets the walk enter the box; 'mdir' only adds a log entry.
bool CUDTATag::enterMeta(const Box& meta)
{
    log(kLogDetail, "'meta' found");
    const std::optional<std::uint32_t> handler = udta::metaHandler(meta);
    if (!handler)
        log(kLogInfo, "No 'hdlr' followed by meta, udta content not supported.");
    else if (handler == packedCode("mdir"))
        log(kLogDetail, "APPLE metadata iTunes reader ('mdir') detected");
    return handler.has_value();
}

void CUDTATag::readItems(ByteReader items)
{
    constexpr std::size_t kLargestEmptyPayload = 4;

    while (items.remaining() >= kBoxHeaderSize) {
        const Box item = takeBox(items);
        // Such an item ends the whole list rather than being skipped, so the items behind it give
        // no frames.
        if (item.payload.size() <= kLargestEmptyPayload || item.is("free") || item.is("----"))
            return;
        if (std::optional<CUDTAFrame> frame = udta::readItem(item))
            insertFrame(std::make_unique<CUDTAFrame>(std::move(*frame)));
    }
}

} // namespace tamlin

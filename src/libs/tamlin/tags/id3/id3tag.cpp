/*
 * Loads the frames of an ID3v2 tag into the shared frame store and merges edited ones back into
 * the file. write() reads the stored tag afresh and starts from its frames, so one that is absent
 * from memory stays in the file. Only frames whose value differs replace stored ones, and
 * rewriteTag() then lays out header, frames and padding.
 */
#include "tamlin/tags/id3/id3tag.h"

#include "tamlin/base/exception.h"
#include "tamlin/tags/id3/id3frame.h"
#include "tamlin/tags/tagfile.h"

namespace tamlin {
namespace {

using id3::Fault;
using id3::StoredFrame;

// Compares decoded values, so another text encoding is no change. The ids are those of the file,
// which is why the caller passes the frames from before their upgrade.
bool isStoredAlready(const CID3Frame& frame, const std::vector<StoredFrame>& stored)
{
    const auto found = std::ranges::find(stored, frame.getId(), &StoredFrame::id);
    return found != stored.end() && CID3Frame(*found).hasSameValue(frame);
}

std::vector<StoredFrame> upgradedFrames(const std::vector<StoredFrame>& stored)
{
    std::vector<StoredFrame> frames;
    for (const StoredFrame& frame : stored) {
        if (auto upgraded = id3::upgraded(frame))
            frames.push_back(std::move(*upgraded));
    }
    return frames;
}

/// Of several frames with one id, a client sees and edits the first.
void replaceFirst(std::vector<StoredFrame>& frames, StoredFrame frame)
{
    if (const auto found = std::ranges::find(frames, frame.id, &StoredFrame::id);
        found != frames.end())
        *found = std::move(frame);
    else
        frames.push_back(std::move(frame));
}

} // namespace

CID3Tag::CID3Tag(mcuIO& reader)
    : CTagBase(reader)
    , ILogger("CID3Tag")
{}

bool CID3Tag::read()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;

    const id3::StoredTag tag = id3::readTag(file);
    for (const StoredFrame& frame : tag.frames) {
        // CID3Frame needs a payload, so reading ends at the first empty frame.
        if (frame.payload.empty())
            break;
        insertFrame(std::make_unique<CID3Frame>(frame));
    }

    // Thrown after the loop, so the frames that were read are already inserted.
    if (tag.fault == Fault::FileEndsEarly)
        throw OutOfResourceException(u"mcuIO: readByte overrun");
    if (!tag.parseError.empty())
        log(kLogDetail, "%s", tag.parseError);

    readLegacyTrailer(file);
    return true;
}

bool CID3Tag::write()
{
    closeReader();
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;

    id3::StoredTag old = id3::readTag(file);
    // With junk in the padding all frames before it are known; after other faults some could be
    // lost.
    if (old.fault != Fault::None && old.fault != Fault::JunkInPadding)
        return false;
    std::erase_if(old.frames, [](const StoredFrame& frame) { return frame.payload.empty(); });

    std::vector<StoredFrame> merged = upgradedFrames(old.frames);
    for (const auto& [id, base] : frames()) {
        const auto& frame = static_cast<const CID3Frame&>(*base);
        // An unchanged frame keeps its stored bytes and format flags.
        if (auto stored = frame.toStored(); stored && !isStoredAlready(frame, old.frames))
            replaceFirst(merged, std::move(*stored));
    }
    // Stability keeps frames of one id in order, so the first stays first.
    std::ranges::stable_sort(merged, {}, &StoredFrame::id);
    return rewriteTag(file, merged);
}

bool CID3Tag::rewriteTag(QFile& file, const std::vector<StoredFrame>& frames)
{
    const qint64 oldSize = id3::leadingTagSize(file);
    const qint64 used = framesSize(frames);
    // With an old tag of 4106 bytes and 3000 used, max(3184, 4096) fills the old place exactly.
    // Without an old tag the second value is -10 and loses.
    const qint64 size = std::max(id3::newTagSize(used), oldSize - id3::kHeaderSize);
    if (size > id3::kLargestTag)
        return false;

    ByteWriter tag;
    id3::writeHeader(tag, size);
    writeFrames(tag, frames);
    tag.zeros(size - used);
    return replaceRange(file, 0, oldSize, tag.bytes());
}

void CID3Tag::writeFrames(ByteWriter& writer, const std::vector<StoredFrame>& frames)
{
    for (const StoredFrame& frame : frames)
        id3::writeFrame(writer, frame);
}

// Must match writeFrame(), since the padding is computed from it.
qint64 CID3Tag::framesSize(const std::vector<StoredFrame>& frames)
{
    qint64 size = 0;
    for (const StoredFrame& frame : frames)
        size += id3::kFrameHeaderSize + qint64(frame.payload.size());
    return size;
}

std::unique_ptr<CTagFrameBase> CID3Tag::createFrame() const
{
    return std::make_unique<CID3Frame>();
}

} // namespace tamlin

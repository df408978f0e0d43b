#include "tessaly/editor/content/placementrules.h"

namespace placementrules {

namespace {
/// What the message's structure adds for an item, and for its place on a slide.
constexpr qint64 kItemOverhead = 10;
constexpr qint64 kSlidePlacementOverhead = 200;
} // namespace

bool fits(int kind, const SlideItems& slide)
{
    switch (kind) {
    case 0:
        return !slide.image && !slide.video;
    case 1:
        return !slide.music && !slide.video;
    case 2:
        return !slide.video && !slide.image && !slide.music;
    default:
        return false;
    }
}

bool mayDropOnOneSlide(int images, int music, int videos)
{
    if (images > 1 || videos > 1 || music > 1)
        return false;
    if (videos == 1 && (images > 0 || music > 0))
        return false;
    return true;
}

qint64 sizeAfterAdding(qint64 messageSize, qint64 dataSize, qint64 nameLength, bool onSlide,
                       qint64 replacedBytes)
{
    qint64 added = dataSize + nameLength + kItemOverhead;
    if (onSlide)
        added += nameLength + kSlidePlacementOverhead;
    return messageSize - (onSlide ? replacedBytes : 0) + added;
}

} // namespace placementrules

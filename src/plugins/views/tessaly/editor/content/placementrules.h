#pragma once

#include <QtGlobal>

/// What a slide of a multimedia message can hold: one item of each kind, never an image with a
/// video, nor a video with music. Kinds: 0 image, 1 music, 2 video, 3 text.
namespace placementrules {

struct SlideItems
{
    bool image = false;
    bool music = false;
    bool video = false;
};

/// Whether an item of the kind can join what the slide holds; text never joins an existing slide.
bool fits(int kind, const SlideItems& slide);

/// Whether dropped images, music files and videos may land on one slide together.
bool mayDropOnOneSlide(int images, int music, int videos);

/// The message's size after an item is added, in bytes. With a target slide, the item's old
/// counterpart there (`replacedBytes`, 0 when another slide uses it too) leaves.
qint64 sizeAfterAdding(qint64 messageSize, qint64 dataSize, qint64 nameLength, bool onSlide,
                       qint64 replacedBytes);

} // namespace placementrules

#pragma once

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

} // namespace placementrules

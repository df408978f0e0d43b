/*
 * Stateless checks on flags and counts: one item against a slide, or a whole drop at once.
 */
#include "tessaly/editor/content/placementrules.h"

namespace placementrules {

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
    // One image with one music file passes both tests, giving true.
    if (videos == 1 && (images > 0 || music > 0))
        return false;
    return true;
}

} // namespace placementrules

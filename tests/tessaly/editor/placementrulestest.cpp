/*
 * Checks, case by case, which kind of item may join those already on a slide and which counts
 * dropped together one slide can hold.
 */
#include "tessaly/editor/content/placementrules.h"

#include <gtest/gtest.h>

using namespace placementrules;

TEST(PlacementRules, ASlideHoldsOneOfEachKindAndNoVideoBesideAnImageOrMusic)
{
    const struct
    {
        int kind;
        SlideItems slide;
        bool fits;
    } cases[] = {
        {0, {}, true},
        {0, {false, true, false}, true},
        {0, {true, false, false}, false},
        {0, {false, false, true}, false},
        {1, {true, false, false}, true},
        {1, {false, false, true}, false},
        {2, {}, true},
        {2, {false, true, false}, false},
        {2, {true, false, false}, false},
        {3, {}, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(fits(each.kind, each.slide), each.fits) << each.kind;
}

TEST(PlacementRules, RefusesDropsThatNoOneSlideCanHold)
{
    // One each of the first two may land together, while the third count must stand alone: 1, 0, 1
    // and 0, 1, 1 are refused.
    EXPECT_TRUE(mayDropOnOneSlide(1, 1, 0));
    EXPECT_TRUE(mayDropOnOneSlide(0, 0, 1));
    EXPECT_FALSE(mayDropOnOneSlide(2, 0, 0));
    EXPECT_FALSE(mayDropOnOneSlide(1, 0, 1));
    EXPECT_FALSE(mayDropOnOneSlide(0, 1, 1));
    EXPECT_FALSE(mayDropOnOneSlide(0, 2, 0));
}

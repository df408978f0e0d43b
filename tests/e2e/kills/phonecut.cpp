// The phone and the PC dying apart: after both users changed what a first run carried, the phone
// is unplugged while the PC's run goes on, as the run makes its first call of the phone, its
// second, its third, its fifth and so on, half as far again each time, until a run ends before the
// phone is cut.
// A call that the phone holds then fails as a lost link, and so does every later one. The cut run
// must fail and not crash; the next run must succeed and the one after it write nothing; then
// both stores, read by their own dump tools and by readers that share no code with the suite,
// hold every item with every field that an uncut run leaves them, each once. The PC dying while
// the phone lives on is what the killed runs show: the phone keeps what it took in its own store.

#include "killing.h"

#include "support/fixedday.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace killing;

/// A run of a few dozen items makes fewer calls of the phone than this.
constexpr long kMostCalls = 1L << 14;

class PhoneCut : public testing::TestWithParam<KillPath>
{
};

TEST_P(PhoneCut, ARunWhosePhoneWasCutFailsAndTheNextLeavesBothStoresAsAnUncutRunDoes)
{
    const support::FixedDay day;
    const Outcome uncut = runScenario(GetParam(), Leg::Edited, std::nullopt, day.day());
    ASSERT_FALSE(uncut.failure) << uncut.text.toStdString();
    ASSERT_FALSE(uncut.sides.pc.isEmpty()) << "the PC store holds nothing";

    int cuts = 0;
    long nth = 1;
    for (; nth <= kMostCalls; nth += (nth + 1) / 2) {
        Moment moment;
        moment.phoneCut = nth;
        SCOPED_TRACE(moment.describe().toStdString());
        support::Surroundings::startAfresh();
        const Outcome outcome = runScenario(GetParam(), Leg::Edited, moment, day.day());
        EXPECT_FALSE(outcome.failure) << outcome.text.toStdString();
        expectSameItems(uncut.sides.pc, outcome.sides.pc, "the PC store");
        expectSameItems(uncut.sides.phone, outcome.sides.phone, "the phone");
        std::printf("%s: %s\n", qPrintable(moment.describe()),
                    outcome.killed ? "cut" : "the run ended before it");
        if (!outcome.killed)
            break;
        ++cuts;
    }
    EXPECT_GE(cuts, 2) << "the runs came to few calls of the phone";
    EXPECT_LE(nth, kMostCalls) << "every run was cut";
}

INSTANTIATE_TEST_SUITE_P(Paths, PhoneCut, testing::ValuesIn(killPaths()),
                         [](const auto& info) { return testName(info.param); });

} // namespace

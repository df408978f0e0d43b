// A synchronisation between a virtual phone, a KV-500 over SyncML or a KV-40 without it, and each
// PC store, contacts and calendars, in a process of its own that is killed at many moments of its
// run: as it asks whether its user stopped it at each stage, and in the middle of a write into the
// PC store's files, into the phone's store and into the partnership's own files, where the Nth
// such write ends halfway, a rename or link just before it; and at the change that follows the
// last one into the PC store and into the phone, before the partnership keeps what they took.
// The calendars hold series with days left out and a moved day, alarms of each kind, and to-dos
// done and open on both sides. Both sides begin with items of their own. The legs kill the
// partnership's first run, which carries each side's items to the other; the run after both
// users changed what it carried, where the phone's user also leaves out a day more, marks a to-do
// done and opens a done one again; the run after the phone's user deleted an item of its own and
// one of the PC's and changed a third; and, in Outlook, Notes and the Organizer, the run after
// the PC's user moved an occurrence of a series. The last two are killed at every write into the PC
// store, and at the first and the last write of each run of writes into one file of the phone's
// store and of the partnership, where a leg's time allows them all. The next run must succeed and
// the one after it write nothing; then both stores, read by their own dump tools and by readers
// that share no code with the suite, hold every item with every field that an unkilled run leaves
// them, each once.

#include "killing.h"

#include "support/fixedday.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace killing;

class KilledRun : public testing::TestWithParam<std::tuple<KillPath, Leg>>
{
};

TEST_P(KilledRun, EachKilledRunIsEndedByTheNextAndBothStoresHoldWhatAnUnkilledRunLeaves)
{
    const auto& [path, leg] = GetParam();
    const support::FixedDay day;
    const Outcome unkilled = runScenario(path, leg, std::nullopt, day.day());
    ASSERT_FALSE(unkilled.failure) << unkilled.text.toStdString();
    ASSERT_FALSE(unkilled.sides.pc.isEmpty()) << "the PC store holds nothing";
    ASSERT_FALSE(unkilled.sides.phone.isEmpty()) << "the phone holds nothing";
    std::printf("unkilled: the PC store holds %d items, the phone %d; the run wrote %ld times "
                "into the PC store, %ld into the phone, %ld into the partnership\n",
                int(unkilled.sides.pc.size()), int(unkilled.sides.phone.size()),
                unkilled.writes[int(Place::PcStore)], unkilled.writes[int(Place::Phone)],
                unkilled.writes[int(Place::Partnership)]);
    const std::vector<Moment> moments =
        momentsOf(unkilled, leg == Leg::PhoneDeletions || leg == Leg::PcOccurrenceMove);
    ASSERT_GE(moments.size(), std::size_t(4)) << unkilled.text.toStdString();

    // KILL_MOMENTS=TEXT takes only the moments whose description holds it, to look into a fault.
    const QString only = qEnvironmentVariable("KILL_MOMENTS");
    int killed = 0;
    int chosen = 0;
    for (const Moment& moment : moments) {
        if (!moment.describe().contains(only))
            continue;
        ++chosen;
        SCOPED_TRACE(moment.describe().toStdString());
        support::Surroundings::startAfresh();
        const Outcome outcome = runScenario(path, leg, moment, day.day());
        EXPECT_FALSE(outcome.failure) << outcome.text.toStdString();
        killed += outcome.killed;
        expectSameItems(unkilled.sides.pc, outcome.sides.pc, "the PC store");
        expectSameItems(unkilled.sides.phone, outcome.sides.phone, "the phone");
        std::printf("%s: %s\n", qPrintable(moment.describe()),
                    outcome.killed ? "killed" : "ended before it");
    }
    // A moment counted in the unkilled run may come later or not at all in another: most come.
    EXPECT_GE(killed, chosen * 3 / 4);
}

/// Whether the PC's user of the path moves an occurrence of a series, in a store that keeps it
/// apart from the series' rule: Outlook as an exception of the series' pattern with an attachment
/// that holds the occurrence, Notes as an appointment of its own, the Organizer as the entry of
/// that day among those of each occurrence.
bool movesOccurrences(const KillPath& path)
{
    return path.content == roundtrip::Content::Calendar
           && (path.store == roundtrip::Store::Outlook || path.store == roundtrip::Store::Notes
               || path.store == roundtrip::Store::Organizer);
}

std::vector<std::tuple<KillPath, Leg>> killLegs()
{
    std::vector<std::tuple<KillPath, Leg>> legs;
    for (const KillPath& path : killPaths()) {
        for (const Leg leg : {Leg::First, Leg::Edited, Leg::PhoneDeletions})
            legs.emplace_back(path, leg);
        if (movesOccurrences(path))
            legs.emplace_back(path, Leg::PcOccurrenceMove);
    }
    return legs;
}

INSTANTIATE_TEST_SUITE_P(Paths, KilledRun, testing::ValuesIn(killLegs()), [](const auto& info) {
    return testName(std::get<0>(info.param), std::get<1>(info.param));
});

} // namespace

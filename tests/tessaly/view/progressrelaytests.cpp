/*
 * Checks that the relay thins out a run's progress steps: between Begin and End it passes on the
 * latest step, at intervals, and leaves out repeats.
 */
#include "tessaly/list/progressrelay.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ProgressRelay, PassesOnTheLatestStepAtARateAPersonCanFollow)
{
    CProgressRelay relay;
    QElapsedTimer clock;
    QList<qint64> times;
    QObject::connect(&relay, &CProgressRelay::stepRelayed, [&] { times.append(clock.elapsed()); });
    QSignalSpy relayed(&relay, &CProgressRelay::stepRelayed);
    // Started before Begin, so that the clock is valid whenever a step is relayed.
    clock.start();
    relay.Begin();

    // A load's steps, one per message, as fast as they come.
    for (int message = 0; message < 3000; ++message)
        relay.Step(message / 100, 100, QStringLiteral("Reading messages"));
    ASSERT_TRUE(relayed.wait(1000));
    EXPECT_EQ(relayed.count(), 1);
    // The last step was 2999 / 100 = 29 in whole numbers; the steps before it were replaced while
    // they waited.
    EXPECT_EQ(relayed.last().at(0).toInt(), 29);

    relay.Step(30, 100, QStringLiteral("Reading messages"));
    relay.Step(31, 100, QStringLiteral("Reading messages"));
    ASSERT_TRUE(relayed.wait(1000));
    ASSERT_EQ(relayed.count(), 2);
    // Step 31 replaced 30 within the same interval.
    EXPECT_EQ(relayed.last().at(0).toInt(), 31);
    // Timers may fire a little early.
    EXPECT_GE(times.at(1) - times.at(0), CProgressRelay::kIntervalMs * 9 / 10);
}

TEST(ProgressRelay, DropsRepeatsAndWhatWaitsWhenTheRunEnds)
{
    CProgressRelay relay;
    QSignalSpy relayed(&relay, &CProgressRelay::stepRelayed);
    relay.Begin();
    relay.Step(10, 100, QStringLiteral("Reading"));
    ASSERT_TRUE(relayed.wait(1000));

    relay.Step(10, 100, QStringLiteral("Reading"));
    EXPECT_FALSE(relayed.wait(3 * CProgressRelay::kIntervalMs));

    relay.Step(20, 100, QStringLiteral("Reading"));
    // Step 20 is still waiting here, and End discards it instead of sending it late.
    relay.End();
    EXPECT_FALSE(relayed.wait(3 * CProgressRelay::kIntervalMs));

    // A new run may start where the last one was.
    relay.Begin();
    // Equal to the last step relayed, yet passed on, because Begin starts the comparison afresh.
    relay.Step(10, 100, QStringLiteral("Reading"));
    ASSERT_TRUE(relayed.wait(1000));
    EXPECT_EQ(relayed.count(), 2);
}

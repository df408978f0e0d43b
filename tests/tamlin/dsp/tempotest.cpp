/*
 * Tests the tempo detector from end to end and stage by stage. In the fixture, samples enter the
 * tracker, which reports beats through its observer hub to the meter, and the meter turns the
 * distance between beats into tempos. The stage tests then take the resampler, the transforms, the
 * filters and the back end singly, with inputs small enough to work out by hand. Several of them
 * split the input into blocks to show that state carries over.
 */
#include "tamlin/dsp/signals.h"
#include "tamlin/dsp/tempo/accentqmffloat.h"
#include "tamlin/dsp/tempo/betabackend.h"
#include "tamlin/dsp/tempo/betatracker.h"
#include "tamlin/dsp/tempo/circularperiodicity.h"
#include "tamlin/dsp/tempo/median.h"
#include "tamlin/dsp/tempo/meter.h"
#include "tamlin/dsp/tempo/resampler.h"

#include <gmock/gmock.h>

#include <set>

namespace tonewell {
namespace {

using namespace tamlin::test;
using testing::ElementsAre;
using testing::IsEmpty;

class Tempo : public testing::Test, private MProgressNotifier
{
protected:
    void analyze(const Samples& samples, int rate)
    {
        // Rate and block size are set before start(). The calls share one error object, so a
        // single look at the end covers them.
        tracker.setSampleRate(error, rate);
        tracker.setBlockSize(error, 4096);
        tracker.start(error);
        tracker.process(error, samples);
        ASSERT_FALSE(error.pending());
    }

    void progress() override {}

    trellis::Error error;
    // Declared after the error and before the meter, because members are built in this order and
    // the meter's constructor takes both.
    BetaTracker tracker{*this};
    Meter meter{error, tracker};
};

class ClickTrack : public Tempo, public testing::WithParamInterface<int>
{
};

TEST_P(ClickTrack, GivesItsTempo)
{
    analyze(clickTrack(GetParam(), 22050, 30), 22050);
    // The median lets a few stray beats pass. The tolerance is two percent, which is 2.4 at 120
    // beats per minute.
    EXPECT_NEAR(median(meter.tempos()), GetParam(), 0.02 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tempo, ClickTrack, testing::Values(75, 90, 104, 120, 135));

TEST_F(Tempo, SilenceAndShortSoundHaveNoBeats)
{
    analyze(Samples(8000 * 13), 8000);
    // This goes through the same tracker and meter as the silence, so neither run may leave a
    // tempo behind.
    analyze(clickTrack(120, 8000, 4), 8000);
    EXPECT_THAT(meter.tempos(), IsEmpty());
}

TEST_F(Tempo, TheMeterCountsFromBeatToBeat)
{
    // A tempo is 60 divided by the step from the last beat, cut to an integer. The first step
    // counts from 0, so 60 / 9 gives 6. The step back from 9.5 to 9.0 gives no tempo but becomes
    // the new starting point, so 10.0 gives 60 and not 120.
    for (const double time : {9.0, 9.5, 9.0, 10.0})
        tracker.observerHub().onBeat(0, 0, time);
    EXPECT_THAT(meter.tempos(), ElementsAre(6, 120, 60));
}

TEST_F(Tempo, AnErrorStopsTheChainOfCalls)
{
    tracker.setBlockSize(error, 0);
    // The bad block size has already set the error, so this call does nothing and the rate stays
    // at 24000.
    tracker.setSampleRate(error, 8000);
    EXPECT_STREQ(error.what(), "IndexingError");
    EXPECT_EQ(tracker.sampleRate(), 24000);

    // The error must be cleared first, or removeObserver() would be skipped as well.
    error.set(trellis::Error::None);
    MeterObserverMediator stranger;
    tracker.removeObserver(error, stranger);
    EXPECT_EQ(error.code(), -1004);
}

TEST(TempoStages, TheResamplerInterpolatesAcrossBlocks)
{
    Resampler resampler(24000, 24000);
    Samples output;
    // An output sample lies between two inputs, so even at equal rates the first one needs two.
    EXPECT_EQ(resampler.inputCountFor(1), 2);
    resampler.process(Samples{0, 16384}, output);
    // The output lies 10430 / 32768 of the way from one input to the next, and 16384 times that is
    // 5215.
    EXPECT_THAT(output, ElementsAre(10430 / 2));
    resampler.process(Samples{0}, output);
    // The new 0 is paired with the 16384 kept from the block before. Only one element is found, so
    // process() replaces the contents of `output`.
    EXPECT_THAT(output, ElementsAre((32768 - 10430) / 2));
}

TEST(TempoStages, TheChirpTransformEqualsTheDirectSum)
{
    const std::vector<double> input = {1, -2, 0.5, 3, 0.25};
    // Five inputs, four outputs, and frequencies in cycles per sample that start at 0.1 and rise
    // by 0.03.
    const auto spectrum = ChirpZTransform(5, 4, 0.1, 0.03).compute(input);
    for (int i = 0; i < 4; ++i) {
        Complex sum;
        for (int k = 0; k < 5; ++k)
            sum += input[k] * std::polar(1.0, -2 * std::numbers::pi * (0.1 + 0.03 * i) * k);
        EXPECT_NEAR(std::abs(spectrum[i] - sum), 0, 1e-9);
    }
}

TEST(TempoStages, TheAutocorrelationSumsOrAveragesItsProducts)
{
    const std::vector<double> input = {1, 2, 3};
    const auto near = testing::DoubleNear(1e-9);
    // The products at distance 0, 1 and 2 are 1 + 4 + 9, 2 + 6 and 3. The averaging form divides
    // them by their number: 3, 2 and 1.
    EXPECT_THAT(Autocorrelation(3).compute(input), testing::Pointwise(near, {14.0, 8.0, 3.0}));
    EXPECT_THAT(Autocorrelation(3, true).compute(input),
                testing::Pointwise(near, {14.0 / 3, 4.0, 3.0}));
}

TEST(TempoStages, TheDecimatingFilterKeepsItsStateAcrossBlocks)
{
    // Keeps every third sample and feeds back half of the output from six samples before. The 8 at
    // sample 0 returns as 4 at sample 6 and as 2 at sample 12. The first block yields samples 0
    // and 3, the second 6, 9 and 12.
    DecimIirFloat<6> echo({3, {0, 0, 0, 0, 0, 0.5}, {1}});
    EXPECT_THAT(echo.process(std::vector<float>{8, 0, 0, 0}), ElementsAre(8, 0));
    EXPECT_THAT(echo.process(std::vector<float>(9)), ElementsAre(4, 0, 2));
}

TEST(TempoStages, TheFilterBankForetellsItsCounts)
{
    AccentQmfFloat bank;
    AccentQmfFloat::Accents accents;
    for (const int count : {63, 1, 191, 1, 1000}) {
        // Asked before process(), since the answer depends on the input left over from earlier
        // blocks. inputCountFor() is the inverse: the count given suffices for `expected` outputs
        // but not for one more.
        const std::int64_t expected = bank.outputCountFor(count);
        EXPECT_LE(bank.inputCountFor(expected), count);
        EXPECT_GT(bank.inputCountFor(expected + 1), count);
        bank.process(Samples(count), accents);
        EXPECT_EQ(std::ssize(accents[0]), expected);
    }

    trellis::Error error;
    bank.setSampleRate(error, 100);
    EXPECT_EQ(error.code(), trellis::Error::NotSupported);
}

TEST(TempoStages, EveryClickIsAnOnsetOfTheLowestBand)
{
    struct : IOnsetObserver
    {
        void onOnset(int band, float, std::int64_t position) override
        {
            // Several onsets can belong to one click, and rounding to whole seconds lets the set
            // merge them.
            if (band == 0)
                seconds.insert(int(std::lround(double(position) / kAccentRate)));
        }
        std::set<int> seconds;
    } observer;

    AccentQmfFloat::Accents accents;
    AccentQmfFloat(&observer).process(clickTrack(60, 24000, 3), accents);
    // Three seconds at 24000 are 72000 samples, and one accent stands for 192 of them.
    EXPECT_EQ(accents[3].size(), 375u);
    EXPECT_THAT(observer.seconds, ElementsAre(0, 1, 2));
}

TEST(TempoStages, TatumsDivideTheBeats)
{
    GridValues periodicity{};
    periodicity[11] = periodicity[59] = 1; // the second has four times the frequency
    AccentFrame accents{};
    accents[30] = 1;

    MeterObserverMediator observer;
    const auto result = BetaBackEnd(observer).analyze(periodicity, accents);
    EXPECT_NEAR(result.beatPeriod / result.tatumPeriod, 4, 1e-9);
    EXPECT_DOUBLE_EQ(result.beatTimes[0], 30 / kAccentRate);
    // One tatum comes before the first beat and four make a beat, so beats fall on tatums 1 and 5.
    EXPECT_NEAR(result.tatumTimes[1], result.beatTimes[0], 1e-9);
    EXPECT_NEAR(result.tatumTimes[5], result.beatTimes[1], 1e-9);
}

} // namespace
} // namespace tonewell

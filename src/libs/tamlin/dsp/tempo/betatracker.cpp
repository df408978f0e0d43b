#include "tamlin/dsp/tempo/betatracker.h"

#include "tamlin/dsp/tempo/accentqmffloat.h"
#include "tamlin/dsp/tempo/betabackend.h"
#include "tamlin/dsp/tempo/circularperiodicity.h"
#include "tamlin/dsp/tempo/resampler.h"
#include "tamlin/dsp/tempo/ringbuffer.h"

#include <functional>
#include <new>

namespace tonewell {
namespace {

using trellis::Error;

constexpr int kBandCount = AccentBandFloat::kBandCount;

/// Whether a band stays level, as in silence. The periodicity measure would find a pulse in the
/// mere edges of such a frame, or in the filters' settling at the start of the first one.
bool isFlat(const AccentFrame& frame, bool firstFrame)
{
    constexpr int kSettlingSamples = 64;
    constexpr double kTolerance = 1e-6;
    const auto [low, high] =
        std::ranges::minmax(std::span(frame).subspan(firstFrame ? kSettlingSamples : 0));
    return high - low < kTolerance;
}

template<typename Operation>
void attempt(Error& error, Operation operation)
{
    if (error.pending())
        return;
    try {
        operation();
    } catch (const std::bad_alloc&) {
        error.set(Error::OutOfMemory);
    }
}

} // namespace

struct BetaTracker::Stages
{
    Stages(double inputRate, IMeterObserver& observer)
        : resampler(inputRate, AccentQmfFloat::kDesignRate)
        , backEnd(observer)
    {}

    Resampler resampler;
    std::vector<std::int16_t> resampled;
    AccentQmfFloat filterBank;
    AccentQmfFloat::Accents accents;
    RingBuffer frames{kBandCount};
    CircularPeriodicity periodicity;
    BetaBackEnd backEnd;
    bool firstFrame = true;
};

BetaTracker::BetaTracker(MProgressNotifier& notifier)
    : m_notifier(notifier)
    , m_sampleRate(AccentQmfFloat::kDesignRate)
{}

BetaTracker::~BetaTracker() = default;

void BetaTracker::setSampleRate(Error& error, double rate)
{
    if (error.require(rate > 0, Error::InputDomainError))
        m_sampleRate = rate;
}

void BetaTracker::start(Error& error)
{
    attempt(error, [this] { m_stages = std::make_unique<Stages>(m_sampleRate, observerHub()); });
}

void BetaTracker::process(Error& error, std::span<const std::int16_t> samples)
{
    attempt(error, [&] {
        if (!m_stages)
            return error.set(Error::Failure);
        while (!samples.empty()) {
            const std::size_t count = std::min<std::size_t>(samples.size(), blockSize());
            processBlock(samples.first(count));
            samples = samples.subspan(count);
        }
    });
}

void BetaTracker::stop()
{
    m_stages.reset();
}

void BetaTracker::processBlock(std::span<const std::int16_t> samples)
{
    Stages& stages = *m_stages;
    stages.resampler.process(samples, stages.resampled);
    stages.filterBank.process(stages.resampled, stages.accents);
    for (int band = 0; band < kBandCount; ++band)
        stages.frames.append(band, stages.accents[band]);
    while (stages.frames.holdsFrame())
        analyzeFrame();
}

void BetaTracker::analyzeFrame()
{
    Stages& stages = *m_stages;
    GridValues sum{};
    AccentFrame lowestBand;
    for (int band = 0; band < kBandCount; ++band) {
        const AccentFrame frame = stages.frames.takeFrame(band);
        if (band == 0)
            lowestBand = frame;
        if (!isFlat(frame, stages.firstFrame))
            std::ranges::transform(sum, stages.periodicity.compute(frame), sum.begin(),
                                   std::plus());
    }
    stages.firstFrame = false;
    stages.backEnd.analyze(sum, lowestBand);
    m_notifier.progress();
}

} // namespace tonewell

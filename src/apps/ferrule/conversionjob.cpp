/*
 * Turns the words of the command line into a job, and its quality grades into bit rates.
 */
#include "ferrule/conversionjob.h"

namespace ferrule {
namespace {

constexpr int kAacFormat = 0;
constexpr quint8 kHighQuality = 0;
constexpr quint8 kLowQuality = 2;

struct BitRates
{
    int at(quint8 quality) const
    {
        if (quality == kHighQuality)
            return high;
        return quality == kLowQuality ? low : medium;
    }

    // The tables below fill these by position, so the order must stay high, medium, low.
    int high;
    int medium;
    int low;
};

constexpr BitRates kVideoRates{384 * 1024, 192 * 1024, 128 * 1024};
constexpr BitRates kAacRates{160'000, 128'000, 96'000};
constexpr BitRates kM4aRates{64'000, 48'000, 32'000};

} // namespace

// The caller makes sure of kWordCount words first. Text that is not a number becomes 0, so an
// audio quality of "abc" means high.
ConversionJob ConversionJob::fromWords(const QStringList& words)
{
    return {
        .source = words[2],
        .destination = words[3],
        .audioFormat = words[4].toInt(),
        .audioQuality = quint8(words[5].toInt()),
        .videoFormat = words[6].toInt(),
        .videoQuality = quint8(words[7].toInt()),
        .phoneSerial = words[8],
        .forceSmallSize = words[9] != "0",
    };
}

// Format 1 with quality 2, for example, gives 32,000.
int ConversionJob::audioBitRate() const
{
    return (audioFormat == kAacFormat ? kAacRates : kM4aRates).at(audioQuality);
}

int ConversionJob::videoBitRate() const
{
    return kVideoRates.at(videoQuality);
}

} // namespace ferrule

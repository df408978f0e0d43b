#pragma once

#include "tamlin/dsp/tempo/error.h"

#include <cstdint>

namespace trellis {

enum class SampleFormat { Any = 0, Int16 = 2, Float32 = 9 };

/// What every stage of a signal chain tells about itself. Each has a process() of its own, which
/// takes and gives samples of its formats.
class IAudioStream
{
public:
    static constexpr double kUnknownDelay = -1;

    virtual ~IAudioStream() = default;

    /// In seconds.
    virtual double delay() const { return kUnknownDelay; }
    virtual int inputCount() const = 0;
    virtual int outputCount() const = 0;
    virtual SampleFormat inputFormat() const = 0;
    virtual SampleFormat outputFormat() const = 0;

    /// Of the output; of the input for a stream without one.
    virtual double sampleRate() const = 0;
    virtual void setSampleRate(Error& error, double rate) = 0;

    /// The most samples that are handled at a time.
    int blockSize() const { return m_blockSize; }
    void setBlockSize(Error& error, int count)
    {
        if (error.require(count >= 1, Error::IndexingError))
            m_blockSize = count;
    }

private:
    int m_blockSize = 192;
};

/// A stream whose output has another rate than its input.
class IMultirateAudioStream : public IAudioStream
{
public:
    virtual double inputRate() const = 0;
    virtual void setInputRate(Error& error, double rate) = 0;

    /// How many samples the next `inputCount` input samples give.
    virtual std::int64_t outputCountFor(std::int64_t inputCount) const = 0;
    /// How many input samples the next `outputCount` samples need.
    virtual std::int64_t inputCountFor(std::int64_t outputCount) const = 0;
};

} // namespace trellis

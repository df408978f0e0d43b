#include "mediafilters/filters/audiopreprocessor.h"

#include "mediafilters/filters/audioencoder.h"

#include <utility>

namespace mediafilters {

AudioPreprocessor::AudioPreprocessor(const Guid& classId)
    : PcmFilter(classId)
{}

Status AudioPreprocessor::Write(std::string_view name, const PropertyValue& value)
{
    if (name != "CodecType" || !std::holds_alternative<std::int32_t>(value))
        return kInvalidArgument;
    if (output().ConnectedTo())
        return kAlreadyConnected;
    m_codecType = std::get<std::int32_t>(value);
    return kOk;
}

bool AudioPreprocessor::accepts(const MediaType& type) const
{
    return PcmFormat::of(type).has_value();
}

PcmFormat AudioPreprocessor::outputFormat() const
{
    return nearestEncodable(m_codecType, PcmFormat::of(inputType()).value());
}

Status AudioPreprocessor::startStreaming()
{
    m_resampler = Resampler(outputFormat());
    m_hasBegun = false;
    beginOutput(0);
    return kOk;
}

Status AudioPreprocessor::process(const SamplePtr& sample, std::stop_token stop)
{
    if (!std::exchange(m_hasBegun, true))
        beginOutput(sample->start.value_or(0));
    const PcmFormat format = PcmFormat::of(inputType()).value();
    const Status status = m_resampler.convert(sample->bytes(), format, pendingOutput());
    return status == kOk ? sendOutput(stop) : status;
}

Status AudioPreprocessor::finish(std::stop_token stop)
{
    const Status status = m_resampler.drain(pendingOutput());
    return status == kOk ? PcmFilter::finish(stop) : status;
}

} // namespace mediafilters

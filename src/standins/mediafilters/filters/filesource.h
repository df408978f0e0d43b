#pragma once

#include "mediafilters/av/handles.h"
#include "mediagraph/interfaces.h"
#include "mediagraph/source.h"

namespace mediafilters {

/// Reads a local file, and shows one of its sound streams and one of its video streams, or the
/// MIDI stream of a MIDI file.
class FileSource : public CSource, public IFileSourceFilter, public IMediaSeeking
{
public:
    explicit FileSource(const Guid& classId);

    Status Load(const std::filesystem::path& file, const CancelCheck& isCancelled) override;

    std::uint32_t GetCapabilities() const override;
    std::optional<Time> GetDuration() const override;
    Status SetPositions(Time position) override;

private:
    class StreamPin;

    Status loadMidi(const std::filesystem::path& file, const CancelCheck& isCancelled);

    Time m_position = 0;
};

} // namespace mediafilters

#pragma once

#include "mediafilters/filters/streamfilter.h"

namespace mediafilters {

/// Takes the song that the file source reads from a MIDI file and hands its stretches of
/// messages on as a MIDI stream, which a playback process renders.
class MidiParser : public TransformFilter
{
public:
    explicit MidiParser(const Guid& classId);

private:
    bool accepts(const MediaType& type) const override;
    std::vector<MediaType> outputTypes() const override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
};

} // namespace mediafilters

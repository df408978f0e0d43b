/*
 * Relabels a song's stretches: samples of the file source's MIDI subtype come in, and their
 * MidiEvents attachment goes out under the MIDI major type with the same times. A sample without a
 * start counts as starting at 0.
 */
#include "mediafilters/filters/midiparser.h"

#include "mediafilters/filters/midistream.h"

namespace mediafilters {

MidiParser::MidiParser(const Guid& classId)
    : TransformFilter(classId)
{}

bool MidiParser::accepts(const MediaType& type) const
{
    return type.majorType == majortypes::kStream && type.subtype == kMidiFileSubtype;
}

std::vector<MediaType> MidiParser::outputTypes() const
{
    return {MediaType{.majorType = majortypes::kMidi}};
}

Status MidiParser::process(const SamplePtr& sample, std::stop_token)
{
    if (!attachmentOf<MidiEvents>(*sample))
        return kInvalidMediaType;
    return deliverAttachment(sample->attachment, sample->start.value_or(0), sample->stop);
}

} // namespace mediafilters

#include "mediafilters/filters/midistream.h"
#include "mediagraph/filtermapper.h"
#include "mediagraph/movietoolbox.h"
#include "platform/resolver.h"

namespace mediafilters {
namespace {

using namespace mediagraph;
using namespace mediagraph::classes;
using namespace mediagraph::subtypes;
using Types = std::vector<PartialType>;

/// Only decoders rank above kMeritUnlikely; anything else would be tried as one, without end.
constexpr std::uint32_t kMeritDecoder = 0x600000;

PartialType audio(const Guid& subtype = {})
{
    return {majortypes::kAudio, subtype};
}

PartialType video(const Guid& subtype = {})
{
    return {majortypes::kVideo, subtype};
}

PartialType midi()
{
    return {majortypes::kMidi, {}};
}

PartialType midiFile()
{
    return {majortypes::kStream, kMidiFileSubtype};
}

FilterRegistration filter(const Guid& classId, std::string name, Types inputs, Types outputs)
{
    return {classId, std::move(name), kMeritUnlikely, {}, std::move(inputs), std::move(outputs)};
}

FilterRegistration decoder(const Guid& classId, std::string name, Types inputs, Types outputs)
{
    return {classId, std::move(name), kMeritDecoder, {}, std::move(inputs), std::move(outputs)};
}

FilterRegistration audioObject(const Guid& classId, std::string name, DmoCategory category,
                               const Guid& output)
{
    return {classId, std::move(name), {}, category, {audio(kPcm)}, {audio(output)}};
}

FilterRegistration videoEncoder(const Guid& classId, std::string name, const Guid& output)
{
    const Types raw = {video(kYuy2), video(kRgb24)};
    return {classId, std::move(name), {}, DmoCategory::VideoEncoder, raw, {video(output)}};
}

class FilterCatalog : public platform::Component<IFilterCatalog, IQuickTimeCheck>
{
public:
    std::vector<FilterRegistration> registrations() const override
    {
        const Types any = {audio(), video()};
        const Types sourced = {audio(), video(), midiFile()};
        const Types pcm = {audio(kPcm)};
        const Types raw = {video(kYuy2), video(kRgb24)};
        return {
            filter(kFileSource, "File Source", {}, sourced),
            filter(kMpeg4Source, "MPEG-4 Source", {}, sourced),
            filter(kMp3Source, "MP3 Source", {}, sourced),

            decoder(kVideoDecoder, "Video Decoder", {video(kOtherCoding)}, raw),
            decoder(kMpeg4Decoder, "MP4/H263 Decoder", {video(kMpeg4Visual), video(kH263)}, raw),
            decoder(kH264Decoder, "H264 Decoder", {video(kH264)}, raw),
            decoder(kAudioDecoder, "Audio Decoder", {audio(kOtherCoding)}, pcm),
            decoder(kAmrNbDecoder, "AMR-NB Decoder", {audio(kAmrNb)}, pcm),
            decoder(kAmrWbDecoder, "AMR-WB Decoder", {audio(kAmrWb)}, pcm),
            decoder(kAacDecoder, "AAC Decoder", {audio(kAac)}, pcm),
            decoder(kMidiParser, "MIDI Parser", {midiFile()}, {midi()}),

            filter(kColourConverter, "Color Space Converter", raw, raw),
            filter(kAcmWrapper, "ACM Wrapper", pcm, pcm),
            filter(kFileWriter, "File Writer", any, {}),
            filter(kSoundRenderer, "Sound Renderer", pcm, {}),
            filter(kMidiRenderer, "MIDI Renderer", {midi()}, {}),
            filter(kVideoRenderer, "Video Renderer", raw, {}),
            filter(kNullRenderer, "Null Renderer", any, {}),

            audioObject(kAudioPreprocessor, "Pre-processor", DmoCategory::AudioCaptureEffect, kPcm),
            audioObject(kAmrNbEncoder, "AMR-NB Encoder", DmoCategory::AudioEncoder, kAmrNb),
            audioObject(kAmrWbEncoder, "AMR-WB Encoder", DmoCategory::AudioEncoder, kAmrWb),
            audioObject(kAacEncoder, "AAC Encoder", DmoCategory::AudioEncoder, kAac),
            videoEncoder(kH263Encoder, "H263 Encoder", kH263),
            videoEncoder(kH264Encoder, "H264 Encoder", kH264),
        };
    }

    bool IsQuickTimeAvailable() const override
    {
        return !platform::findLibrary(QStringLiteral("MediaFilters")).isEmpty();
    }
};

} // namespace
} // namespace mediafilters

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    using namespace mediafilters;
    return classId == classes::kFilterCatalog ? (new FilterCatalog)->identity() : nullptr;
}

#include "mediagraph/filterlibrary.h"

#include "mediafilters/filters/audiodecoder.h"
#include "mediafilters/filters/audioencoder.h"
#include "mediafilters/filters/audiopreprocessor.h"
#include "mediafilters/filters/colourconverter.h"
#include "mediafilters/filters/filesource.h"
#include "mediafilters/filters/filewriter.h"
#include "mediafilters/filters/midiparser.h"
#include "mediafilters/filters/midirenderer.h"
#include "mediafilters/filters/midistream.h"
#include "mediafilters/filters/soundrenderer.h"
#include "mediafilters/filters/videodecoder.h"
#include "mediafilters/filters/videoencoder.h"
#include "mediafilters/filters/videorenderer.h"
#include "mediafilters/movie/movie.h"

#include <algorithm>

namespace mediafilters {
namespace {

template<typename Filter>
Status create(const Guid& classId, FilterPtr& filter)
{
    filter = std::make_shared<Filter>(classId);
    return kOk;
}

struct FilterClass
{
    Guid classId;
    Status (*create)(const Guid&, FilterPtr&);
};

constexpr FilterClass kClasses[] = {
    {classes::kFileSource, create<FileSource>},
    {classes::kMpeg4Source, create<FileSource>},
    {classes::kMp3Source, create<FileSource>},
    {classes::kVideoDecoder, create<VideoDecoder>},
    {classes::kMpeg4Decoder, create<VideoDecoder>},
    {classes::kH264Decoder, create<VideoDecoder>},
    {classes::kAudioDecoder, create<AudioDecoder>},
    {classes::kAmrNbDecoder, create<AudioDecoder>},
    {classes::kAmrWbDecoder, create<AudioDecoder>},
    {classes::kAacDecoder, create<AudioDecoder>},
    {kMidiParser, create<MidiParser>},
    {classes::kColourConverter, create<ColourConverter>},
    {classes::kAudioPreprocessor, create<AudioPreprocessor>},
    {classes::kAcmWrapper, create<AudioPreprocessor>},
    {classes::kAmrNbEncoder, create<AudioEncoder>},
    {classes::kAmrWbEncoder, create<AudioEncoder>},
    {classes::kAacEncoder, create<AudioEncoder>},
    {classes::kH263Encoder, create<VideoEncoder>},
    {classes::kH264Encoder, create<VideoEncoder>},
    {classes::kFileWriter, create<FileWriter>},
    {classes::kSoundRenderer, SoundRenderer::create},
    {classes::kWaveRenderer, SoundRenderer::create},
    {classes::kMidiRenderer, MidiRenderer::create},
    {classes::kVideoRenderer, create<VideoRenderer>},
    {classes::kNullRenderer, create<NullRenderer>},
};

class FilterLibrary : public platform::Component<IFilterLibrary>
{
public:
    FilterLibrary() { av_log_set_level(AV_LOG_QUIET); }

    Status createFilter(const Guid& classId, FilterPtr& filter) override
    {
        const auto* found = std::ranges::find(kClasses, classId, &FilterClass::classId);
        return found == std::end(kClasses) ? kClassNotRegistered : found->create(classId, filter);
    }

    IMovieToolbox& movieToolbox() override { return m_movieToolbox; }

private:
    MovieToolbox m_movieToolbox;
};

} // namespace
} // namespace mediafilters

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    using namespace mediafilters;
    return classId == classes::kFilterLibrary ? (new FilterLibrary)->identity() : nullptr;
}

#pragma once

#include "tamlin/graph/graphmodule.h"
#include "tamlin/graph/graphmodulecontrol.h"

namespace tamlin {

/// Ends a graph in renderers, or in encoders and a file writer, and runs it.
///
/// In a conversion, the encoders follow the destination's formats or else its extension. Setting
/// the location creates the file and connects the chain.
class DestinationGraphModule : public GraphModule
{
public:
    static constexpr char16_t kName[] = u"DestinationGraphModule";

    DestinationGraphModule(ParameterSet* parameters, ContentInfo* contentIn,
                           ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;

    bool setAudioInputFormat(IAudioFormatCapability& format) override;
    bool setVideoInputFormat(IVideoFormatCapability& format) override;

private:
    bool isPlayback() const;

    void preparePlayback(platform::IVideoSurface* surface);
    void volumeNotify(ParameterElement& volume);

    void defineDestinationParameters();
    void audioFormatNotify(ParameterElement& format);
    void videoFormatNotify(ParameterElement& format);
    void composeFileNotify(ParameterElement& location);

    bool placeFilter(const Guid& classId, mg::CBaseFilter*& slot, bool force);
    void placeEncoder(MediaKind kind, const Guid& classId);
    void placeEncodersFor(std::u16string_view extension);
    void placeSink();
    void createFile(const std::u16string& location);
    void publishEncoderInputs(MediaKind kind);
    bool connectEncoder(MediaKind kind, const IFormatCapability& format);

    using Self = DestinationGraphModule;
    TSingleParamObserver<Self, &Self::volumeNotify> m_volumeObserver;
    TSingleParamObserver<Self, &Self::audioFormatNotify> m_audioFormatObserver;
    TSingleParamObserver<Self, &Self::videoFormatNotify> m_videoFormatObserver;
    TSingleParamObserver<Self, &Self::composeFileNotify> m_locationObserver;

    PerKind<mg::CBaseFilter*> m_encoders;
    mg::CBaseFilter* m_sink = nullptr;
    /// These choose among the defaults of the audio encoder's properties.
    std::vector<std::u16string> m_variantTags;
    GraphModuleControl m_control;
};

} // namespace tamlin

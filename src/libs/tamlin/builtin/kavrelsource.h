#pragma once

#include "tamlin/containers/muxmodule.h"
#include "tamlin/process/module.h"

namespace tamlin {

/// Describes AMR, ADTS, MP3 and MP4/3GP files with the engine's own parsers. It never decodes, so
/// it refuses every process type but content information and metadata only.
class KavrelSource final : public Module
{
public:
    static constexpr const char16_t* kName = u"KavrelSource";

    KavrelSource(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* reader) override;
    void deinitialise() override;
    Chunk* produce(Chunk* chunk) override;
    void setChanged(ParameterSet* control) override;

private:
    std::unique_ptr<MuxModule> openParser(mcuIO& reader);
    std::unique_ptr<MuxModule> tryAllDemuxers(mcuIO& reader);
    template<typename Parser>
    std::unique_ptr<MuxModule> tryDemuxer(mcuIO& reader, const char* format);

    std::unique_ptr<MuxModule> m_parser;
    Observation m_control;
};

} // namespace tamlin

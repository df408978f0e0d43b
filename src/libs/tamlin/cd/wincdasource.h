#pragma once

#include "tamlin/cd/cddarip.h"
#include "tamlin/process/module.h"

#include <array>

namespace tamlin {

/// The source that gives an audio track of a CD as PCM chunks.
class WinCDASource : public Module
{
public:
    static constexpr char16_t kName[] = u"WinCDASource";

    WinCDASource(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;
    Chunk* produce(Chunk* chunk) override;
    void setChanged(ParameterSet* control) override;

private:
    static constexpr std::int32_t kNoReposition = -1;

    void describeContent();
    void fill(ChunkPart& part);

    CDDARip m_reader;
    std::string m_location;
    bool m_isOpen = false;
    std::array<ChunkDataResource, 2> m_buffers;
    /// Where the next chunk is to begin, in milliseconds. Written by the controlling thread.
    std::atomic<std::int32_t> m_reposition = 0;
    Observation m_controlObservation;
};

} // namespace tamlin

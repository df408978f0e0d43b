#pragma once

#include "tamlin/graph/graphmodule.h"

namespace tamlin {

/// Puts the audio pre-processor or the colour converter into a graph, ahead of its destination.
/// A stream that it is not asked to convert passes through.
class FilterGraphModule : public GraphModule
{
public:
    static constexpr char16_t kName[] = u"FilterGraphModule";

    FilterGraphModule(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;

private:
    bool addPreprocessor(const Guid& encoder);
    std::optional<AMMediatype_FormatCapability> connectThroughAcmWrapper(mg::CBaseFilter& filter);
    bool addColourConverter();
    /// Makes the filter's output the end of the stream that came in as `input`.
    void continueFrom(mg::CBaseFilter& filter, const AMMediatype_FormatCapability& input);
};

} // namespace tamlin

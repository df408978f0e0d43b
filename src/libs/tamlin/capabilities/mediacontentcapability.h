#pragma once

#include "tamlin/capabilities/iformatcapability.h"
#include "tamlin/capabilities/roles.h"

namespace tamlin {

/// Owns the formats of the media that one module really handles.
class MediaContentCapability : public ParameterSet
{
public:
    /// These take the format over. Without one they add a new, open format.
    IAudioFormatCapability& addAudioIn(std::unique_ptr<IAudioFormatCapability> format = {});
    IAudioFormatCapability& addAudioOut(std::unique_ptr<IAudioFormatCapability> format = {});
    IVideoFormatCapability& addVideoIn(std::unique_ptr<IVideoFormatCapability> format = {});
    IVideoFormatCapability& addVideoOut(std::unique_ptr<IVideoFormatCapability> format = {});
    IAudioFormatCapability& addAudioConfiguration();
    IVideoFormatCapability& addVideoConfiguration();

    /// Whether a format was added in a role such as KEY::audioIn.
    bool hasFormats(KEY role) { return getFirstFormat(role) != nullptr; }
    IFormatCapability* getFirstFormat(KEY role);

    /// Makes one of the formats held here the one that describes the content in its role.
    void setInformation(IFormatCapability* format);
    IFormatCapability* getInformation(KEY role);
};

} // namespace tamlin

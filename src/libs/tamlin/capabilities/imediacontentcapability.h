#pragma once

#include "tamlin/capabilities/iformatcapability.h"

#include <memory>

namespace tamlin {

/// The formats of the media that one module really handles, and those that describe it.
class IMediaContentCapability
{
public:
    virtual ~IMediaContentCapability() = default;

    /// These take the format over. Without one they add a new, open format.
    virtual IAudioFormatCapability&
    addAudioIn(std::unique_ptr<IAudioFormatCapability> format = {}) = 0;
    virtual IAudioFormatCapability&
    addAudioOut(std::unique_ptr<IAudioFormatCapability> format = {}) = 0;
    virtual IVideoFormatCapability&
    addVideoIn(std::unique_ptr<IVideoFormatCapability> format = {}) = 0;
    virtual IVideoFormatCapability&
    addVideoOut(std::unique_ptr<IVideoFormatCapability> format = {}) = 0;
    virtual IAudioFormatCapability& addAudioConfiguration() = 0;
    virtual IVideoFormatCapability& addVideoConfiguration() = 0;

    /// Makes one of the formats held here the one that describes the content in its role.
    /// Throws FatalException for a format that is held elsewhere or in no role.
    virtual void setInformation(IFormatCapability* format) = 0;
    virtual IAudioFormatCapability* getAudioInInformation() = 0;
    virtual IAudioFormatCapability* getAudioOutInformation() = 0;
    virtual IVideoFormatCapability* getVideoInInformation() = 0;
    virtual IVideoFormatCapability* getVideoOutInformation() = 0;

    /// Whether a format was added in that role by the add operations above.
    virtual bool hasAudioOut() const = 0;
    virtual bool hasVideoOut() const = 0;
    virtual bool hasAudioIn() const = 0;
    virtual bool hasVideoIn() const = 0;
};

} // namespace tamlin

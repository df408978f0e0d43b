#pragma once

#include "tamlin/capabilities/imediacontentcapability.h"
#include "tamlin/capabilities/roles.h"

namespace tamlin {

/// Owns the formats of the media that one module really handles, in the role subsets
/// KEY::audioIn, audioOut, videoIn and videoOut.
class MediaContentCapability : public IMediaContentCapability, public ParameterSet
{
public:
    IAudioFormatCapability&
    addAudioIn(std::unique_ptr<IAudioFormatCapability> format = {}) override;
    IAudioFormatCapability&
    addAudioOut(std::unique_ptr<IAudioFormatCapability> format = {}) override;
    IVideoFormatCapability&
    addVideoIn(std::unique_ptr<IVideoFormatCapability> format = {}) override;
    IVideoFormatCapability&
    addVideoOut(std::unique_ptr<IVideoFormatCapability> format = {}) override;
    IAudioFormatCapability& addAudioConfiguration() override;
    IVideoFormatCapability& addVideoConfiguration() override;

    void setInformation(IFormatCapability* format) override;
    IAudioFormatCapability* getAudioInInformation() override;
    IAudioFormatCapability* getAudioOutInformation() override;
    IVideoFormatCapability* getVideoInInformation() override;
    IVideoFormatCapability* getVideoOutInformation() override;

    bool hasAudioOut() const override { return !m_firstAudioOut.empty(); }
    bool hasVideoOut() const override { return !m_firstVideoOut.empty(); }
    bool hasAudioIn() const override { return !m_firstAudioIn.empty(); }
    bool hasVideoIn() const override { return !m_firstVideoIn.empty(); }

    /// The first format of a role such as KEY::audioIn, for callers that handle both kinds alike.
    IFormatCapability* getFirstFormat(KEY role);

private:
    template<typename NewFormat, typename Format>
    Format& addToRole(KEY role, std::unique_ptr<Format> format, KeyPath& firstKey);
    IFormatCapability* informationOf(KEY role);

    /// The key of the format that created each role subset.
    KeyPath m_firstAudioIn;
    KeyPath m_firstAudioOut;
    KeyPath m_firstVideoIn;
    KeyPath m_firstVideoOut;
};

/// The operations of each kind, for code that handles both kinds alike.
inline constexpr PerKind<bool (IMediaContentCapability::*)() const> kHasInputContent{
    &IMediaContentCapability::hasAudioIn, &IMediaContentCapability::hasVideoIn};
inline constexpr PerKind<bool (IMediaContentCapability::*)() const> kHasOutputContent{
    &IMediaContentCapability::hasAudioOut, &IMediaContentCapability::hasVideoOut};
inline constexpr PerKind<IFormatCapability* (*)(IMediaContentCapability&)> kInputInformation{
    [](IMediaContentCapability& media) -> IFormatCapability* {
        return media.getAudioInInformation();
    },
    [](IMediaContentCapability& media) -> IFormatCapability* {
        return media.getVideoInInformation();
    }};
inline constexpr PerKind<IFormatCapability* (*)(IMediaContentCapability&)> kOutputInformation{
    [](IMediaContentCapability& media) -> IFormatCapability* {
        return media.getAudioOutInformation();
    },
    [](IMediaContentCapability& media) -> IFormatCapability* {
        return media.getVideoOutInformation();
    }};

} // namespace tamlin

#pragma once

#include "tamlin/capabilities/iconnectioncapability.h"
#include "tamlin/capabilities/roles.h"

namespace tamlin {

/// The formats that one end of a connection takes and gives, held in the role subsets
/// KEY::audioIn, audioOut, videoIn, videoOut, dataTypeIn and dataTypeOut.
class ConnectionCapability : public IConnectionCapability, public ParameterSet
{
public:
    /// A new capability that is the next list item of `parent`, with the parent's priority.
    static ConnectionCapability& createIn(ParameterSet& parent);

    using ParameterSet::removeParameter;
    void removeParameter(KEY key) override;
    IFormatCapability* addFormat(IFormatCapability* format, KEY name = KEY::none) override;
    IFormatCapability* addDataTypeOut(IFormatCapability* format = nullptr,
                                      KEY name = KEY::none) override;
    IFormatCapability* addDataTypeIn(IFormatCapability* format = nullptr,
                                     KEY name = KEY::none) override;
    IVideoFormatCapability* addVideoIn(IVideoFormatCapability* format = nullptr,
                                       KEY name = KEY::none) override;
    IVideoFormatCapability* addVideoOut(IVideoFormatCapability* format = nullptr,
                                        KEY name = KEY::none) override;
    IAudioFormatCapability* addAudioIn(IAudioFormatCapability* format = nullptr,
                                       KEY name = KEY::none) override;
    IAudioFormatCapability* addAudioOut(IAudioFormatCapability* format = nullptr,
                                        KEY name = KEY::none) override;
    IFormatCapability* getFirstFormat(KEY role, KeyPath* key = nullptr) override;

    bool getDataTypesIn(FormatList& formats) override;
    bool getDataTypesOut(FormatList& formats) override;
    bool getAudioIn(FormatList& formats) override;
    bool getAudioOut(FormatList& formats) override;
    bool getVideoIn(FormatList& formats) override;
    bool getVideoOut(FormatList& formats) override;

    bool hasAudioOut() override { return hasFormats(KEY::audioOut); }
    bool hasVideoOut() override { return hasFormats(KEY::videoOut); }
    bool hasAudioIn() override { return hasFormats(KEY::audioIn); }
    bool hasVideoIn() override { return hasFormats(KEY::videoIn); }

    bool findVideoIn(const IFormatCapability* probe, KeyPath* key = nullptr) override;
    bool findVideoOut(const IFormatCapability* probe, KeyPath* key = nullptr) override;
    bool findAudioIn(const IFormatCapability* probe, KeyPath* key = nullptr) override;
    bool findAudioOut(const IFormatCapability* probe, KeyPath* key = nullptr) override;

    bool matchVideo(IConnectionCapability& consumer, FormatPairs& pairs) override;
    bool matchAudio(IConnectionCapability& consumer, FormatPairs& pairs) override;

    KeyPath getPath() const override { return key(); }
    void setPriority(int priority) override { addInteger(KEY::priority, priority); }
    /// Includes the priority of the parent set.
    int getPriority() override;

    /// Links a format that some tree holds into a role, for callers that handle both kinds alike.
    void linkFormat(KEY role, const IFormatCapability& format, KEY name = KEY::none);

protected:
    ConnectionCapability();

    /// The first format of the role that is `probe` or that `probe` fits, or null.
    IFormatCapability* searchRole(KEY role, const IFormatCapability* probe, KeyPath* key = nullptr);

private:
    template<typename NewFormat, typename Format>
    Format* addToRole(KEY role, Format* format, KEY name);
    bool listRole(KEY role, FormatList& formats);
    bool hasFormats(KEY role);
    bool pairRole(KEY outputRole, KEY inputRole, IConnectionCapability& consumer,
                  FormatPairs& pairs);
};

} // namespace tamlin

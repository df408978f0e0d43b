#pragma once

#include "tamlin/capabilities/iformatcapability.h"
#include "tamlin/process/mediakind.h"

#include <vector>

namespace tamlin {

/// The formats that one end of a connection takes and gives, listed by role. A format is added
/// either as a link to one that another set holds or, without one, as a new open format.
class IConnectionCapability
{
public:
    using FormatList = std::vector<IFormatCapability*>;

    /// An output format, and the other end's input format that it fits.
    struct FormatPair
    {
        KeyPath output;
        KeyPath input;
    };
    using FormatPairs = std::vector<FormatPair>;

    virtual ~IConnectionCapability() = default;

    virtual void removeParameter(KEY key) = 0;
    /// Adds the format in the role that it has where it is held. Null when it has none.
    virtual IFormatCapability* addFormat(IFormatCapability* format, KEY name = KEY::none) = 0;
    /// These name the new entry `name`, or make it the next list item.
    virtual IFormatCapability* addDataTypeOut(IFormatCapability* format = nullptr,
                                              KEY name = KEY::none) = 0;
    virtual IFormatCapability* addDataTypeIn(IFormatCapability* format = nullptr,
                                             KEY name = KEY::none) = 0;
    virtual IVideoFormatCapability* addVideoIn(IVideoFormatCapability* format = nullptr,
                                               KEY name = KEY::none) = 0;
    virtual IVideoFormatCapability* addVideoOut(IVideoFormatCapability* format = nullptr,
                                                KEY name = KEY::none) = 0;
    virtual IAudioFormatCapability* addAudioIn(IAudioFormatCapability* format = nullptr,
                                               KEY name = KEY::none) = 0;
    virtual IAudioFormatCapability* addAudioOut(IAudioFormatCapability* format = nullptr,
                                                KEY name = KEY::none) = 0;
    /// The first format of a role such as KEY::audioIn; `key`, when given, receives its key.
    virtual IFormatCapability* getFirstFormat(KEY role, KeyPath* key = nullptr) = 0;

    /// These append the formats of a role, in order. True when the list grew.
    virtual bool getDataTypesIn(FormatList& formats) = 0;
    virtual bool getDataTypesOut(FormatList& formats) = 0;
    virtual bool getAudioIn(FormatList& formats) = 0;
    virtual bool getAudioOut(FormatList& formats) = 0;
    virtual bool getVideoIn(FormatList& formats) = 0;
    virtual bool getVideoOut(FormatList& formats) = 0;

    virtual bool hasAudioOut() = 0;
    virtual bool hasVideoOut() = 0;
    virtual bool hasAudioIn() = 0;
    virtual bool hasVideoIn() = 0;

    /// These look for the first format of a role that fits `probe`, or is `probe`. `key`, when
    /// given, receives the key of the one found.
    virtual bool findVideoIn(const IFormatCapability* probe, KeyPath* key = nullptr) = 0;
    virtual bool findVideoOut(const IFormatCapability* probe, KeyPath* key = nullptr) = 0;
    virtual bool findAudioIn(const IFormatCapability* probe, KeyPath* key = nullptr) = 0;
    virtual bool findAudioOut(const IFormatCapability* probe, KeyPath* key = nullptr) = 0;

    /// These append each output format of this end that `consumer` takes, in order, with the
    /// input format that fits it. True when they found one.
    virtual bool matchVideo(IConnectionCapability& consumer, FormatPairs& pairs) = 0;
    virtual bool matchAudio(IConnectionCapability& consumer, FormatPairs& pairs) = 0;

    virtual KeyPath getPath() const = 0;
    virtual void setPriority(int priority) = 0;
    virtual int getPriority() = 0;
};

/// The list and search operations of each kind, for code that handles both kinds alike.
inline constexpr PerKind<bool (IConnectionCapability::*)(IConnectionCapability::FormatList&)>
    kGetInputs{&IConnectionCapability::getAudioIn, &IConnectionCapability::getVideoIn};
inline constexpr PerKind<bool (IConnectionCapability::*)(IConnectionCapability::FormatList&)>
    kGetOutputs{&IConnectionCapability::getAudioOut, &IConnectionCapability::getVideoOut};
inline constexpr PerKind<bool (IConnectionCapability::*)()> kHasOutputs{
    &IConnectionCapability::hasAudioOut, &IConnectionCapability::hasVideoOut};
inline constexpr PerKind<bool (IConnectionCapability::*)(IConnectionCapability&,
                                                         IConnectionCapability::FormatPairs&)>
    kMatchOutputs{&IConnectionCapability::matchAudio, &IConnectionCapability::matchVideo};

} // namespace tamlin

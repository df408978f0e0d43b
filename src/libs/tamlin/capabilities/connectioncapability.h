#pragma once

#include "tamlin/capabilities/iformatcapability.h"
#include "tamlin/capabilities/roles.h"

namespace tamlin {

/// The formats that one end of a connection takes and gives, listed by role: KEY::audioIn,
/// audioOut, videoIn, videoOut, dataTypeIn and dataTypeOut.
class ConnectionCapability : public ParameterSet
{
public:
    /// An output format, and the other end's input format that it fits.
    struct FormatPair
    {
        KeyPath output;
        KeyPath input;
    };

    /// A new capability that is the next list item of `parent`, with the parent's priority.
    static ConnectionCapability& createIn(ParameterSet& parent);

    /// These link to a format that some tree holds. Without one they add a new, open format.
    IFormatCapability* addDataTypeIn(IFormatCapability* format = nullptr);
    IFormatCapability* addDataTypeOut(IFormatCapability* format = nullptr);
    IAudioFormatCapability* addAudioIn(IAudioFormatCapability* format = nullptr);
    IAudioFormatCapability* addAudioOut(IAudioFormatCapability* format = nullptr);
    IVideoFormatCapability* addVideoIn(IVideoFormatCapability* format = nullptr);
    IVideoFormatCapability* addVideoOut(IVideoFormatCapability* format = nullptr);
    /// Links to the format in the role that it has where it is held. Null when it has none.
    IFormatCapability* addFormat(IFormatCapability* format);
    void linkFormat(KEY role, const IFormatCapability& format);

    std::vector<IFormatCapability*> getFormats(KEY role);
    IFormatCapability* getFirstFormat(KEY role);
    bool hasFormats(KEY role);
    /// The first format of the role that `probe` fits, or null.
    IFormatCapability* findFormat(KEY role, const IFormatCapability& probe);
    /// Each of this end's output formats that the consumer takes, in order.
    std::vector<FormatPair> match(MediaKind kind, ConnectionCapability& consumer);

    void setPriority(int priority) { addInteger(KEY::priority, priority); }
    /// Includes the priority of the parent set.
    virtual int getPriority();

protected:
    ConnectionCapability();

private:
    template<typename NewFormat, typename Format>
    Format* addToRole(KEY role, Format* format);
};

} // namespace tamlin

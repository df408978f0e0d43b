#pragma once

#include "gantry/mmsheader.h"
#include "gantry/multipartcontainer.h"
#include "gantry/resultcodes.h"

#include <cstdio>
#include <memory>

namespace gantry {

/// Turns a multimedia message into the octets of the OMA MMS encapsulation and back. Any input is
/// safe to parse. Failures are the negative codes of resultcodes.h; what was read before a failure
/// stays in the header and the container.
class KAVREL_EXPORT CMMSCodec2
{
public:
    CMMSCodec2();
    virtual ~CMMSCodec2();
    CMMSCodec2(const CMMSCodec2&) = delete;
    CMMSCodec2& operator=(const CMMSCodec2&) = delete;

    /// The codec's own header and container, made at the first request.
    CMMSHeader* GetHeader();
    CMultipartContainer* GetMultipartContainer();

    /// Takes the object over in place of the one held. False when it is the header already held.
    bool AttachHeader(CMMSHeader* header);
    bool AttachMultipartContainer(CMultipartContainer* container);
    /// Hands the object, possibly null, over to the caller.
    CMMSHeader* DetachHeader();
    CMultipartContainer* DetachMultipartContainer();

    /// Reads a file into the codec's own header, which is not cleared first, and container.
    int ParseMmsMessage(const char16_t* path);
    /// A failure leaves no new file behind, and an earlier one as it was.
    int WriteMMSMessageToFile(const char16_t* path, CMMSHeader* header,
                              CMultipartContainer* container);

    /// Answers the offset at which the body starts.
    int ParseHeaderData(const std::uint8_t* data, int length, CMMSHeader* header);
    /// Replaces the container's parts and answers the number of octets consumed.
    int ParseMultipartFiles(const std::uint8_t* data, int length, CMultipartContainer* container);
    /// Reads one entry of a body and answers its size.
    int ReadMultipartFile(const std::uint8_t* data, int length, CMultipartFile* part);

    /// Writes the fields that a message sent from the PC needs; answers the number of octets.
    int WriteMMSHeaderToMessage(std::FILE* stream, CMMSHeader* header);
    int WriteMultipartFilesToMessage(std::FILE* stream, CMultipartContainer* container);

private:
    std::unique_ptr<CMMSHeader> m_header;
    std::unique_ptr<CMultipartContainer> m_container;
};

} // namespace gantry

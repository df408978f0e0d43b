#include "gantry/mmscodec2.h"

#include "gantry/codec/bodyformat.h"
#include "gantry/codec/files.h"
#include "gantry/codec/headerformat.h"

namespace gantry {

CMMSCodec2::CMMSCodec2() = default;

CMMSCodec2::~CMMSCodec2() = default;

CMMSHeader* CMMSCodec2::GetHeader()
{
    if (!m_header)
        m_header = std::make_unique<CMMSHeader>();
    return m_header.get();
}

CMultipartContainer* CMMSCodec2::GetMultipartContainer()
{
    if (!m_container)
        m_container = std::make_unique<CMultipartContainer>();
    return m_container.get();
}

bool CMMSCodec2::AttachHeader(CMMSHeader* header)
{
    if (header == m_header.get())
        return false;
    m_header.reset(header);
    return true;
}

bool CMMSCodec2::AttachMultipartContainer(CMultipartContainer* container)
{
    if (container != m_container.get())
        m_container.reset(container);
    return true;
}

CMMSHeader* CMMSCodec2::DetachHeader()
{
    return m_header.release();
}

CMultipartContainer* CMMSCodec2::DetachMultipartContainer()
{
    return m_container.release();
}

int CMMSCodec2::ParseMmsMessage(const char16_t* path)
{
    if (!path || !*path)
        return kMissingArgument;
    Octets message;
    if (const int result = readWholeFile(path, message); result != kOk)
        return result;

    const int length = int(message.size());
    const int bodyOffset = ParseHeaderData(message.data(), length, GetHeader());
    if (bodyOffset < 0)
        return bodyOffset;
    return std::min(kOk, ParseMultipartFiles(message.data() + bodyOffset, length - bodyOffset,
                                             GetMultipartContainer()));
}

int CMMSCodec2::WriteMMSMessageToFile(const char16_t* path, CMMSHeader* header,
                                      CMultipartContainer* container)
{
    if (!path || !header || !container)
        return kOk;
    return replaceFile(path, [&](std::FILE* stream) {
        if (WriteMMSHeaderToMessage(stream, header) <= 0)
            return kHeaderNotWritten;
        return WriteMultipartFilesToMessage(stream, container);
    });
}

int CMMSCodec2::ParseHeaderData(const std::uint8_t* data, int length, CMMSHeader* header)
{
    if (!data || length <= 0 || !header)
        return kOk;
    OctetReader in(OctetView(data, length));
    return readHeader(in, *header) ? int(in.position()) : kBadHeader;
}

int CMMSCodec2::ParseMultipartFiles(const std::uint8_t* data, int length,
                                    CMultipartContainer* container)
{
    if (!data || length <= 0 || !container)
        return kOk;
    OctetReader in(OctetView(data, length));
    return readBody(in, *container) ? int(in.position()) : kBadBodyEntry;
}

int CMMSCodec2::ReadMultipartFile(const std::uint8_t* data, int length, CMultipartFile* part)
{
    if (!data || length <= 0 || !part)
        return kBadBodyEntry;
    OctetReader in(OctetView(data, length));
    return readBodyEntry(in, *part) ? int(in.position()) : kBadBodyEntry;
}

int CMMSCodec2::WriteMMSHeaderToMessage(std::FILE* stream, CMMSHeader* header)
{
    return header ? writeOctets(stream, encodeHeader(*header)) : 0;
}

int CMMSCodec2::WriteMultipartFilesToMessage(std::FILE* stream, CMultipartContainer* container)
{
    if (!stream || !container)
        return kMissingArgument;
    return writeBody(stream, *container) ? kOk : kPartNotStored;
}

} // namespace gantry

/*
 * Parses the header, then the multipart files from where the header ended, and writes both to a
 * sink. It aborts if the two parses together claim more bytes than the input has.
 */
#include "gantry/mmscodec2.h"

#include <cstdlib>

using namespace gantry;

/// Parses a message, lays out its presentation and writes it again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMMSCodec2 codec;
    CMultipartContainer* body = codec.GetMultipartContainer();
    // A negative result counts as zero, so the parts are then read from the first byte. With 100
    // bytes and a header of 12, the parts get 88.
    const int offset = std::max(0, codec.ParseHeaderData(data, int(size), codec.GetHeader()));
    const int consumed = codec.ParseMultipartFiles(data + offset, int(size) - offset, body);
    if (offset + std::max(0, consumed) > int(size))
        std::abort();

    int index = 0;
    while (CMultipartFile* part = body->GetNextMultipartFile(index))
        part->CheckAndReformatSMIL();

    // Opened once and kept for the whole process, so runs do not use up file handles.
    static std::FILE* const sink = std::fopen("/dev/null", "wb");
    codec.WriteMMSHeaderToMessage(sink, codec.GetHeader());
    codec.WriteMultipartFilesToMessage(sink, body);
    return 0;
}

#include "devinfreader.h"

#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/xml/streamhandler.h"

using namespace syncmodel;

/// Any bytes scanned as device information, read into the objects and written again in both
/// forms for the version of the first byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const CProtocolMode version(std::int16_t(data[0] & 0x07));
    vobjecttest::DevInfReader reader;
    CStreamHandler stream{CByteStream(data + 1, int(size - 1))};
    reader.SetStreamHandler(&stream);
    if (reader.ParseStream(false, false, false) != S_OK)
        return 0;
    CSMLDeviceObject device;
    if (failed(device.ParseDevInf(&reader.GetTokens(), &stream)))
        return 0;
    device.Write(false, &reader, &version);
    device.Write(true, &reader, &version);
    return 0;
}

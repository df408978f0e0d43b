#include "syncml/parser/smlparser.h"

#include "syncmodel/devinf/smldeviceobject.h"

using namespace syncml;

/// A device information document read as a Put or Results reads the Data of its Item (the
/// first byte says text or WBXML), then written back for each version.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool wbxml = data[0] & 1;
    CStreamHandler stream(CByteStream(data + 1, int(size - 1)));
    CSMLParser parser(&stream);
    parser.SetWbxml(wbxml);
    parser.SetCodePage(kDevInfPage);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, true);

    syncmodel::CSMLDeviceObject device;
    device.ParseDevInf(&parser.GetTokens(), &stream);
    for (const std::int16_t code : {kSyncML10, kSyncML11, kSyncML12}) {
        const CProtocolMode version(code);
        device.Write(false, &parser, &version);
        device.Write(true, &parser, &version);
    }
    return 0;
}

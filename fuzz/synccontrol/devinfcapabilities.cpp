#include "syncml/parser/smlparser.h"

#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

#include "platform/storage/memorystream.h"

using namespace syncml;

/// A device information document as the phone sends it (the first byte says text or WBXML and
/// DevInf 1.1 or 1.2), made capability records, saved with the profile and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool wbxml = data[0] & 1;
    const std::int16_t devInfVersion = (data[0] & 2) ? 4 : 2;
    CStreamHandler stream(CByteStream(data + 1, int(size - 1)));
    CSMLParser parser(&stream);
    parser.SetWbxml(wbxml);
    parser.SetCodePage(kDevInfPage);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, true);

    syncmodel::CSMLDeviceObject device;
    device.ParseDevInf(&parser.GetTokens(), &stream);

    syncmodel::CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(devInfVersion);
    handler.ApplyDevInf(&device);
    handler.ApplyDevInf(&device);

    auto saved = platform::createMemoryStream();
    handler.Save(saved.get());
    syncmodel::CSyncMLSetupHandler loaded;
    loaded.Load(saved.get());
    QString dump;
    loaded.Dump(&dump, true);
    return 0;
}

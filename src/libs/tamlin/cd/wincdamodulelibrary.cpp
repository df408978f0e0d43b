/*
 * Announces the CD audio source if the machine has a CD drive, and creates it on request by name.
 * Without a drive neither the module nor the drive list is registered.
 */
#include "tamlin/cd/wincdamodulelibrary.h"

#include "tamlin/capabilities/librarycapability.h"
#include "tamlin/cd/wincdasource.h"

namespace tamlin {

WinCDAModuleLibrary::WinCDAModuleLibrary()
    : ILogger("WinCDAModuleLibrary")
{}

void WinCDAModuleLibrary::announceModules(ILibraryCapability& library)
{
    const std::vector<std::string> drives = mediagraph::listCdDrives();
    if (drives.empty()) {
        log(kLogInfo, "No CD-drives found, CDA features unavailable");
        return;
    }

    IModuleCapability& source = library.createModuleCapability(WinCDASource::kName);
    // These bits are set before the function is added because the function receives the module's
    // word at that moment: 0x1F400000 here, plus 0x1 for decomposing.
    source.setTypeBits(TypeBit::AllProcessTypes | TypeBit::NeedsKnownInput);
    source.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_CDA).addOutput(TAMLIN_FOURCC_WAVE_PCM);

    ParameterSet& listed = library.createSubset(u"cd-drives");
    // Drives are keyed "0", "1" and so on. The trailing slash lets a client append a track name to
    // get a complete location.
    for (std::size_t index = 0; index < drives.size(); ++index)
        listed.setString(formatText("%d", index), fromUtf8(drives[index] + '/'));
}

std::unique_ptr<Module> WinCDAModuleLibrary::createModule(std::u16string_view name,
                                                          ParameterSet* parameters,
                                                          ContentInfo* contentIn,
                                                          ContentInfo* contentOut)
{
    if (name != WinCDASource::kName)
        return nullptr;
    return std::make_unique<WinCDASource>(parameters, contentIn, contentOut);
}

} // namespace tamlin

#include "tamlin/capabilities/declarations.h"

namespace tamlin {

IModuleCapability& declareModule(ILibraryCapability& library, const char16_t* name,
                                 std::uint32_t bits,
                                 std::initializer_list<const char16_t*> pairingModules)
{
    IModuleCapability& module = library.createModuleCapability(name);
    module.setTypeBits(bits);
    for (const char16_t* pairing : pairingModules)
        module.addPairingModule(pairing);
    return module;
}

IFunctionCapability& withFormats(IFunctionCapability& function,
                                 std::initializer_list<FourCC> inputs,
                                 std::initializer_list<FourCC> outputs)
{
    for (const FourCC code : inputs)
        function.addInput(code);
    for (const FourCC code : outputs)
        function.addOutput(code);
    return function;
}

} // namespace tamlin

#pragma once

#include "tamlin/capabilities/ifunctioncapability.h"

namespace tamlin {

/// The functions of one module, its type bits and what its library adds to describe it. A new
/// function starts with the type bits that the module has then.
class IModuleCapability
{
public:
    virtual IFunctionCapability& addDecomposeFunction(FourCC input) = 0;
    virtual IFunctionCapability& addDecodeFunction() = 0;
    virtual IFunctionCapability& addFilterFunction() = 0;
    virtual IFunctionCapability& addEncodeFunction() = 0;
    virtual IFunctionCapability& addComposeFunction(FourCC output) = 0;
    /// Gives any audio and any video format.
    virtual IFunctionCapability& addPlaybackFunction() = 0;
    virtual std::uint32_t getTypeBits() = 0;
    /// Adds to the bits.
    virtual void setTypeBits(std::uint32_t bits) = 0;
    virtual void clearTypeBits(std::uint32_t bits) = 0;
    /// A new context for a control call: IMMCU::INTERFACE_CALL_OPEN, or ..._SETPARAMETERS with the
    /// key that it depends on and a non-zero `enable`. Null for anything else.
    virtual ParameterSet* getConfigurationContext(int call, const char16_t* relationKey,
                                                  int enable) = 0;
    /// Replaces any element of that name.
    virtual ParameterSet& createSubset(KeyView name) = 0;
    virtual ParameterSet* getSubset(KeyView name, bool follow = true) = 0;
    virtual void setHandle(KeyView key, void* handle) = 0;
    virtual void addPairingModule(const char16_t* name) = 0;
    /// Null when the module has none.
    virtual const char16_t* getName() const = 0;

protected:
    ~IModuleCapability() = default;
};

} // namespace tamlin

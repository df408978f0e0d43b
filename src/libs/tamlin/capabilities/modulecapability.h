#pragma once

#include "tamlin/capabilities/functioncapability.h"
#include "tamlin/capabilities/modulefunction.h"

namespace tamlin {

/// What a search for module functions asks for.
struct FunctionQuery
{
    static constexpr int kAnyProcessType = 255;

    KEY kind = KEY::none;
    FourCC input = TAMLIN_FOURCC_ANY;
    FourCC output = TAMLIN_FOURCC_ANY;
    int processType = kAnyProcessType;
};

/// The functions of one module. A new function starts with the type bits that the module has then.
class ModuleCapability : public ParameterSet
{
public:
    /// `name` lives as long as the program.
    explicit ModuleCapability(const char16_t* name);

    const char16_t* getName() const { return m_name; }

    FunctionCapability& addDecomposeFunction(FourCC input);
    FunctionCapability& addDecodeFunction();
    FunctionCapability& addFilterFunction();
    FunctionCapability& addEncodeFunction();
    FunctionCapability& addComposeFunction(FourCC output);
    FunctionCapability& addPlaybackFunction();

    std::uint32_t getTypeBits();
    /// Adds to the bits.
    void setTypeBits(std::uint32_t bits);
    void clearTypeBits(std::uint32_t bits);
    void addPairingModule(const char16_t* name);

    /// A new context for a control call: IMMCU::INTERFACE_CALL_OPEN, or ..._SETPARAMETERS with the
    /// key that it depends on and a non-zero `enable`. Null for anything else.
    ParameterSet* getConfigurationContext(int call, const char16_t* relationKey, int enable);

    /// Appends the functions that fit, each with its score as priority.
    void collectFunctions(const FunctionQuery& query, std::vector<ModuleFunction>& results);

private:
    FunctionCapability& addFunction(KEY kind, std::uint32_t bits);

    const char16_t* m_name;
};

} // namespace tamlin

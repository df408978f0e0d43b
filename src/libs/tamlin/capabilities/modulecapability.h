#pragma once

#include "tamlin/capabilities/functioncapability.h"
#include "tamlin/capabilities/imodulecapability.h"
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

/// The functions of one module, in the subsets of their kinds.
class ModuleCapability : public IModuleCapability, public ParameterSet
{
public:
    /// `name` lives as long as the program.
    explicit ModuleCapability(const char16_t* name);

    FunctionCapability& addDecomposeFunction(FourCC input) override;
    FunctionCapability& addDecodeFunction() override;
    FunctionCapability& addFilterFunction() override;
    FunctionCapability& addEncodeFunction() override;
    FunctionCapability& addComposeFunction(FourCC output) override;
    FunctionCapability& addPlaybackFunction() override;
    std::uint32_t getTypeBits() override;
    void setTypeBits(std::uint32_t bits) override;
    void clearTypeBits(std::uint32_t bits) override;
    ParameterSet* getConfigurationContext(int call, const char16_t* relationKey,
                                          int enable) override;
    ParameterSet& createSubset(KeyView name) override { return ParameterSet::createSubset(name); }
    ParameterSet* getSubset(KeyView name, bool follow = true) override
    {
        return ParameterSet::getSubset(name, follow);
    }
    void setHandle(KeyView key, void* handle) override { ParameterSet::setHandle(key, handle); }
    void addPairingModule(const char16_t* name) override;
    const char16_t* getName() const override { return m_name; }

    /// Appends the functions that fit, each with its score as priority.
    void collectFunctions(const FunctionQuery& query, std::vector<ModuleFunction>& results);

private:
    FunctionCapability& addFunction(KEY kind, std::uint32_t bits);

    const char16_t* m_name;
};

} // namespace tamlin

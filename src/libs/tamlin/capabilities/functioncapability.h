#pragma once

#include "tamlin/capabilities/connectioncapability.h"
#include "tamlin/capabilities/ifunctioncapability.h"
#include "tamlin/capabilities/typebits.h"

namespace tamlin {

/// One function of a module: the formats it takes and gives, its priority and its type bits.
class FunctionCapability : public ConnectionCapability, public IFunctionCapability
{
public:
    /// A new function that is the next list item of `parent`.
    static FunctionCapability& createIn(ParameterSet& parent);

    IFormatCapability* addInput(FourCC code) override;
    IFormatCapability* addOutput(FourCC code) override;
    bool reject(FourCC code) override;
    void setTypeBits(std::uint32_t bits) override;
    std::uint32_t getTypeBits() override;
    void setPriority(int priority) override { ConnectionCapability::setPriority(priority); }
    int getPriority() override { return getInteger(KEY::priority); }
    KeyPath getPath() const override { return ConnectionCapability::getPath(); }
    IFormatCapability* findInput(FourCC code, KeyPath* key = nullptr) override;
    IFormatCapability* findOutput(FourCC code, KeyPath* key = nullptr) override;
    KEY getFunctionKind() const override;

    bool isRejected(FourCC code);

private:
    enum class Side { Input, Output };

    FunctionCapability() = default;
    IFormatCapability* add(Side side, FourCC code);
    IFormatCapability* find(Side side, FourCC code, KeyPath* key);
};

} // namespace tamlin

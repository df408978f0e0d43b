#pragma once

#include "tamlin/capabilities/connectioncapability.h"
#include "tamlin/capabilities/typebits.h"

namespace tamlin {

/// One thing that a module can do, with its formats named by their registered codes.
class FunctionCapability : public ConnectionCapability
{
public:
    /// A new function that is the next list item of `parent`.
    static FunctionCapability& createIn(ParameterSet& parent);

    /// Null for a code that is not registered.
    IFormatCapability* addInput(FourCC code);
    IFormatCapability* addOutput(FourCC code);
    /// The function is no candidate for that code, whatever its wildcards say.
    bool reject(FourCC code);
    bool isRejected(FourCC code);

    /// The format with that code, or else the wildcard of its kind. For a wildcard that is not
    /// listed, the first format of its kind.
    IFormatCapability* findInput(FourCC code);
    IFormatCapability* findOutput(FourCC code);

    /// Adds to the bits.
    void setTypeBits(std::uint32_t bits);
    std::uint32_t getTypeBits();
    int getPriority() override { return getInteger(KEY::priority); }
    /// Such as KEY::filterFunction.
    KEY getFunctionKind() const;

private:
    enum class Side { Input, Output };

    FunctionCapability() = default;
    IFormatCapability* add(Side side, FourCC code);
    IFormatCapability* find(Side side, FourCC code);
};

} // namespace tamlin

#pragma once

#include "tamlin/capabilities/iformatcapability.h"

namespace tamlin {

/// One thing that a module can do, with its formats named by their registered codes. Its formats
/// are those of its connection capability.
class IFunctionCapability
{
public:
    /// Null for a code that is not registered.
    virtual IFormatCapability* addInput(FourCC code) = 0;
    virtual IFormatCapability* addOutput(FourCC code) = 0;
    /// The function is no candidate for that code, whatever its wildcards say. False for a code
    /// that is not registered.
    virtual bool reject(FourCC code) = 0;
    /// Adds to the bits.
    virtual void setTypeBits(std::uint32_t bits) = 0;
    virtual std::uint32_t getTypeBits() = 0;
    virtual void setPriority(int priority) = 0;
    /// The function's own priority.
    virtual int getPriority() = 0;
    virtual KeyPath getPath() const = 0;
    /// The format with that code, or else the wildcard of its kind. For a wildcard that is not
    /// listed, the first format of its kind. `key`, when given, receives the key of the one found.
    virtual IFormatCapability* findInput(FourCC code, KeyPath* key = nullptr) = 0;
    virtual IFormatCapability* findOutput(FourCC code, KeyPath* key = nullptr) = 0;
    /// Such as KEY::filterFunction.
    virtual KEY getFunctionKind() const = 0;

protected:
    ~IFunctionCapability() = default;
};

} // namespace tamlin

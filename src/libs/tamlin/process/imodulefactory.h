#pragma once

#include "tamlin/base/fourcc.h"
#include "tamlin/parameters/keypath.h"

namespace tamlin {

class ParameterSet;

/// What a module library asks of the registry that all control units share: it registers the
/// formats that its modules handle, and finds the callback types that they post.
class IModuleFactory
{
public:
    enum class FormatClass { Unregistered, DataType, Video, Audio };

    struct RegisteredFormat
    {
        FormatClass formatClass = FormatClass::Unregistered;
        KeyPath key;
    };

    struct CallbackType
    {
        int value = 0;
        /// Where a client sets its handler.
        KeyPath interfaceKey;
        /// The entry in "global.callbackTypes".
        KeyPath typeKey;
    };

    /// True when the code was registered already, and then its first name stays.
    virtual bool registerDatatype(FourCC code, const char16_t* name) = 0;
    virtual bool registerAudioFormat(FourCC code, const char16_t* name) = 0;
    virtual bool registerVideoFormat(FourCC code, const char16_t* name) = 0;
    virtual RegisteredFormat lookupFourCC(FourCC code) = 0;
    /// The same description gives the same type again.
    virtual CallbackType registerCallbackType(const char16_t* description) = 0;
    /// The subset "global".
    virtual ParameterSet& get() = 0;

protected:
    ~IModuleFactory() = default;
};

} // namespace tamlin

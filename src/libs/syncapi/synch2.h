#pragma once

// The synchronizer as the sync control server's worker threads drive it: `ISynchU` with the
// phone-side application and the progress sink handed in.

#include "syncapi/progress3.h"
#include "syncapi/synchapp2.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>

inline constexpr const char16_t* kSynch2ProgId = u"%COMPANY%.%PRODUCT%.Synch.ISynch2";
inline constexpr const char16_t* kSynch2ClassId = u"{B13A7679-%VARIANT%-41e8-B2C1-0DB094D2001E}";

/// Each member gives 1 when the synchronizer behind it is missing and 0x80004005 when the call
/// failed unexpectedly.
class ISynch2 : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{19E4BC40-75B9-411B-8FA1-3A9AEFB78615}");

    /// Keeps a reference to the phone-side application (when given), then opens the file.
    virtual std::int32_t Init2(const QString& path, std::int32_t parentWindow,
                               ISynchApp2* phoneApplication) = 0;
    virtual std::int32_t Term2() = 0;
    /// Keeps a reference to the sink (when given), then runs the synchronisation.
    virtual std::int32_t Synchronise2(std::int16_t mode, IProgress3* sink) = 0;

protected:
    ~ISynch2() = default;
};

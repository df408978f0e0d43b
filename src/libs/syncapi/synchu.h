#pragma once

// The synchronizer as its first clients see it: open a profile's settings file, hand out and
// commit its settings streams, and run a synchronisation.

#include "platform/component.h"

#include <QString>

#include <cstdint>

inline constexpr const char16_t* kSynchUProgId = u"%COMPANY%.%PRODUCT%.Synch.ISynchU";
inline constexpr const char16_t* kSynchUClassId = u"{7EFFAA0D-%VARIANT%-4e90-AA86-1450874294CD}";

/// Selectors of `ISynchU::ReadSetup`.
enum class SetupStream : std::int16_t {
    Application0 = 0,
    Application1 = 1,
    Main = -1,
    Mapping = -2,
    FirstExternalEngine = -10,
};

class ISynchU : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{F2BE87B0-8854-492B-8350-BC4B4D298755}");

    /// Opens the settings file. 0x8007007B for an empty path, else the storage's result.
    virtual std::int32_t Init(const QString& path, std::int32_t parentWindow) = 0;
    /// 1 when a progress sink was in use, else the result of releasing the file.
    virtual std::int32_t Term() = 0;
    /// One of the settings streams, at its start, or null. The synchronizer keeps the reference
    /// it returns; the stream stays valid until `Term`.
    virtual platform::IComponent* ReadSetup(std::int16_t which) = 0;
    /// Commits the settings file: 0, or the commit's failure.
    virtual std::int32_t WriteSetup() = 0;
    virtual std::int32_t Synchronise(std::int16_t mode) = 0;

protected:
    ~ISynchU() = default;
};

#pragma once

// A PC-side sync engine, created by the ProgID "%COMPANY%.%PRODUCT%.<key>.ISynchAppU" with its
// engine key. Every member gets the run's progress sink first, or null.

#include "syncapi/logtypes.h"
#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>

/// The engine key goes in place of "%s" after the company and product are expanded.
inline constexpr const char16_t* kSynchAppUProgId = u"%COMPANY%.%PRODUCT%.%s.ISynchAppU";

/// What every member of a PC engine answers: done, or nothing done because the request is not
/// served (a data type, mode or entry the engine does not handle). Any other value is the
/// failing HRESULT of the step that failed; an exception that escapes becomes
/// `kSynchAppException`.
inline constexpr std::int32_t kSynchAppDone = 0;
inline constexpr std::int32_t kSynchAppNotServed = 1;
inline constexpr std::int32_t kSynchAppException = std::int32_t(0x80020009u);

/// The `entryState` of `WriteSource`: what to do with the one entry of the stream.
enum SynchAppAction : std::int16_t {
    kSynchAppAdd = 1,
    kSynchAppReplace = 2,
    kSynchAppDelete = 3,
};

/// Bits of the logging level ("LoggingLevel") that select the engines' optional log entries.
inline constexpr std::uint16_t kLogForwardedFailures = 0x1000;
inline constexpr std::uint16_t kLogFunctionTimings = 0x2000;
inline constexpr std::uint16_t kLogSettingsSnapshots = 0x8000;

class ISynchAppU : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{5B40190A-0C6C-47F9-8314-F0071E7ACD6C}");

    /// 0 when ready. The engine may rewrite both setup streams; the synchronizer reloads them.
    virtual std::int32_t Init(IProgress3* sink, platform::IComponent* mainSetup,
                              platform::IComponent* applicationSetup) = 0;
    virtual std::int32_t Term(IProgress3* sink) = 0;
    virtual std::int32_t Open(IProgress3* sink) = 0;
    /// Negative: failure.
    virtual std::int32_t Close(IProgress3* sink) = 0;
    /// 0 normal; 1 ask the user for a full re-synchronisation; -2 slow synchronisation;
    /// -3 re-read the source; other negative values are failures.
    virtual std::int32_t CheckSource(IProgress3* sink) = 0;
    virtual std::int32_t ReadSource(IProgress3* sink, platform::IComponent* stream,
                                    std::int16_t dataType, std::int16_t entryState,
                                    const QString& text) = 0;
    virtual std::int32_t WriteSource(IProgress3* sink, platform::IComponent* stream,
                                     std::int16_t dataType, std::int16_t entryState,
                                     const QString& text) = 0;

protected:
    ~ISynchAppU() = default;
};

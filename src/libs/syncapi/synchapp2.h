#pragma once

// The phone side of a synchronisation: one object for all data types, handed to the synchronizer
// by the sync control server. Every member gets the run's progress sink first, or null.

#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>

inline constexpr const char16_t* kSynchApp2ProgId = u"%COMPANY%.%PRODUCT%.SyncML.ISynchApp2";
inline constexpr const char16_t* kSynchApp2ClassId = u"{22FF7AF0-%VARIANT%-4c38-8140-0F5F89BB6C74}";

/// What `WriteSource2` answers for a change that the phone keeps out on purpose, since it holds
/// the item otherwise (a series whose occurrence the PC changed): the phone's record stays as it
/// is, the change stays on the side that made it, and the application has named it in the log.
inline constexpr std::int32_t kSynchApp2ChangeKept = 2;

class ISynchApp2 : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{66CB84AD-9AED-4E6A-937C-5C27F36E70FE}");

    /// 0 when ready. The application may rewrite both setup streams.
    virtual std::int32_t Init2(IProgress3* sink, platform::IComponent* mainSetup,
                               platform::IComponent* applicationSetup) = 0;
    virtual std::int32_t Term2(IProgress3* sink) = 0;
    virtual std::int32_t Open2(IProgress3* sink) = 0;
    virtual std::int32_t Close2(IProgress3* sink) = 0;
    /// 0 normal; -4 leave the type out of this run; -2 slow synchronisation; -3 re-read the
    /// source; 1 ask the user; other negative values are failures.
    virtual std::int32_t CheckSource2(IProgress3* sink, std::int16_t dataType) = 0;
    virtual std::int32_t ReadSource2(IProgress3* sink, platform::IComponent* stream,
                                     std::int16_t dataType, std::int16_t entryState,
                                     const QString& text) = 0;
    virtual std::int32_t WriteSource2(IProgress3* sink, platform::IComponent* stream,
                                      std::int16_t dataType, std::int16_t entryState,
                                      const QString& text) = 0;
    virtual std::int32_t UpdateSource2(IProgress3* sink, platform::IComponent* stream,
                                       std::int16_t dataType, std::int16_t entryState,
                                       const QString& text) = 0;

protected:
    ~ISynchApp2() = default;
};

/// Asked of the phone side beside `ISynchApp2`, once `CheckSource2` has answered a slow
/// synchronisation: whether the phone began the data type afresh itself.
class IPhoneSlowRun : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{3B0E6F52-8D1A-4C47-9E25-6A41D7C0B913}");

    /// True when the phone asked for the slow synchronisation or came without the anchor of the
    /// last one: it may have lost its records, and an id that it gives may name another item
    /// than at the last run. False when only the PC's anchor did not match the phone's, as after
    /// a run that stopped once the phone had kept its new anchor: each id names the item that it
    /// named at the last run, whatever that holds now.
    virtual bool StartedAfresh(std::int16_t dataType) = 0;

protected:
    ~IPhoneSlowRun() = default;
};

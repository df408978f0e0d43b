#pragma once

// The progress sink of a sync run. The synchronizer, the sync control server, the engines and the
// file-and-folder control report to it; the sync application implements it. Callers reach it
// through syncmodel's progress client, which throttles the cancel query and splits long log calls.

#include "platform/component.h"

#include <QString>

#include <cstdint>

/// Member numbers of the sink, as the automation layer dispatches them.
enum class ProgressMember : std::int32_t {
    Init = 1,
    Term = 2,
    Clear = 3,
    SetSynchText = 4,
    SetAppText = 5,
    SetRange = 6,
    SetValue = 7,
    Aborted = 8,
    Report = 9,
    Log = 10,
    GetParentWnd = 11,
    SetMaxStages = 12,
    SetStage = 13,
    LogEx = 14,
    Abort = 15,
    ShowComplete = 16,
    Term2 = 17,
    SetStageState = 18,
    Query = 19,
    SetStageText = 20,
    SetStageRange = 21,
    SetStageValue = 22,
    SetStageComplete = 23,
    SetFriendlyName = 24,
    GetFriendlyName = 25,
};

/// The sink's ProgID and class id templates, expanded by the environment control.
inline constexpr const char16_t* kProgress3ProgId = u"%COMPANY%.%PRODUCT%.Progress.IProgress3";
inline constexpr const char16_t* kProgress3ClassId = u"{0D9FFC40-%VARIANT%-4107-B416-6F2C9B8AD9A8}";

/// A null text and an empty one are the same to the sink. A failing sink throws; callers other
/// than the progress client let that reach their own caller.
class IProgress3 : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{F5ED0CC4-2D28-49D1-972B-936C05FDDBDA}");

    virtual std::int32_t Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                              const QString& title) = 0;
    virtual std::int32_t Term() = 0;
    virtual void Clear(const QString& text) = 0;
    virtual void SetSynchText(const QString& text) = 0;
    virtual void SetAppText(const QString& text) = 0;
    virtual void SetRange(std::int16_t low, std::int16_t high) = 0;
    virtual void SetValue(std::int16_t value) = 0;
    virtual bool Aborted() = 0;
    virtual std::int16_t Report(const QString& text, const QString& heading, std::int16_t style,
                                bool beep) = 0;
    virtual std::int32_t Log(const QString& text, const QString& title, std::int16_t level) = 0;
    /// The window that questions are shown over; 0 for none.
    virtual std::int32_t GetParentWnd() = 0;
    virtual std::int32_t SetMaxStages(std::int16_t count) = 0;
    virtual std::int32_t SetStage(std::int16_t stage) = 0;
    virtual std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                               std::int32_t number3, const QString& title, const QString& text1,
                               const QString& text2) = 0;
    virtual std::int32_t Abort() = 0;
    virtual std::int32_t ShowComplete() = 0;
    virtual std::int32_t Term2() = 0;
    virtual std::int32_t SetStageState(std::int16_t stage, std::int16_t state) = 0;
    virtual std::int32_t Query(const QString& line1, const QString& line2, const QString& caption,
                               const QString& option1, const QString& option2,
                               const QString& option3, const QString& option4,
                               const QString& option5, std::int16_t style, bool flag) = 0;
    virtual std::int32_t SetStageText(std::int16_t stage, const QString& text) = 0;
    virtual std::int32_t SetStageRange(std::int16_t stage, std::int16_t minimum,
                                       std::int16_t maximum) = 0;
    virtual std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) = 0;
    virtual std::int32_t SetStageComplete(std::int16_t stage) = 0;
    virtual std::int32_t SetFriendlyName(std::int16_t side, std::int16_t types,
                                         const QString& name) = 0;
    virtual QString GetFriendlyName(std::int16_t side, std::int16_t type) = 0;

protected:
    ~IProgress3() = default;
};

#pragma once

#include "syncapi/progress3.h"

#include "platform/automation/automationcodes.h"
#include "platform/automation/variant.h"
#include "platform/component.h"
#include "platform/export.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace syncmodel {

/// Calls the sink's member of the number with the arguments, the result into `result`: 0, or
/// DISP_E_MEMBERNOTFOUND for a number the sink lacks and DISP_E_BADPARAMCOUNT for a wrong count
/// of arguments (nothing called).
KAVREL_EXPORT platform::HResult CallProgressMember(IProgress3& sink, std::int32_t member,
                                                   const QList<platform::Variant>& arguments,
                                                   platform::Variant& result);

/// A progress sink that hands every call on, as its member number and arguments, to `Relay`.
/// A subclass says in `Relay` where the calls go, and overrides only the calls it watches or
/// answers itself. Without a `Relay` of its own a call goes nowhere and answers 0, false or an
/// empty text.
class KAVREL_EXPORT CProgressRelay : public platform::Component<IProgress3>
{
public:
    std::int32_t Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                      const QString& title) override;
    std::int32_t Term() override;
    void Clear(const QString& text) override;
    void SetSynchText(const QString& text) override;
    void SetAppText(const QString& text) override;
    void SetRange(std::int16_t low, std::int16_t high) override;
    void SetValue(std::int16_t value) override;
    bool Aborted() override;
    std::int16_t Report(const QString& text, const QString& heading, std::int16_t style,
                        bool beep) override;
    std::int32_t Log(const QString& text, const QString& title, std::int16_t level) override;
    std::int32_t GetParentWnd() override;
    std::int32_t SetMaxStages(std::int16_t count) override;
    std::int32_t SetStage(std::int16_t stage) override;
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;
    std::int32_t Abort() override;
    std::int32_t ShowComplete() override;
    std::int32_t Term2() override;
    std::int32_t SetStageState(std::int16_t stage, std::int16_t state) override;
    std::int32_t Query(const QString& line1, const QString& line2, const QString& caption,
                       const QString& option1, const QString& option2, const QString& option3,
                       const QString& option4, const QString& option5, std::int16_t style,
                       bool flag) override;
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override;
    std::int32_t SetStageRange(std::int16_t stage, std::int16_t minimum,
                               std::int16_t maximum) override;
    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) override;
    std::int32_t SetStageComplete(std::int16_t stage) override;
    std::int32_t SetFriendlyName(std::int16_t side, std::int16_t types,
                                 const QString& name) override;
    QString GetFriendlyName(std::int16_t side, std::int16_t type) override;

protected:
    ~CProgressRelay() override = default;

    /// Where a call goes: its answer, or nothing when it went nowhere.
    virtual platform::Variant Relay(ProgressMember member,
                                    const QList<platform::Variant>& arguments);
    /// The call made on the sink; nothing without a sink.
    static platform::Variant RelayTo(IProgress3* sink, ProgressMember member,
                                     const QList<platform::Variant>& arguments);
};

} // namespace syncmodel

#pragma once

// A progress sink that keeps what the synchronizer and the engines report, and answers their
// questions.

#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace support {

struct LogRecord
{
    std::int16_t type = 0;
    QString title;
    QString text;
    QString text2;
    std::int32_t numbers[3] = {};
};

class RecordingSink : public platform::Component<IProgress3>
{
public:
    /// Every call by member name, with its first argument where it has one.
    QStringList calls;
    std::vector<LogRecord> log;
    QStringList reports;
    /// The texts of SetStageText, in order.
    QStringList stageTexts;
    /// Every text of `SetSynchText`, in order.
    QStringList synchTexts;
    /// Answers of `Report`, one a question; 6 (yes) once they run out.
    std::deque<std::int16_t> answers;
    bool cancel = false;
    /// The application names that `GetFriendlyName` answers, by side and data type.
    std::map<std::pair<std::int16_t, std::int16_t>, QString> friendlyNames;
    /// Answers of `Query`: the choice in the low 16 bits, 1 in the high ones when answered.
    std::deque<std::int32_t> choices;
    /// `Query` throws, as a sink whose window went away mid-question does.
    bool queryThrows = false;
    /// Every range of `SetRange`, low and high, in order.
    std::vector<std::pair<std::int16_t, std::int16_t>> ranges;
    /// Ranges of `SetRange` whose end lies before their start, and values of `SetValue` outside
    /// the range set last: "range 0..-1", "value 7 of 0..5".
    QStringList outOfRange;

    /// Runs at each record of `LogEx`, once it is kept, on the thread that logged it.
    std::function<void(const LogRecord& record)> onLog;

    /// What `GetParentWnd` answers: the native id of the window that owns the run's boxes.
    std::int32_t parentWindow = 0;

    int count(const QString& member) const { return int(calls.count(member)); }
    int logged(std::int16_t type) const;

    std::int32_t Init(std::int16_t, const QString&, std::int16_t, const QString&) override;
    std::int32_t Term() override { return note(u"Term"_qs); }
    void Clear(const QString&) override { note(u"Clear"_qs); }
    void SetSynchText(const QString& text) override
    {
        synchTexts << text;
        note(u"SetSynchText"_qs);
    }
    void SetAppText(const QString&) override { note(u"SetAppText"_qs); }
    void SetRange(std::int16_t low, std::int16_t high) override;
    void SetValue(std::int16_t value) override;
    bool Aborted() override;
    std::int16_t Report(const QString& text, const QString& heading, std::int16_t style,
                        bool beep) override;
    std::int32_t Log(const QString&, const QString&, std::int16_t) override
    {
        return note(u"Log"_qs);
    }
    std::int32_t GetParentWnd() override { return parentWindow; }
    std::int32_t SetMaxStages(std::int16_t) override { return note(u"SetMaxStages"_qs); }
    std::int32_t SetStage(std::int16_t) override { return note(u"SetStage"_qs); }
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;
    std::int32_t Abort() override { return note(u"Abort"_qs); }
    std::int32_t ShowComplete() override { return note(u"ShowComplete"_qs); }
    std::int32_t Term2() override { return note(u"Term2"_qs); }
    std::int32_t SetStageState(std::int16_t stage, std::int16_t state) override;
    std::int32_t Query(const QString&, const QString&, const QString&, const QString&,
                       const QString&, const QString&, const QString&, const QString&, std::int16_t,
                       bool) override;
    std::int32_t SetStageText(std::int16_t, const QString& text) override
    {
        stageTexts << text;
        return note(u"SetStageText"_qs);
    }
    std::int32_t SetStageRange(std::int16_t, std::int16_t, std::int16_t) override
    {
        return note(u"SetStageRange"_qs);
    }
    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) override;
    std::int32_t SetStageComplete(std::int16_t stage) override;
    std::int32_t SetFriendlyName(std::int16_t, std::int16_t, const QString&) override
    {
        return note(u"SetFriendlyName"_qs);
    }
    QString GetFriendlyName(std::int16_t side, std::int16_t type) override
    {
        const auto found = friendlyNames.find({side, type});
        return found == friendlyNames.end() ? QString() : found->second;
    }

private:
    std::int16_t m_low = 0;
    std::int16_t m_high = 0;
    bool m_rangeSet = false;

    std::int32_t note(const QString& call)
    {
        calls << call;
        return 0;
    }
};

} // namespace support

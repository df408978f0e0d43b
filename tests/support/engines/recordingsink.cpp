/*
 * Notes the calls of a sync run and plays back answers that the test queued beforehand. `Report`
 * and `Query` each take the front of their own queue, so answers must be queued in the order of
 * the questions. `SetRange` leaves its bounds for `SetValue` to check against, and breaches are
 * collected as text instead of stopping the run.
 */
#include "support/engines/recordingsink.h"

#include <stdexcept>

namespace support {

int RecordingSink::logged(std::int16_t type) const
{
    int found = 0;
    for (const LogRecord& record : log)
        found += record.type == type;
    return found;
}

std::int32_t RecordingSink::Init(std::int16_t, const QString&, std::int16_t, const QString&)
{
    return note(u"Init"_qs);
}

void RecordingSink::SetRange(std::int16_t low, std::int16_t high)
{
    note(u"SetRange"_qs);
    ranges.emplace_back(low, high);
    m_low = low;
    m_high = high;
    m_rangeSet = true;
    // A reversed range still becomes the current one: after 0..-1 every value is listed as
    // outside, until the next range.
    if (high < low)
        outOfRange << u"range %1..%2"_qs.arg(low).arg(high);
}

void RecordingSink::SetValue(std::int16_t value)
{
    note(u"SetValue"_qs);
    // Both ends belong to the range, and values that come before the first range are not judged.
    if (m_rangeSet && (value < m_low || value > m_high))
        outOfRange << u"value %1 of %2..%3"_qs.arg(value).arg(m_low).arg(m_high);
}

bool RecordingSink::Aborted()
{
    note(u"Aborted"_qs);
    return cancel;
}

std::int16_t RecordingSink::Report(const QString& text, const QString&, std::int16_t, bool)
{
    note(u"Report"_qs);
    reports << text;
    if (answers.empty())
        return 6;
    const std::int16_t answer = answers.front();
    answers.pop_front();
    return answer;
}

std::int32_t RecordingSink::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                  std::int32_t number3, const QString& title, const QString& text1,
                                  const QString& text2)
{
    note(u"LogEx"_qs);
    // Kept before the callback runs, so that `onLog` already finds the record in `log`. The
    // reference it gets holds only until `log` grows again.
    log.push_back({type, title, text1, text2, {number1, number2, number3}});
    if (onLog)
        onLog(log.back());
    return 0;
}

std::int32_t RecordingSink::SetStageState(std::int16_t stage, std::int16_t state)
{
    return note(u"SetStageState(%1,%2)"_qs.arg(stage).arg(state));
}

std::int32_t RecordingSink::Query(const QString&, const QString&, const QString&, const QString&,
                                  const QString&, const QString&, const QString&, const QString&,
                                  std::int16_t, bool)
{
    note(u"Query"_qs);
    // Thrown after the call is noted but before a choice is taken, so the queue stays as it was.
    if (queryThrows)
        throw std::runtime_error("the question could not be shown");
    // The high 16 bits of 0 are clear, which reads as a question left unanswered.
    if (choices.empty())
        return 0;
    const std::int32_t choice = choices.front();
    choices.pop_front();
    return choice;
}

std::int32_t RecordingSink::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return note(u"SetStageValue(%1,%2)"_qs.arg(stage).arg(value));
}

std::int32_t RecordingSink::SetStageComplete(std::int16_t stage)
{
    return note(u"SetStageComplete(%1)"_qs.arg(stage));
}

} // namespace support

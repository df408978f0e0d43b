#include "synchronise.h"

#include "phonetransport.h"
#include "recorder.h"

#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "support/engines/recordingsink.h"
#include "support/process.h"
#include "support/wait.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/text/datewindow.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>

namespace roundtrip {
namespace {

using namespace quenlo2;

constexpr std::uint32_t WM_SYNCH_FINISHED = 0x40B;
/// The run flag of a run started from the main window.
constexpr std::int16_t kFromMainWindow = 0x800;
/// A run of many large items on a loaded machine.
constexpr std::chrono::minutes kRunPatience{10};

QString hex(std::int64_t value)
{
    return u"0x"_qs + QString::number(std::uint32_t(value), 16).toUpper().rightJustified(8, u'0');
}

QString describeSink(const support::RecordingSink& sink)
{
    QString text;
    for (const QString& report : sink.reports)
        text += u"report: "_qs + report + u'\n';
    for (const support::LogRecord& record : sink.log) {
        text += u"log %1 (%2, %3, %4): %5\n"_qs.arg(record.type)
                    .arg(record.numbers[0])
                    .arg(record.numbers[1])
                    .arg(record.numbers[2])
                    .arg(record.title);
        for (const QString& part : {record.text, record.text2}) {
            if (!part.isEmpty())
                text += part.trimmed() + u'\n';
        }
    }
    return text;
}

/// The run's log file as LogML text, as the log viewer reads it.
QString describeLogFile(const QString& settingsFile)
{
    const QString log = settingsFile + u".lml"_qs;
    if (!QFileInfo::exists(log))
        return u"no log file\n"_qs;
    const support::Finished read = support::run(u"kavrel-logml"_qs, {u"xml"_qs, log});
    return QString::fromUtf8(read.exitCode == 0 ? read.output : read.errors);
}

/// One edge of the calendar window as the partnership's summary gives it: a count of a unit.
struct WindowEdge
{
    int count = 0;
    int unit = 0; ///< 0: the window has no such edge.
};

WindowEdge edgeOf(const QString& summary, const QString& element)
{
    const QRegularExpression edge(
        u"<category name=\"Calendar\">.*<%1><value>(-?\\d+)</value><interval>(\\d+)</interval>"_qs
            .arg(element));
    const QRegularExpressionMatch found = edge.match(summary);
    return found.hasMatch() ? WindowEdge{found.captured(1).toInt(), found.captured(2).toInt()}
                            : WindowEdge{};
}

/// The first or the last day of the window, from today, as an ISO date; empty for an edge
/// without a unit.
QString dayAt(const WindowEdge& edge, bool start)
{
    if (edge.unit == 0)
        return {};
    const QDate today = QDate::currentDate();
    const syncmodel::CDateTime base(today.year(), today.month(), today.day());
    syncmodel::CDateTime limit = base;
    syncmodel::ComputeDateWindowLimit(limit, base, edge.count, edge.unit, start);
    // The end's limit is the first day after the window.
    const QDate day =
        QDate(limit.GetYear(), limit.GetMonth(), limit.GetDay()).addDays(start ? 0 : -1);
    return day.toString(Qt::ISODate);
}

/// The calendar window of the partnership, as its settings give it: an event or a to-do that
/// lies wholly outside it takes no part in a run. Empty when the partnership has no calendar.
QString describeCalendarWindow(CSynchSupport& support)
{
    const QString summary = support.BuildTaskSummary();
    if (!summary.contains(u"<category name=\"Calendar\">"_qs))
        return {};
    const QString first = dayAt(edgeOf(summary, u"range-start"_qs), true);
    const QString last = dayAt(edgeOf(summary, u"range-end"_qs), false);
    return u"calendar window: %1 to %2; an event or a to-do that lies wholly outside it is not "
           u"synchronised and stays where it was\n"_qs.arg(first.isEmpty() ? u"any day"_qs : first,
                                                           last.isEmpty() ? u"no end"_qs : last);
}

} // namespace

RunReport synchronise(PhoneLink& link, const QString& settingsFile, bool afresh,
                      support::RecordingSink* givenSink)
{
    MessageRecorder parent;
    CConfiguration configuration(settingsFile);
    const platform::ComponentPtr<CConfig> config = CConfig::Create();
    config->SetConfiguration(&configuration);
    CSynchSupport support;
    support.Create(parent.handle(), config.get(), link.m_transport.get());
    const platform::ComponentPtr<support::RecordingSink> sink(
        givenSink ? givenSink : new support::RecordingSink);
    if (afresh) {
        if (const HRESULT reset = support.ResetSynchronisation(); reset != 0) {
            config->SetConfiguration(nullptr);
            return {false, u"the partnership could not be reset: %1\n"_qs.arg(hex(reset))};
        }
    }

    const HRESULT started = support.RunSync(1, kFromMainWindow, sink.get());
    const bool finished = support::waitUntil(
        [&] { return !parent.messagesOf(WM_SYNCH_FINISHED).empty(); }, kRunPatience);
    const std::int64_t outcome =
        finished ? parent.messagesOf(WM_SYNCH_FINISHED).front().lParam : -1;

    RunReport report;
    report.succeeded = finished && started == 0 && support.GetResult() == 0 && outcome == 0;
    report.text = u"started: %1\nresult: %2\nfinished: %3\n"_qs.arg(
        hex(started), hex(support.GetResult()), finished ? hex(outcome) : u"never"_qs);
    report.calendarWindow = describeCalendarWindow(support);
    report.text +=
        report.calendarWindow + describeSink(*sink.get()) + describeLogFile(settingsFile);
    config->SetConfiguration(nullptr);
    return report;
}

} // namespace roundtrip

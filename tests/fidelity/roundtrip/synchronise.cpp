#include "synchronise.h"

#include "phonetransport.h"
#include "recorder.h"

#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "support/engines/recordingsink.h"
#include "support/process.h"
#include "support/wait.h"

#include <QFileInfo>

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

} // namespace

RunReport synchronise(PhoneLink& link, const QString& settingsFile)
{
    MessageRecorder parent;
    CConfiguration configuration(settingsFile);
    const platform::ComponentPtr<CConfig> config = CConfig::Create();
    config->SetConfiguration(&configuration);
    CSynchSupport support;
    support.Create(parent.handle(), config.get(), link.m_transport.get());
    const platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);

    const HRESULT started = support.RunSync(1, kFromMainWindow, sink.get());
    const bool finished = support::waitUntil(
        [&] { return !parent.messagesOf(WM_SYNCH_FINISHED).empty(); }, kRunPatience);
    const std::int64_t outcome =
        finished ? parent.messagesOf(WM_SYNCH_FINISHED).front().lParam : -1;

    RunReport report;
    report.succeeded = finished && started == 0 && support.GetResult() == 0 && outcome == 0;
    report.text = u"started: %1\nresult: %2\nfinished: %3\n"_qs.arg(
        hex(started), hex(support.GetResult()), finished ? hex(outcome) : u"never"_qs);
    report.text += describeSink(*sink.get()) + describeLogFile(settingsFile);
    config->SetConfiguration(nullptr);
    return report;
}

} // namespace roundtrip

// The Windows Contacts and Calendar engine reading, changing and adding 500 and 5,000 events and
// contacts (scenarios 0 to 5: events read, changed, added; contacts read, changed, added): the
// time should grow with the entries, not with their square.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/folders.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

enum Scenario {
    kReadEvents,
    kWriteEvents,
    kReadContacts,
    kWriteContacts,
    kAddEvents,
    kAddContacts
};

EngineUnderTest vistaPim(std::int16_t type)
{
    EngineUnderTest engine;
    engine.library = u"Vossa_VistaPIM"_qs;
    engine.engineKey = u"VISTAPIM"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU"_qs;
    engine.dataType = type;
    return engine;
}

/// Events in Berlin's zone: plain ones, and every fourth weekly with a cancelled date and a
/// moved one.
QByteArray calendarOf(int events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int n = 0; n < events; ++n) {
        const QByteArray day = QByteArray::number(1 + n % 28).rightJustified(2, '0');
        const QByteArray start = "DTSTART;TZID=Europe/Berlin:202403" + day + "T090000\r\n";
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(n) + "\r\n" + start
                + "DTEND;TZID=Europe/Berlin:202403" + day + "T100000\r\nSUMMARY:Event "
                + QByteArray::number(n) + "\r\n";
        if (n % 4 == 0)
            text += "RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:202404" + day
                    + "T090000\r\nSEQUENCE:1\r\n";
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n";
        if (n % 4 == 0)
            text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(n)
                    + "\r\nRECURRENCE-ID;TZID=Europe/Berlin:202405" + day + "T090000\r\n"
                    + "DTSTART;TZID=Europe/Berlin:202405" + day + "T110000\r\nSUMMARY:Moved\r\n"
                    + "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

QByteArray engineSettings(const QString& calendar)
{
    CVistaPIMSetup setup;
    setup.SetCalendarName(calendar);
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

class Engine
{
public:
    Engine(std::int16_t type, const QString& calendar)
        : m_type(type)
        , m_engine(createEngine(vistaPim(type)))
        , m_sink(new RecordingSink)
    {
        const auto main = mainSettingsStream(vistaPim(type), u"VISTAPIM"_qs);
        const auto own = streamOf(engineSettings(calendar));
        if (!m_engine || m_engine->Init(m_sink.get(), main.get(), own.get()) < 0
            || m_engine->Open(nullptr) < 0)
            std::abort();
    }
    ~Engine() { m_engine->Term(nullptr); }

    /// Every entry, each as one record of its own, ready to be written back changed.
    QList<QByteArray> read()
    {
        const auto stream = streamOf({});
        if (m_engine->ReadSource(nullptr, stream.get(), m_type, 0, {}) != 0)
            std::abort();
        stream->seek(0, SeekOrigin::Start);
        CvStream reader(stream.get());
        QList<QByteArray> records;
        for (int result = 0; result == 0;) {
            auto entry = reader.ReadEntry(0, &result);
            if (result != 0 || !entry)
                break;
            const auto one = createMemoryStream();
            CvStream writer(one.get());
            writer.WriteBegin(GetContainerKind(m_type));
            writer.WriteEntry(*entry, false);
            writer.WriteEnd(GetContainerKind(m_type));
            records << bytesOf(one.get());
        }
        return records;
    }

    void write(const QByteArray& record, std::int16_t action)
    {
        const auto stream = streamOf(record);
        if (m_engine->WriteSource(nullptr, stream.get(), m_type, action, {}) < 0)
            std::abort();
    }

    void close()
    {
        if (m_engine->Close(nullptr) < 0)
            std::abort();
    }

private:
    std::int16_t m_type;
    ComponentPtr<ISynchAppU> m_engine;
    ComponentPtr<RecordingSink> m_sink;
};

/// The records with one value changed, so that every replace changes its entry.
QList<QByteArray> changed(QList<QByteArray> records, std::int16_t type)
{
    for (QByteArray& record : records) {
        if (type == kContacts)
            record.replace("N:Family", "N:Changed");
        else
            record.replace("SUMMARY:", "SUMMARY:Changed ");
    }
    return records;
}

/// New entries as the phone sends them.
QList<QByteArray> newRecords(std::int16_t type, int count)
{
    QList<QByteArray> records;
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        if (type == kContacts)
            records << "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Family" + number
                           + ";Given;;;\r\nTEL;CELL:555" + number
                           + "\r\nEND:VCARD\r\nEND:VCARD\r\n";
        else
            records
                << "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20240301T090000\r\n"
                   "DTEND:20240301T100000\r\nSUMMARY:Event "
                       + number + "\r\nAALARM:20240301T084500\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    return records;
}

void prepare(Scenario scenario, int count, const QString& calendar)
{
    const QString folder = knownFolder(Folder::Contacts);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (scenario == kAddEvents || scenario == kAddContacts) {
        support::writeFile(calendar, {});
    } else if (scenario == kReadEvents || scenario == kWriteEvents) {
        support::writeFile(calendar, calendarOf(count));
    } else if (run(u"vcontacts"_qs, {u"seed"_qs, folder, QString::number(count)}).exitCode != 0) {
        std::abort();
    }
}

void engine(benchmark::State& state)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    const bool contacts =
        scenario == kReadContacts || scenario == kWriteContacts || scenario == kAddContacts;
    const bool writing = scenario == kWriteEvents || scenario == kWriteContacts;
    const bool adding = scenario == kAddEvents || scenario == kAddContacts;
    const std::int16_t type = contacts ? kContacts : kAppointments;
    const QString calendar = support::scratchPath(u"bench.ics"_qs);
    for (auto _ : state) {
        prepare(scenario, count, calendar);
        QElapsedTimer timer;
        timer.start();
        Engine engine(type, calendar);
        const QList<QByteArray> records = adding ? newRecords(type, count) : engine.read();
        if (writing) {
            for (const QByteArray& record : changed(records, type))
                engine.write(record, kSynchAppReplace);
        }
        if (adding) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppAdd);
        }
        engine.close();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["entries"] = double(records.size());
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "entries"});
    for (int scenario :
         {kReadEvents, kWriteEvents, kAddEvents, kReadContacts, kWriteContacts, kAddContacts}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);

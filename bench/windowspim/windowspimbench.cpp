// The Windows Contacts and Calendar engine reading, changing, adding and deleting 500 and 5,000
// events and contacts (scenarios 0 to 7: events read, changed, contacts read, changed, events
// added, contacts added, events deleted, contacts deleted): the time should grow with the
// entries, not with their square.

#include "engines/openengine.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/folders.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace benchsupport;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

// The numbers matter: sizes() passes them as the first benchmark argument and engine() casts them
// back, so a value inserted in the middle renumbers the scenarios after it.
enum Scenario {
    kReadEvents,
    kWriteEvents,
    kReadContacts,
    kWriteContacts,
    kAddEvents,
    kAddContacts,
    kDeleteEvents,
    kDeleteContacts
};

// Contacts and events are described alike except for the data type, which engine() derives from
// the scenario.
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
        // The day stays between 01 and 28, so it exists in March, April and May alike: n = 30
        // gives 1 + 2, written "03".
        const QByteArray day = QByteArray::number(1 + n % 28).rightJustified(2, '0');
        const QByteArray start = "DTSTART;TZID=Europe/Berlin:202403" + day + "T090000\r\n";
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(n) + "\r\n" + start
                + "DTEND;TZID=Europe/Berlin:202403" + day + "T100000\r\nSUMMARY:Event "
                + QByteArray::number(n) + "\r\n";
        if (n % 4 == 0)
            text += "RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:202404" + day
                    + "T090000\r\nSEQUENCE:1\r\n";
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n";
        // The moved date is a VEVENT of its own under the UID of its series, so 500 events come
        // out as 625 VEVENT blocks.
        if (n % 4 == 0)
            text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(n)
                    + "\r\nRECURRENCE-ID;TZID=Europe/Berlin:202405" + day + "T090000\r\n"
                    + "DTSTART;TZID=Europe/Berlin:202405" + day + "T110000\r\nSUMMARY:Moved\r\n"
                    + "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Only the calendar's path is set; everything else keeps the defaults of the setup class.
QByteArray engineSettings(const QString& calendar)
{
    CVistaPIMSetup setup;
    setup.SetCalendarName(calendar);
    return setupBytes(setup);
}

/// New entries as the phone sends them.
QList<QByteArray> newRecords(std::int16_t type, int count)
{
    // Records differ only in their number (name and telephone, or summary); all events share one
    // hour, with the alarm 15 minutes before the start.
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
    // Whatever the contacts folder holds is deleted, in the event scenarios too, so it must be one
    // that can be lost.
    const QString folder = knownFolder(Folder::Contacts);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Adding starts from an empty calendar file and an empty folder. The last branch is reached
    // only by the contact scenarios that need existing entries; if seeding fails the program
    // aborts, as times over a missing set of contacts would mean nothing.
    if (scenario == kAddEvents || scenario == kAddContacts) {
        support::writeFile(calendar, {});
    } else if (scenario == kReadEvents || scenario == kWriteEvents || scenario == kDeleteEvents) {
        support::writeFile(calendar, calendarOf(count));
    } else if (run(u"vcontacts"_qs, {u"seed"_qs, folder, QString::number(count)}).exitCode != 0) {
        std::abort();
    }
}

void engine(benchmark::State& state)
{
    // tzset() makes the C library take up the new TZ, so it has to follow qputenv() and come
    // before the engine opens.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    const bool contacts = scenario == kReadContacts || scenario == kWriteContacts
                          || scenario == kAddContacts || scenario == kDeleteContacts;
    const bool writing = scenario == kWriteEvents || scenario == kWriteContacts;
    const bool adding = scenario == kAddEvents || scenario == kAddContacts;
    const bool deleting = scenario == kDeleteEvents || scenario == kDeleteContacts;
    const std::int16_t type = contacts ? kContacts : kAppointments;
    const QString calendar = support::scratchPath(u"bench.ics"_qs);
    for (auto _ : state) {
        // The data is laid out anew for each iteration, since writing, adding and deleting change
        // it, and before the timer starts, so it is not counted.
        prepare(scenario, count, calendar);
        QElapsedTimer timer;
        timer.start();
        // Opening the engine is part of the measured time, as are reading or making the records.
        OpenEngine engine(vistaPim(type), mainSettingsStream(vistaPim(type), u"VISTAPIM"_qs).get(),
                          engineSettings(calendar));
        // When adding, nothing is read from the engine; the other scenarios work on what it
        // returns.
        const QList<QByteArray> records = adding ? newRecords(type, count) : engine.read();
        if (writing) {
            for (const QByteArray& record : changedRecords(records, type))
                engine.write(record, kSynchAppReplace);
        }
        if (adding) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppAdd);
        }
        if (deleting) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppDelete);
        }
        // Closing comes before the timer is read, so work the engine leaves until then is counted
        // too.
        engine.close();
        // Manual time is given in seconds: 2,500,000,000 ns become 2.5.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["entries"] = double(records.size());
        state.counters["warnings"] = double(engine.warnings());
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "entries"});
    // Arguments go in the order engine() reads them, scenario then count. From 500 to 5,000
    // entries, linear growth means about 10 times the time, quadratic growth about 100 times.
    for (int scenario : {kReadEvents, kWriteEvents, kAddEvents, kDeleteEvents, kReadContacts,
                         kWriteContacts, kAddContacts, kDeleteContacts}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    // Without UseManualTime() the value from SetIterationTime() would not be the one reported, and
    // preparation would count.
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);

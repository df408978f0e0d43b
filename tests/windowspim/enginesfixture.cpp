/*
 * Describes the two PIM engines for the conformance checks and drives one of them directly. The
 * two describing functions only fill in a description; the disk is touched later, when its
 * `prepareStore` or `breakStore` runs, and `prepareStore` also returns the settings bytes that fit
 * the store it has just made. `CalendarEngine` goes through `Init` and `Open` in its constructor
 * and `Term` in its destructor, and between them passes records through memory streams. Contacts
 * are checked from outside the engine, through a separate dump tool.
 */
#include "enginesfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace syncmodel;

namespace windowspimtest {

namespace {} // namespace

QString calendarPath()
{
    return support::scratchPath(u"Calendar/Home.ics"_qs);
}

QString contactsFolder()
{
    return platform::knownFolder(platform::Folder::Contacts);
}

QByteArray engineSettings(const EngineNames& names, const QString& path)
{
    std::unique_ptr<CPimCalendarSetup> setup;
    // Compares the pointers, not the text: `names` has to be `kVistaPim` or a copy of it to get
    // the Vista setup, and everything else gets the Windows 7 one.
    if (names.key == kVistaPim.key)
        setup = std::make_unique<CVistaPIMSetup>();
    else
        setup = std::make_unique<CWindows7PIMSetup>();
    setup->SetCalendarName(path);
    setup->SetModified();
    const auto stream = platform::createMemoryStream();
    setup->Save(stream.get());
    return support::bytesOf(stream.get());
}

support::EngineUnderTest calendarEngine(const EngineNames& names)
{
    support::EngineUnderTest engine;
    engine.library = QString::fromUtf16(names.library);
    engine.engineKey = QString::fromUtf16(names.key);
    engine.progIdTemplate = QString::fromUtf16(names.progIdTemplate);
    engine.dataType = kAppointments;
    // `names` is captured by value because the lambda outlives this call, and with it the
    // reference parameter.
    engine.prepareStore = [names] {
        support::writeFile(calendarPath(), kNewCalendar);
        return engineSettings(names, calendarPath());
    };
    engine.newRecord = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                       "DTSTART:20240301T090000\r\nDTEND:20240301T100000\r\n"
                       "SUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // `%1` stands for the UID, which is not known until the engine has stored the new record.
    // `changedText` below is a piece of this record that stays the same whatever the UID.
    engine.changedRecord = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:%1\r\n"
                           u"DTSTART:20240301T110000\r\nDTEND:20240301T120000\r\n"
                           u"SUMMARY:Moved meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
    engine.changedText = u"SUMMARY:Moved meeting"_qs;
    engine.breakStore = [] {
        const QByteArray whole = support::readFile(calendarPath());
        // A file that ends in "END:VCALENDAR\r\n" (15 bytes) keeps only "END:VCA" of that line, so
        // its container is never closed.
        support::writeFile(calendarPath(), whole.left(whole.size() - 8));
    };
    return engine;
}

support::EngineUnderTest contactsEngine(const EngineNames& names)
{
    support::EngineUnderTest engine;
    engine.library = QString::fromUtf16(names.library);
    engine.engineKey = QString::fromUtf16(names.key);
    engine.progIdTemplate = QString::fromUtf16(names.progIdTemplate);
    engine.dataType = kContacts;
    engine.prepareStore = [names] {
        // Contacts left by an earlier test would otherwise be read as part of the new store.
        QDir(contactsFolder()).removeRecursively();
        QDir().mkpath(contactsFolder());
        // The path is empty because this store is the Contacts folder, not a calendar file.
        return engineSettings(names, {});
    };
    // Contacts travel inside a VCARD container, as the synchronizer writes them.
    engine.newRecord = "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Doe;Jane;;;\r\n"
                       "TEL;CELL:+4930123\r\nEMAIL:jane@example.org\r\nEND:VCARD\r\nEND:VCARD\r\n";
    engine.changedRecord = u"BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:%1\r\n"
                           u"N:Doe;Janet;;;\r\nEND:VCARD\r\nEND:VCARD\r\n"_qs;
    engine.changedText = u"N:Doe;Janet"_qs;
    engine.breakStore = [] {
        // An XML start tag that breaks off before its attribute's value. Contacts already in the
        // folder stay as they are.
        support::writeFile(contactsFolder() + u"/Broken.contact"_qs, "<c:contact xmlns:c=");
    };
    return engine;
}

CalendarEngine::CalendarEngine(const QString& path)
    : m_engine(createEngine(calendarEngine(kVistaPim)))
    , m_sink(new support::RecordingSink)
{
    CSynchSetup setup;
    setup.Reset();
    // Relies on the data type codes from `kAppointments` to `kToDos` being consecutive.
    for (int type = kAppointments; type <= kToDos; ++type) {
        setup.SetDataTypeEnabled(type, 1);
        setup.SetApplicationKey(0, type, u"VISTAPIM"_qs);
    }
    setup.SetModified();
    const auto main = platform::createMemoryStream();
    setup.Save(main.get());
    const auto own = support::streamOf(engineSettings(kVistaPim, path));
    // The first stream tells which types are enabled and which engine serves them, the second
    // names the calendar file. A failed expectation here marks the test as failed but does not
    // stop the constructor.
    EXPECT_EQ(m_engine->Init(m_sink.get(), main.get(), own.get()), 0);
    EXPECT_GE(m_engine->Open(nullptr), 0);
}

CalendarEngine::~CalendarEngine()
{
    // Does not call `Close`; a test that needs it calls `close()` itself.
    m_engine->Term(nullptr);
}

QList<QByteArray> CalendarEngine::read(std::int16_t type, std::int32_t* result)
{
    const auto stream = support::streamOf({});
    const std::int32_t answer = m_engine->ReadSource(nullptr, stream.get(), type, 0, {});
    // A caller that passes `result` takes over the check, so a read that is meant to fail does not
    // fail the test here.
    if (result)
        *result = answer;
    else
        EXPECT_EQ(answer, 0);
    // The engine's writing leaves the position behind the records; without the seek the reader
    // would start there.
    stream->seek(0, platform::SeekOrigin::Start);
    CvStream reader(stream.get());
    QList<QByteArray> records;
    for (;;) {
        int result = 0;
        const auto entry = reader.ReadEntry(0, &result);
        // An entry that cannot be read ends the list just as the end of the stream does, so the
        // records before it are still returned.
        if (result != 0 || !entry)
            break;
        const auto one = platform::createMemoryStream();
        CvStream writer(one.get());
        writer.WriteBegin(kVCalendarContainer);
        writer.WriteEntry(*entry, false);
        writer.WriteEnd(kVCalendarContainer);
        records << support::bytesOf(one.get());
    }
    return records;
}

std::int32_t CalendarEngine::write(std::int16_t type, std::int16_t action, const QByteArray& record,
                                   QByteArray* reply)
{
    // One stream serves both ways: it brings the record in, and `reply` is taken from it after the
    // call.
    const auto stream = support::streamOf(record);
    const std::int32_t result = m_engine->WriteSource(nullptr, stream.get(), type, action, {});
    if (reply)
        *reply = support::bytesOf(stream.get());
    return result;
}

void CalendarEngine::add(std::int16_t type, const QByteArray& record)
{
    EXPECT_EQ(write(type, kSynchAppAdd, record), 0);
}

std::int32_t CalendarEngine::close()
{
    return m_engine->Close(nullptr);
}

QStringList storedFields()
{
    const support::Finished dump = support::run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    const QJsonArray contacts = QJsonDocument::fromJson(dump.output).array();
    EXPECT_EQ(contacts.size(), 1) << dump.output.constData();
    // With no contact at all, `first()` gives an undefined value, so the result is an empty list
    // beside the failed expectation.
    const QJsonObject contact = contacts.first().toObject();
    const QJsonObject labels = contact.value(u"labels"_qs).toObject();
    const QJsonObject values = contact.value(u"values"_qs).toObject();
    QStringList fields;
    for (auto value = values.begin(); value != values.end(); ++value) {
        QStringList names;
        // Labels are looked up by the first two parts of a value's key: for a key of the form
        // "a/b/c" that is "a/b", so values of the same element share its labels.
        for (const QJsonValue& label : labels.value(value.key().section(u'/', 0, 1)).toArray())
            names << label.toString();
        // Sorted so that the text does not depend on the order in which the tool lists the labels.
        // Without labels the join is empty and the line begins with ": ".
        names.sort();
        fields << names.join(u',') + u": "_qs + value->toString();
    }
    return fields;
}

} // namespace windowspimtest

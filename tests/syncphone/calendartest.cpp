// Calendar entries and to-dos both ways between the phone's one calendar and the PC side's four
// data types: their types, whole days, priorities and anniversaries, their times in the phone's
// zone or the PC's, and the zone lines of the documents that the phone receives.

#include "synccontrol/task/fakeconnection.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/phoneapp/calendarnormaliser.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"
#include "support/pczone.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace duzezudaruzi;
using synccontroltest::FakeConnection;
using syncmodel::CEntry;
using syncmodel::CvProperty;

namespace {

// Data type numbers of the PC side, handed to both normalisers, WriteSource2 and ReadSource2. The
// first three are all events (VEVENT) and share the calendar store; the fourth alone is a to-do
// (VTODO) with a store of its own, which is why the helpers below compare against kToDos and treat
// everything else alike.
constexpr std::int16_t kAppointments = 0;
constexpr std::int16_t kEvents = 1;
constexpr std::int16_t kAnniversaries = 2;
constexpr std::int16_t kToDos = 3;
// Store types, used both as the data type of a sync session and as that of a declared CDataStore.
// The two must agree for a declaration to belong to the session that sends the record.
constexpr std::uint16_t kVCalendarStore = 0x1;
constexpr std::uint16_t kVTodoStore = 0x10;
// What WriteSource2 returns in these tests for a record that it has dealt with. It does not mean
// that the record was sent: a record that cannot be converted gives the same result while the
// outgoing array stays empty, so tests look at the array or the log as well.
constexpr std::int32_t kTaken = 3;

// Bits for the fake connection's clientOptions, which tell the application what kind of phone it
// talks to. They are combined with |, and a value set by a test holds for every later conversion
// in that test until it is set again.
constexpr std::uint32_t kTypesInCategories = 0x10;
constexpr std::uint32_t kCategoryIcons = 0x20;
constexpr std::uint32_t kPhoneKeepsTimes = 0x1000;
constexpr std::uint32_t kToDosWithoutRepeats = 0x400000;
constexpr std::uint32_t kPrioritiesOfThree = 0x800000;
constexpr std::uint32_t kPrioritiesOfFive = 0x2000000;

using Line = std::pair<QString, QString>;
using Lines = std::initializer_list<Line>;

/// The lines of an appointment at 15:30 on 1 June 2008 that tell of its kind on the phone.
const Line kStart{u"DTSTART"_qs, u"20080601T153000"_qs};
// The same moment as kStart, which makes an entry of no length. Together with kStart it is the
// base shape from which the cases below depart by one line at a time.
const Line kSameEnd{u"DTEND"_qs, u"20080601T153000"_qs};
const Line kEndAnHourLater{u"DTEND"_qs, u"20080601T163000"_qs};
const Line kAlarmAtStart{u"AALARM"_qs, u"20080601T153000;;;"_qs};
// A quarter of an hour before kStart. An alarm at this time counts against a reminder, which may
// ring at its start but not before it.
const Line kAlarmBefore{u"AALARM"_qs, u"20080601T151500;;;"_qs};
// A number with brackets, spaces, a hyphen and a # sign in it still counts as one to ring: the
// case that holds it beside an entry of no length expects a CALL, while kWords in its place gives
// a REMINDER.
const Line kNumber{u"DESCRIPTION"_qs, u"(0)30 1234-567 #2"_qs};
const Line kWords{u"DESCRIPTION"_qs, u"Ask for Tom"_qs};
const Line kPlace{u"LOCATION"_qs, u"Room 5"_qs};

// Wires a real application to a session with one calendar and one to-do sync session, over a
// transport that ends in a fake connection. Tests shape the phone through declare(), keepOnly()
// and clientOptions, then either call a normaliser by way of fromPhone() and toPhone(), or run a
// whole document through WriteSource2 or ReadSource2 and look at the session's arrays. The PC's
// zone is Berlin unless a test puts its own PcZone on top.
class CalendarTest : public ::testing::Test
{
protected:
    // Sets the zone first and ends with Init2, so each test begins with a bound application, no
    // current sync session and nothing declared by the phone.
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        m_transport.AttachDispatch(m_connection.get());
        // Walks over the addresses of the two member pointers, so that one loop both picks the
        // store type for each session and fills the member in.
        for (CSMLSyncSession** session : {&m_calendar, &m_todos}) {
            auto created = std::make_unique<CSMLSyncSession>();
            created->m_wDataType = session == &m_calendar ? kVCalendarStore : kVTodoStore;
            created->m_nSyncMode = 1;
            *session = created.get();
            // Ownership goes to m_session here. The member pointer had to be taken before the
            // move, since the unique_ptr is empty after it.
            m_session.AddSyncSession(std::move(created));
        }
        // The application is bound to the session and the transport before Init2, an order that
        // the tests with an application of their own follow too.
        m_application->BindEngineSession(&m_session, 1, &m_transport);
        // No sink is given, so the fixture's application has nowhere to report warnings. Tests
        // that check the log build a second application on the same session and hand it a
        // RecordingSink.
        m_application->Init2(nullptr, nullptr, nullptr);
    }

    // Undoes SetUp before the members are destroyed: the application lets go of its sync session
    // and the transport of the connection. A PcZone local to a test body is gone by now, so the
    // zones end in the reverse order of their making.
    void TearDown() override
    {
        m_application->SetSyncSession(nullptr);
        m_transport.DetachDispatch();
        m_zone.reset();
    }

    /// The phone declares these properties of its calendar and to-do stores, and no others.
    void declare(const QStringList& names, const QStringList& extensions = {})
    {
        // Version 4 goes with a record for each property, as built below. The test of the SyncML
        // 1.1 masks sets version 2 instead and fills in masks.
        m_session.m_SyncMLSetup.SetDevInfVersion(4);
        m_session.m_SyncMLSetup.CreateDataStoreList();
        // Empties the list first, because a test may call this several times, and each call has to
        // replace the previous declaration rather than add to it.
        m_session.m_SyncMLSetup.GetDataStores()->DeleteAll();
        // Both stores get the same names, so a test need not say whether it means entries or
        // to-dos. The property's identifier is still looked up for each store's own type.
        for (const std::uint16_t type : {kVCalendarStore, kVTodoStore}) {
            auto store = std::make_unique<syncmodel::CDataStore>();
            store->DataType = type;
            syncmodel::CreateList(store->Properties);
            syncmodel::CreateList(store->MiscProperties);
            // A name goes by whether it is among the extensions, not by its position in the joined
            // list: standard names end up in Properties, the phone's own X- names in
            // MiscProperties.
            for (const QString& name : names + extensions) {
                auto property = std::make_unique<syncmodel::CPropSupport>();
                property->PropertyName = name;
                property->PropertyID = syncmodel::GetPropertyIdByName(name, std::int16_t(type));
                property->MaxPropertySize = -1;
                property->MaxPropertyOccur = -1;
                (extensions.contains(name) ? store->MiscProperties : store->Properties)
                    ->Add(std::move(property));
            }
            m_session.m_SyncMLSetup.GetDataStores()->Add(std::move(store));
        }
    }

    /// The phone declares the fields of its appointments, and its mark of their kinds.
    void declareAppointments()
    {
        // The marker is passed as an extension, and with it declared toPhone() gives the marker as
        // the first line, which the tests of kinds rely on.
        declare({u"SUMMARY"_qs, u"LOCATION"_qs, u"DESCRIPTION"_qs, u"DTSTART"_qs, u"DTEND"_qs,
                 u"AALARM"_qs, u"DALARM"_qs},
                {u"X-VELOAGENDAENTRYTYPE"_qs});
    }

    /// The phone keeps only these values of a property that it declares.
    void keepOnly(const QString& name, const QStringList& values)
    {
        // Goes through both stores, so the restriction holds for entries and to-dos alike. The
        // property must have been declared beforehand: ASSERT_NE stops this helper if it is
        // missing, though the calling test runs on. A second call for the same name adds values to
        // the first.
        for (int i = 0; i < m_session.m_SyncMLSetup.GetDataStores()->GetSize(); ++i) {
            auto* store = m_session.m_SyncMLSetup.GetDataStores()->GetAt<syncmodel::CDataStore>(i);
            syncmodel::CPropSupport* property = store->FindPropertyNamed(name);
            ASSERT_NE(property, nullptr) << name.toStdString();
            for (const QString& value : values) {
                auto kept = std::make_unique<syncmodel::CParamSupport>();
                // Allowed values share the Params list with the names of parameters; the prefix is
                // what marks this record as a value of the property, so without it "PRIVATE" would
                // read as a parameter called PRIVATE.
                kept->ParameterName = QString::fromUtf16(syncmodel::kDeclaredValuePrefix) + value;
                // Called once for each value, so the loop counts on CreateList leaving an existing
                // list as it is. PRIORITY, for example, must end up with 1, 3 and 6 all in its
                // list.
                syncmodel::CreateList(property->Params);
                property->Params->Add(std::move(kept));
            }
        }
    }

    // Builds an entry in memory from name and value pairs, without going through the parser. Lines
    // keep their order and may repeat a name, as the zone with two DAYLIGHT lines needs; their
    // parameters are empty.
    static std::unique_ptr<CEntry> record(std::int16_t dataType, Lines lines)
    {
        auto entry = std::make_unique<CEntry>(1, dataType == kToDos ? syncmodel::kVTodo
                                                                    : syncmodel::kVEvent);
        // The UID is held apart from the data that linesOf() lists, so it does not turn up in the
        // expected lines.
        entry->GetUid()->SetValue(u"7"_qs);
        for (const auto& [name, value] : lines)
            entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
        return entry;
    }

    // Flattens an entry to "NAME:value" strings in their order, so that a comparison also checks
    // where a converter puts the lines it adds. Parameters are not shown.
    static QStringList linesOf(const CEntry* entry)
    {
        QStringList lines;
        if (!entry)
            return {u"(none)"_qs};
        for (int i = 0; i < entry->GetData()->GetCount(); ++i) {
            const CvProperty& property = *entry->GetData()->GetAt(i);
            lines << property.GetName() + u':' + property.GetValue();
        }
        return lines;
    }

    // Converts a record as the phone sends it into the PC's form for one data type. "(none)" in
    // the result means that the record is not of that type; since the phone has one calendar, a
    // test asks for several types in turn to see which one claims the record.
    QStringList fromPhone(std::int16_t dataType, Lines lines)
    {
        const auto phone = record(dataType, lines);
        // The converted entry is a temporary that lives until the end of this statement, long
        // enough for linesOf() to copy its strings out.
        return linesOf(
            NormaliseCalendarFromPhone(phone.get(), dataType, *m_application.get()).get());
    }

    // Converts a PC record into the form for the phone as it is declared at this moment. The zone
    // flag is false, so times stay as given, and the zone strings that the converter may fill in
    // are dropped; the test of the phone's own zone calls the normaliser itself with true.
    QStringList toPhone(std::int16_t dataType, Lines lines)
    {
        // The current sync session is chosen to match the record's store, and is cleared again
        // after the conversion so that a following fromPhone() starts without one.
        m_application->SetSyncSession(dataType == kToDos ? m_todos : m_calendar);
        const auto pc = record(dataType, lines);
        QString tz;
        QString daylight;
        auto converted =
            NormaliseCalendarToPhone(pc.get(), dataType, tz, daylight, false, *m_application.get());
        m_application->SetSyncSession(nullptr);
        return linesOf(converted.get());
    }

    /// The document of the phone's Add for a record that the synchronizer writes.
    QByteArray written(std::int16_t dataType, const QByteArray& body)
    {
        // The record goes through the full path here, from text in a stream to the queued Add
        // command, and not just through the normaliser. That is how the lines of the surrounding
        // document, such as TZ, can be checked.
        const QByteArray kind = dataType == kToDos ? "VTODO" : "VEVENT";
        auto stream = platform::createMemoryStream("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:" + kind
                                                   + "\r\nUID:pc-1\r\n" + body + "END:" + kind
                                                   + "\r\nEND:VCALENDAR\r\n");
        EXPECT_EQ(m_application->WriteSource2(nullptr, stream.get(), dataType, 1, {}), kTaken);
        // Nothing queued gives an empty document, which a test sees as a failed comparison instead
        // of a crash on a missing element.
        if (m_calendar->m_OutgoingAddArray.GetSize() == 0)
            return {};
        // The array grows with each call within one test, so the newest Add is the last element.
        auto* add = dynamic_cast<syncml::CSMLAddObject*>(
            m_calendar->m_OutgoingAddArray.GetAt(m_calendar->m_OutgoingAddArray.GetSize() - 1));
        const syncmodel::CByteStream& data = add->GetItems()->GetAt(0)->GetData();
        // Copies the bytes, so the result stays valid whatever later happens to the Add in the
        // session's array.
        return QByteArray(reinterpret_cast<const char*>(data.GetData()), data.GetLength());
    }

    // Picks the zone lines out of a document in their order. Splitting at the line feed leaves a
    // carriage return at the end of each line, which trimmed() takes off.
    static QByteArrayList zoneLines(const QByteArray& document)
    {
        QByteArrayList lines;
        for (const QByteArray& line : document.split('\n')) {
            if (line.startsWith("TZ:") || line.startsWith("DAYLIGHT:"))
                lines << line.trimmed();
        }
        return lines;
    }

    // Anniversaries sent to a phone that keeps types in categories are moved to a year counted
    // from today, so their expected dates have to be worked out from the clock as well.
    static int currentYear()
    {
        syncmodel::CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        return now.GetYear();
    }

    // The order of the members matters at the end of a test: they are destroyed from the last to
    // the first, so the application goes before the session it is bound to, and the session before
    // the transport and the connection.
    platform::ComponentPtr<FakeConnection> m_connection{new FakeConnection};
    CSynchTransportDriver m_transport;
    CSMLEngineSession m_session;
    // Plain pointers into m_session, which owns both sessions; nothing here may delete them.
    CSMLSyncSession* m_calendar = nullptr;
    CSMLSyncSession* m_todos = nullptr;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
    std::optional<support::PcZone> m_zone;
};

// Three ways of telling a type, tried one after another: the phone's marker, the shape of the
// dates, and the category when the phone keeps types there. In each, the record has to be taken by
// one data type and refused by others.
TEST_F(CalendarTest, ThePhonesMarkerOrCategoryOrShapeDecidesTheDataType)
{
    // The marker decides although the start at 09:00 looks like an appointment, and it is read
    // whatever the case of its letters. The event comes out without the marker and with a DTEND
    // equal to its start, since the phone sent none.
    const Lines marked{{u"X-VELOAGENDAENTRYTYPE"_qs, u"event"_qs},
                       {u"DTSTART"_qs, u"20080101T090000"_qs},
                       {u"SUMMARY"_qs, u"Fair"_qs}};
    EXPECT_EQ(fromPhone(kAppointments, marked), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kEvents, marked),
              (QStringList{u"DTSTART:20080101T090000"_qs, u"DTEND:20080101T090000"_qs,
                           u"SUMMARY:Fair"_qs}));

    // With no marker, midnight to midnight makes an event. The phone ends a whole day at the next
    // midnight, the PC side on the last day itself, so an end of 2 January becomes 1 January.
    const Lines wholeDay{{u"DTSTART"_qs, u"20080101T000000"_qs},
                         {u"DTEND"_qs, u"20080102T000000"_qs}};
    EXPECT_EQ(fromPhone(kAppointments, wholeDay), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kAnniversaries, wholeDay), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kEvents, wholeDay),
              (QStringList{u"DTSTART:20080101T000000"_qs, u"DTEND:20080101T000000"_qs}));

    // A whole day that repeats each year is an anniversary and no longer an event. Only the first
    // two lines are compared, which leaves the form of the repeat out of this test.
    const Lines yearly{{u"DTSTART"_qs, u"19800612T000000"_qs},
                       {u"DTEND"_qs, u"19800613T000000"_qs},
                       {u"RRULE"_qs, u"YM1 6 #0"_qs}};
    EXPECT_EQ(fromPhone(kAnniversaries, yearly).mid(0, 2),
              (QStringList{u"DTSTART:19800612T000000"_qs, u"DTEND:19800612T000000"_qs}));
    EXPECT_EQ(fromPhone(kEvents, yearly), QStringList{u"(none)"_qs});

    // With types in categories, PHONE CALL makes an appointment even of a record that starts at
    // midnight, which by its shape could pass for a whole day.
    m_connection->clientOptions = kTypesInCategories;
    const Lines call{{u"CATEGORIES"_qs, u"PHONE CALL"_qs}, {u"DTSTART"_qs, u"20080101T000000"_qs}};
    EXPECT_NE(fromPhone(kAppointments, call), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kEvents, call), QStringList{u"(none)"_qs});
    // A to-do is never a calendar entry, nor an entry a to-do.
    const auto todo = record(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}});
    // The component is checked before any marker or shape: a VTODO is refused by a calendar type
    // with a null result.
    EXPECT_FALSE(NormaliseCalendarFromPhone(todo.get(), kEvents, *m_application.get()));
}

// The PC side has no reminder type, so the entry becomes an appointment of no length: DTEND is
// added right after DTSTART with the same time. The marker stays on the record in capitals
// ("Reminder" becomes "REMINDER"), which lets the way back restore the kind.
TEST_F(CalendarTest, APhonesReminderReachesThePcAsAnAppointmentAtItsTime)
{
    const Lines reminder{{u"X-VELOAGENDAENTRYTYPE"_qs, u"Reminder"_qs},
                         {u"SUMMARY"_qs, u"Call the dentist"_qs},
                         {u"DTSTART"_qs, u"20080101T153000"_qs},
                         {u"AALARM"_qs, u"20080101T153000;;;"_qs}};
    // The partnership's record of the phone's entry keeps its kind, as the phone marks it.
    EXPECT_EQ(fromPhone(kAppointments, reminder),
              (QStringList{u"X-VELOAGENDAENTRYTYPE:REMINDER"_qs, u"SUMMARY:Call the dentist"_qs,
                           u"DTSTART:20080101T153000"_qs, u"DTEND:20080101T153000"_qs,
                           u"AALARM:20080101T153000;;;"_qs}));
    EXPECT_EQ(fromPhone(kEvents, reminder), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kAnniversaries, reminder), QStringList{u"(none)"_qs});
}

// The number in DESCRIPTION passes through untouched, and an alarm a quarter of an hour before the
// start is kept at its own time. As with a reminder, the missing end is set to the start.
TEST_F(CalendarTest, APhonesCallReachesThePcAsAnAppointmentWithItsNumber)
{
    const Lines call{{u"X-VELOAGENDAENTRYTYPE"_qs, u"CALL"_qs},
                     {u"SUMMARY"_qs, u"Ring the garage"_qs},
                     {u"DESCRIPTION"_qs, u"+44 20 7946 0018"_qs},
                     {u"DTSTART"_qs, u"20080101T153000"_qs},
                     {u"AALARM"_qs, u"20080101T151500;;;"_qs}};
    EXPECT_EQ(fromPhone(kAppointments, call),
              (QStringList{u"X-VELOAGENDAENTRYTYPE:CALL"_qs, u"SUMMARY:Ring the garage"_qs,
                           u"DESCRIPTION:+44 20 7946 0018"_qs, u"DTSTART:20080101T153000"_qs,
                           u"DTEND:20080101T153000"_qs, u"AALARM:20080101T151500;;;"_qs}));
    EXPECT_EQ(fromPhone(kEvents, call), QStringList{u"(none)"_qs});
    EXPECT_EQ(fromPhone(kAnniversaries, call), QStringList{u"(none)"_qs});
}

// For a record without a marker the kind is read off its shape. A length or a place makes it an
// APPOINTMENT; failing those, a number in the description makes it a CALL, even with an early
// alarm; failing that, an alarm before the start makes it an APPOINTMENT, and what remains is a
// REMINDER. So kStart with kNumber and kAlarmBefore is a CALL, but with kAlarmBefore alone an
// APPOINTMENT.
TEST_F(CalendarTest, AnAppointmentOfNoLengthOrPlaceGoesBackAsACallOrAReminderByItsShape)
{
    declareAppointments();
    // Case has to stay an aggregate that is filled in directly with braces. Lines is an
    // initializer_list, which refers to an array it does not own; that array lives as long as
    // cases only because the list is initialized in place.
    struct Case
    {
        const char* what;
        std::int16_t dataType;
        Lines lines;
        const char16_t* marker;
    } cases[] = {
        {"rings at its start", kAppointments, {kStart, kSameEnd, kAlarmAtStart}, u"REMINDER"},
        {"its alarm off", kAppointments, {kStart, kSameEnd}, u"REMINDER"},
        {"no end", kAppointments, {kStart, kAlarmAtStart}, u"REMINDER"},
        {"shows its text at its start",
         kAppointments,
         {kStart, kSameEnd, {u"DALARM"_qs, u"20080601T153000;;;"_qs}},
         u"REMINDER"},
        {"rings before its start", kAppointments, {kStart, kSameEnd, kAlarmBefore}, u"APPOINTMENT"},
        {"lasts an hour", kAppointments, {kStart, kEndAnHourLater, kAlarmAtStart}, u"APPOINTMENT"},
        {"has a place", kAppointments, {kStart, kSameEnd, kAlarmAtStart, kPlace}, u"APPOINTMENT"},
        {"holds a number to ring", kAppointments, {kStart, kSameEnd, kNumber}, u"CALL"},
        {"holds a number and rings before",
         kAppointments,
         {kStart, kNumber, kAlarmBefore},
         u"CALL"},
        {"holds words", kAppointments, {kStart, kSameEnd, kWords}, u"REMINDER"},
        {"holds a number and lasts an hour",
         kAppointments,
         {kStart, kEndAnHourLater, kNumber},
         u"APPOINTMENT"},
        {"holds a number and has a place",
         kAppointments,
         {kStart, kSameEnd, kNumber, kPlace},
         u"APPOINTMENT"},
        {"a whole day's",
         kEvents,
         {{u"DTSTART"_qs, u"20080601T000000"_qs}, {u"DTEND"_qs, u"20080601T000000"_qs}},
         u"EVENT"},
    };
    for (const Case& each : cases) {
        const QStringList lines = toPhone(each.dataType, each.lines);
        // value(0) gives an empty string for an empty list, so a conversion that yields nothing
        // fails the comparison under the name of its case instead of running out of bounds.
        EXPECT_EQ(lines.value(0), u"X-VELOAGENDAENTRYTYPE:"_qs + QString::fromUtf16(each.marker))
            << each.what;
    }
}

// With a marker from the phone on the record, the kind is kept where the changed entry still
// allows it. APPOINTMENT stays in both its cases. CALL stands a length, a place or a missing
// number, but words in place of the number turn it into an APPOINTMENT. REMINDER stands a number,
// words or an alarm at its start, but not a length, a place or an earlier alarm.
TEST_F(CalendarTest, AnAppointmentThatThePhoneHeldGoesBackOfItsKindWhereItCanStillBeOne)
{
    declareAppointments();
    // Makes the marker line that a record from the phone would have brought along, so that each
    // case reads as a kind plus the changes made to it on the PC.
    const auto held = [](const char16_t* kind) {
        return Line{u"X-VELOAGENDAENTRYTYPE"_qs, QString::fromUtf16(kind)};
    };
    // The last two rows show how the marker is read: "Call" counts as CALL whatever its letters,
    // while MEMO is no kind at all, so the shape decides as if there were no marker, and the
    // number makes it a CALL.
    struct Case
    {
        const char* what;
        Lines lines;
        const char16_t* marker;
    } cases[] = {
        {"a meeting of no length or place",
         {held(u"APPOINTMENT"), kStart, kSameEnd},
         u"APPOINTMENT"},
        {"a meeting that holds a number",
         {held(u"APPOINTMENT"), kStart, kSameEnd, kNumber},
         u"APPOINTMENT"},
        {"a call given a length", {held(u"CALL"), kStart, kEndAnHourLater, kNumber}, u"CALL"},
        {"a call given a place", {held(u"CALL"), kStart, kSameEnd, kNumber, kPlace}, u"CALL"},
        {"a call without its number", {held(u"CALL"), kStart, kSameEnd}, u"CALL"},
        {"a call given words for its number",
         {held(u"CALL"), kStart, kSameEnd, kWords},
         u"APPOINTMENT"},
        {"a reminder given a number", {held(u"REMINDER"), kStart, kSameEnd, kNumber}, u"REMINDER"},
        {"a reminder given words", {held(u"REMINDER"), kStart, kSameEnd, kWords}, u"REMINDER"},
        {"a reminder that rings",
         {held(u"REMINDER"), kStart, kSameEnd, kAlarmAtStart},
         u"REMINDER"},
        {"a reminder given a length", {held(u"REMINDER"), kStart, kEndAnHourLater}, u"APPOINTMENT"},
        {"a reminder given a place", {held(u"REMINDER"), kStart, kSameEnd, kPlace}, u"APPOINTMENT"},
        {"a reminder given an earlier alarm",
         {held(u"REMINDER"), kStart, kSameEnd, kNumber, kAlarmBefore},
         u"APPOINTMENT"},
        {"a kind in other letters", {held(u"Call"), kStart, kEndAnHourLater}, u"CALL"},
        {"a kind that no appointment has", {held(u"MEMO"), kStart, kSameEnd, kNumber}, u"CALL"},
    };
    for (const Case& each : cases) {
        const QStringList lines = toPhone(kAppointments, each.lines);
        EXPECT_EQ(lines.value(0), u"X-VELOAGENDAENTRYTYPE:"_qs + QString::fromUtf16(each.marker))
            << each.what;
        // The record comes in with a marker already on it, so the one that is written has to
        // replace it and not stand beside it.
        EXPECT_EQ(lines.filter(u"X-VELOAGENDAENTRYTYPE:"_qs).size(), 1) << each.what;
    }
}

// The phone's scale depends on its options. A 4 is 3 on the PC side for a phone without either
// option, but 2 on a scale of three or of five; on the scale of five it takes a 5 to get 3. A
// zero, a value beyond the scale such as 12, and an empty value all become 0, no priority.
TEST_F(CalendarTest, APhonesToDoPrioritiesAreThePcSidesThree)
{
    struct Case
    {
        std::uint32_t options;
        const char16_t* phone;
        const char16_t* pc;
    } cases[] = {
        {0, u"4", u"3"},
        {kPrioritiesOfThree, u"4", u"2"},
        {kPrioritiesOfFive, u"4", u"2"},
        {kPrioritiesOfFive, u"5", u"3"},
        {0, u"0", u"0"},
        {0, u"12", u"0"},
        {0, u"", u"0"},
    };
    for (const Case& each : cases) {
        m_connection->clientOptions = each.options;
        // NEEDS ACTION is the state of any open to-do and is not passed on, so the priority is the
        // one line left to compare.
        EXPECT_EQ(fromPhone(kToDos, {{u"PRIORITY"_qs, QString::fromUtf16(each.phone)},
                                     {u"STATUS"_qs, u"NEEDS ACTION"_qs}}),
                  QStringList{u"PRIORITY:"_qs + QString::fromUtf16(each.pc)})
            << each.options << " " << QString::fromUtf16(each.phone).toStdString();
    }
}

// The PC side tells a finished to-do by its time of completion, which this phone does not send.
// The due time takes that place and the status is then dropped; without a due time there is
// nothing to derive it from, and the status stays as the one sign.
TEST_F(CalendarTest, APhonesDoneToDoReachesThePcDoneAtItsDueTimeOrByItsStatus)
{
    m_connection->clientOptions = kTypesInCategories;
    const QStringList due = fromPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs},
                                               {u"DUE"_qs, u"20080305T120000"_qs},
                                               {u"STATUS"_qs, u"COMPLETED"_qs}});
    EXPECT_TRUE(due.contains(u"COMPLETED:20080305T120000"_qs)) << due.join(u' ').toStdString();
    EXPECT_FALSE(due.contains(u"STATUS:COMPLETED"_qs)) << due.join(u' ').toStdString();
    // Done with no date at all: the status is all that says it.
    EXPECT_EQ(fromPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"COMPLETED"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs}));
    EXPECT_EQ(fromPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"NEEDS ACTION"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs}));
}

// A phone that keeps types in categories holds an anniversary in a recent year and writes the true
// year before the name. On the way in, the year moves from the summary into the dates: "1975 Ann"
// on 12 June 2026 becomes "Ann" on 12 June 1975, for start and end alike, with the time of day
// unchanged.
TEST_F(CalendarTest, AnAnniversarysYearComesOutOfItsSummary)
{
    m_connection->clientOptions = kTypesInCategories;
    EXPECT_EQ(fromPhone(kAnniversaries, {{u"CATEGORIES"_qs, u"SPECIAL OCCASION"_qs},
                                         {u"SUMMARY"_qs, u"1975 Ann"_qs},
                                         {u"DTSTART"_qs, u"20260612T235958"_qs},
                                         {u"DTEND"_qs, u"20260612T235959"_qs}}),
              (QStringList{u"CATEGORIES:SPECIAL OCCASION"_qs, u"SUMMARY:Ann"_qs,
                           u"DTSTART:19750612T235958"_qs, u"DTEND:19750612T235959"_qs}));
    // Five digits are not a year, so "19750 Ann" is left whole. The summary is the second line,
    // after the category.
    EXPECT_EQ(fromPhone(kAnniversaries, {{u"CATEGORIES"_qs, u"ANNIVERSARY"_qs},
                                         {u"SUMMARY"_qs, u"19750 Ann"_qs},
                                         {u"DTSTART"_qs, u"20260612T235958"_qs}})
                  .at(1),
              u"SUMMARY:19750 Ann"_qs);
    // Four digits of another script are no year: the record keeps its start and its summary.
    EXPECT_EQ(
        fromPhone(kAnniversaries, {{u"CATEGORIES"_qs, u"ANNIVERSARY"_qs},
                                   {u"SUMMARY"_qs, u"\u0661\u0669\u0667\u0665 Ann"_qs},
                                   {u"DTSTART"_qs, u"20260612T235958"_qs}})
            .mid(1, 2),
        (QStringList{u"SUMMARY:\u0661\u0669\u0667\u0665 Ann"_qs, u"DTSTART:20260612T235958"_qs}));
}

// Times with a Z are UTC; times without one are in the zone of the record's TZ and DAYLIGHT lines,
// or the PC's own if it has none. The result is in every case the PC's local time without a Z.
TEST_F(CalendarTest, PhoneTimesBecomeThePcsLocalTime)
{
    // Berlin is two hours ahead of UTC in summer, one in winter.
    EXPECT_EQ(fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080601T080000Z"_qs},
                                        {u"DTEND"_qs, u"20080101T080000Z"_qs},
                                        {u"AALARM"_qs, u"20080601T073000Z;;;"_qs}}),
              (QStringList{u"DTSTART:20080601T100000"_qs, u"DTEND:20080101T090000"_qs,
                           u"AALARM:20080601T093000;;;"_qs}));

    // The phone's own zone: five hours behind UTC, with daylight time at four.
    const QString daylight = u"TRUE;-04;20080309T020000;20081102T020000;;"_qs;
    // The June time falls in the phone's daylight time: 10:00 at -04 is 14:00 UTC and 16:00 in
    // Berlin. The January time falls outside: 10:00 at -05 is 15:00 UTC, which is 16:00 in
    // Berlin's winter. The zone lines stay on the record for the way back.
    EXPECT_EQ(fromPhone(kAppointments, {{u"TZ"_qs, u"-05"_qs},
                                        {u"DAYLIGHT"_qs, daylight},
                                        {u"DTSTART"_qs, u"20080601T100000"_qs},
                                        {u"DTEND"_qs, u"20080101T100000"_qs}}),
              (QStringList{u"TZ:-05"_qs, u"DAYLIGHT:"_qs + daylight, u"DTSTART:20080601T160000"_qs,
                           u"DTEND:20080101T160000"_qs}));

    // A zone without DAYLIGHT has none, which the PC side gets said; minutes take the hours'
    // sign.
    EXPECT_EQ(fromPhone(kAppointments,
                        {{u"TZ"_qs, u"-03:30"_qs}, {u"DTSTART"_qs, u"20080101T100000"_qs}}),
              (QStringList{u"TZ:-03:30"_qs, u"DAYLIGHT:FALSE"_qs, u"DTSTART:20080101T143000"_qs,
                           u"DTEND:20080101T143000"_qs}));
    // The daylight offset has its minutes read with the hours' sign too: 10:00 at -02:30 is 12:30
    // UTC, and 14:30 in Berlin's summer.
    EXPECT_EQ(fromPhone(kAppointments,
                        {{u"TZ"_qs, u"-03:30"_qs},
                         {u"DAYLIGHT"_qs, u"TRUE;-02:30;20080101T000000;20081231T000000;;"_qs},
                         {u"DTSTART"_qs, u"20080601T100000"_qs}})
                  .at(2),
              u"DTSTART:20080601T143000"_qs);
}

// A record may hold several DAYLIGHT lines, and each time has to find the one that covers it.
// Years south of the equator make this delicate, as daylight time there runs across the turn of
// the year.
TEST_F(CalendarTest, APhoneTimeIsReadInTheDaylightLineOfItsYear)
{
    // Lies over the fixture's Berlin for this test, so that the expected values are plain UTC.
    const support::PcZone utc("UTC");
    // Sydney's zone as the PC writes it for a phone under SyncML 1.2, each daylight time from the
    // October before, and as the phone writes it, a line for each year.
    const QString fromTheOctoberBefore[] = {u"TRUE;+11;20081005T020000;20090405T030000;+10;+11"_qs,
                                            u"TRUE;+11;20091004T020000;20100404T030000;+10;+11"_qs};
    // Here each line names the two changes of one calendar year, so the end comes before the
    // start: daylight time ends on 3 April 2010 and begins again on 2 October 2010, in UTC.
    // Between the two dates it is standard time, not daylight time as with an end that follows its
    // start.
    const QString eachYear[] = {u"TRUE;+11;20091003T160000Z;20090404T160000Z;AEST;AEDT"_qs,
                                u"TRUE;+11;20101002T160000Z;20100403T160000Z;AEST;AEDT"_qs};
    // 1 February 2009 lies in the first span, so 09:00 at +11 is 22:00 UTC of the day before; 1
    // July lies in neither span and is read at +10, giving 23:00. In the lines for each year, 10
    // June 2010 falls between the April end and the October start, so it too is read at +10.
    const struct
    {
        const QString* daylight;
        const char16_t* local;
        const char16_t* pc;
    } cases[] = {
        {fromTheOctoberBefore, u"20090201T090000", u"20090131T220000"},
        {fromTheOctoberBefore, u"20090701T090000", u"20090630T230000"},
        {fromTheOctoberBefore, u"20091013T090000", u"20091012T220000"},
        {eachYear, u"20091013T090000", u"20091012T220000"},
        {eachYear, u"20100610T090000", u"20100609T230000"},
        {eachYear, u"20101213T090000", u"20101212T220000"},
    };
    for (const auto& each : cases) {
        const QString local = QString::fromUtf16(each.local);
        // The TZ line and both DAYLIGHT lines stay in front of the start, which is why the start
        // is the fourth line of the result.
        EXPECT_EQ(fromPhone(kAppointments, {{u"TZ"_qs, u"+10"_qs},
                                            {u"DAYLIGHT"_qs, each.daylight[0]},
                                            {u"DAYLIGHT"_qs, each.daylight[1]},
                                            {u"DTSTART"_qs, local}})
                      .at(3),
                  u"DTSTART:"_qs + QString::fromUtf16(each.pc))
            << local.toStdString();
    }
}

/// A display alarm reaches the PC's stores, which read an entry's alarm from its AALARM, at its
/// time and still marked as a display alarm; a sound alarm stays a sound alarm alone.
TEST_F(CalendarTest, ADisplayAlarmReachesThePcAsAnAlarmAtItsTime)
{
    // The added AALARM is a copy of the converted DALARM, text and all, and comes straight after
    // it. The filter matches both names, since each contains ALARM.
    EXPECT_EQ(
        fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080601T080000Z"_qs},
                                  {u"DALARM"_qs, u"20080601T073000Z;;;Leave"_qs}})
            .filter(u"ALARM"_qs),
        (QStringList{u"DALARM:20080601T093000;;;Leave"_qs, u"AALARM:20080601T093000;;;Leave"_qs}));
    EXPECT_EQ(fromPhone(kToDos, {{u"DUE"_qs, u"20080601T080000Z"_qs},
                                 {u"DALARM"_qs, u"20080601T073000Z;;;"_qs}})
                  .filter(u"ALARM"_qs),
              (QStringList{u"DALARM:20080601T093000;;;"_qs, u"AALARM:20080601T093000;;;"_qs}));
    // The copying goes one way: a record with just an AALARM gets no DALARM, as that would mark a
    // sound alarm as a display alarm.
    EXPECT_EQ(fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080601T080000Z"_qs},
                                        {u"AALARM"_qs, u"20080601T073000Z;;;"_qs}})
                  .filter(u"ALARM"_qs),
              QStringList{u"AALARM:20080601T093000;;;"_qs});
}

/// A display alarm goes to the phone as its DALARM alone, which a phone that reads both forms
/// of one alarm would take for one that sounds; a sound alarm goes as its AALARM, with a DALARM
/// twin for a phone that keeps its types in categories.
TEST_F(CalendarTest, ADisplayAlarmReachesThePhoneAsADisplayAlarmAlone)
{
    // Both alarm properties are declared, so an alarm missing from the result was left out by the
    // conversion and not for want of a place on the phone.
    declare({u"SUMMARY"_qs, u"AALARM"_qs, u"DALARM"_qs, u"CATEGORIES"_qs});
    const Lines display = {{u"SUMMARY"_qs, u"Leave"_qs},
                           {u"AALARM"_qs, u"20080601T093000;;;"_qs},
                           {u"DALARM"_qs, u"20080601T093000;;;"_qs}};
    const Lines sound = {{u"SUMMARY"_qs, u"Leave"_qs}, {u"AALARM"_qs, u"20080601T093000;;;"_qs}};
    // A display alarm arrives from the PC side with both properties, as the way in has made them,
    // and leaves with the DALARM alone. For the phone with categories the alarm is also cut down
    // to its bare time, without the trailing semicolons.
    struct Case
    {
        std::uint32_t options;
        const Lines& pc;
        const char16_t* alarms;
    } cases[] = {
        {kPhoneKeepsTimes, display, u"DALARM:20080601T093000;;;"},
        {kPhoneKeepsTimes, sound, u"AALARM:20080601T093000;;;"},
        {kTypesInCategories, display, u"DALARM:20080601T093000"},
        {kTypesInCategories, sound, u"AALARM:20080601T093000|DALARM:20080601T093000"},
    };
    for (const Case& each : cases) {
        m_connection->clientOptions = each.options;
        EXPECT_EQ(toPhone(kAppointments, each.pc).filter(u"ALARM"_qs).join(u'|'),
                  QString::fromUtf16(each.alarms))
            << each.options << " " << QString::fromUtf16(each.alarms).toStdString();
    }
}

// The days in a weekly rule are days of the PC's zone once the start has been converted. A rule
// left at MO with a start on Tuesday would put the series on the wrong weekday.
TEST_F(CalendarTest, ARepeatFollowsAStartMovedToAnotherDay)
{
    // 23:30 UTC on a Monday is Tuesday in Berlin: the weekly rule moves with it.
    EXPECT_EQ(fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080602T233000Z"_qs},
                                        {u"DTEND"_qs, u"20080602T234500Z"_qs},
                                        {u"RRULE"_qs, u"W1 MO #0"_qs}})
                  .at(2),
              u"RRULE:W1 TU #0"_qs);
    // A start that keeps its day keeps the rule's days; a rule without a day gets the start's.
    EXPECT_EQ(fromPhone(kAppointments,
                        {{u"DTSTART"_qs, u"20080604T100000"_qs}, {u"RRULE"_qs, u"W1 #0"_qs}})
                  .at(2),
              u"RRULE:W1 WE #0"_qs);
}

// Checks that sending and reading are inverse to each other: the zone strings that the first half
// hands out are put on the phone's record in the second half, which must then give the PC's record
// back.
TEST_F(CalendarTest, ARepeatInThePhonesOwnZoneFollowsItsStartBothWays)
{
    // Monday 03:00 in Berlin's summer is Sunday 20:00 five hours behind UTC, where the phone
    // keeps its times: the phone's record repeats on Sundays, the PC's on Mondays.
    m_application->SetSyncSession(m_calendar);
    const auto pc = record(kAppointments, {{u"TZ"_qs, u"-05"_qs},
                                           {u"DAYLIGHT"_qs, u"FALSE"_qs},
                                           {u"DTSTART"_qs, u"20080602T030000"_qs},
                                           {u"RRULE"_qs, u"W1 MO #0"_qs}});
    QString tz;
    QString daylight;
    // 03:00 in Berlin on 2 June is 01:00 UTC and thus 20:00 on 1 June at -05. The record says
    // DAYLIGHT:FALSE, so no summer hour is added on the phone's side.
    const QStringList sent = linesOf(
        NormaliseCalendarToPhone(pc.get(), kAppointments, tz, daylight, true, *m_application.get())
            .get());
    m_application->SetSyncSession(nullptr);
    EXPECT_TRUE(sent.contains(u"DTSTART:20080601T200000"_qs)) << sent.join(u" | ").toStdString();
    EXPECT_TRUE(sent.contains(u"RRULE:W1 SU #0"_qs)) << sent.join(u" | ").toStdString();

    // tz and daylight were filled in by the call above. With them, 20:00 on Sunday goes back to
    // 03:00 on Monday, and the rule's SU back to MO.
    const QStringList read = fromPhone(kAppointments, {{u"TZ"_qs, tz},
                                                       {u"DAYLIGHT"_qs, daylight},
                                                       {u"DTSTART"_qs, u"20080601T200000"_qs},
                                                       {u"RRULE"_qs, u"W1 SU #0"_qs}});
    EXPECT_TRUE(read.contains(u"DTSTART:20080602T030000"_qs)) << read.join(u" | ").toStdString();
    EXPECT_TRUE(read.contains(u"RRULE:W1 MO #0"_qs)) << read.join(u" | ").toStdString();
}

// The end of a repeat and its exceptions are kept as days at midnight on the PC side. The day must
// be taken after the moment has been moved to the PC's zone; cutting the time off first would give
// 5 June for the end where 6 June is right.
TEST_F(CalendarTest, ARepeatsEndAndExceptionsAreThePcsDaysOfThePhonesMoments)
{
    // 23:30 UTC is 01:30 the next day in Berlin: the last occurrence and the cancelled one are
    // the PC's days of those moments, as the start is.
    const QStringList lines = fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080602T233000Z"_qs},
                                                        {u"DTEND"_qs, u"20080602T234500Z"_qs},
                                                        {u"RRULE"_qs, u"D1 20080605T233000Z"_qs},
                                                        {u"EXDATE"_qs, u"20080603T233000Z"_qs}});
    EXPECT_TRUE(lines.contains(u"RRULE:D1 20080606T000000"_qs)) << lines.join(u" | ").toStdString();
    EXPECT_TRUE(lines.contains(u"EXDATE:20080604T000000"_qs)) << lines.join(u" | ").toStdString();
    // A time without a zone is the PC's own already and keeps its day.
    const QStringList local =
        fromPhone(kAppointments, {{u"DTSTART"_qs, u"20080602T233000Z"_qs},
                                  {u"RRULE"_qs, u"D1 20080605T000000"_qs},
                                  {u"EXDATE"_qs, u"20080603T000000;20080604T233000Z"_qs}});
    EXPECT_TRUE(local.contains(u"RRULE:D1 20080605T000000"_qs)) << local.join(u" | ").toStdString();
    EXPECT_TRUE(local.contains(u"EXDATE:20080603T000000;20080605T000000"_qs))
        << local.join(u" | ").toStdString();
}

TEST_F(CalendarTest, ARepeatsEndAndExceptionsKeepTheirDaysOnEitherSideOfUtc)
{
    // The record as the phone keeps it, in UTC, where the PC's date of each moment is another:
    // every date of the series follows its own moment, whichever side of UTC the PC lies, in its
    // summer and in its winter.
    struct Case
    {
        const char* zone;
        QString start;
        QString end;
        QString exception;
        QString pcStart;
        QString pcEnd;
        QString pcException;
    };
    // West of UTC the date goes back instead of forward: 02:00Z on 4 January is 23:00 on 3 January
    // in São Paulo, and the end and the exception each go back a day with it. Sydney moves by 11
    // hours in January and by 10 in July, so the rows for both seasons need different offsets.
    const Case cases[] = {
        {"UTC", u"20270104T060000Z"_qs, u"20270108T060000Z"_qs, u"20270106T060000Z"_qs,
         u"20270104T060000"_qs, u"20270108T000000"_qs, u"20270106T000000"_qs},
        {"Australia/Sydney", u"20270103T190000Z"_qs, u"20270108T190000Z"_qs, u"20270105T190000Z"_qs,
         u"20270104T060000"_qs, u"20270109T000000"_qs, u"20270106T000000"_qs},
        {"Australia/Sydney", u"20270704T200000Z"_qs, u"20270709T200000Z"_qs, u"20270706T200000Z"_qs,
         u"20270705T060000"_qs, u"20270710T000000"_qs, u"20270707T000000"_qs},
        {"Europe/Berlin", u"20270601T230000Z"_qs, u"20270605T230000Z"_qs, u"20270603T230000Z"_qs,
         u"20270602T010000"_qs, u"20270606T000000"_qs, u"20270604T000000"_qs},
        {"Europe/Berlin", u"20270104T233000Z"_qs, u"20270108T233000Z"_qs, u"20270106T233000Z"_qs,
         u"20270105T003000"_qs, u"20270109T000000"_qs, u"20270107T000000"_qs},
        {"America/Sao_Paulo", u"20270104T020000Z"_qs, u"20270108T020000Z"_qs,
         u"20270106T020000Z"_qs, u"20270103T230000"_qs, u"20270107T000000"_qs,
         u"20270105T000000"_qs},
        {"America/Los_Angeles", u"20270702T030000Z"_qs, u"20270706T030000Z"_qs,
         u"20270704T030000Z"_qs, u"20270701T200000"_qs, u"20270705T000000"_qs,
         u"20270703T000000"_qs},
        {"America/Los_Angeles", u"20270105T050000Z"_qs, u"20270109T050000Z"_qs,
         u"20270107T050000Z"_qs, u"20270104T210000"_qs, u"20270108T000000"_qs,
         u"20270106T000000"_qs},
    };
    for (const Case& pc : cases) {
        // Made anew for each row and ended with it, so the zones do not pile up on one another.
        const support::PcZone zone(pc.zone);
        // The phone's record has no end, so DTEND repeats the converted start.
        EXPECT_EQ(fromPhone(kAppointments, {{u"DTSTART"_qs, pc.start},
                                            {u"RRULE"_qs, u"D1 "_qs + pc.end},
                                            {u"EXDATE"_qs, pc.exception}})
                      .mid(0, 4),
                  (QStringList{u"DTSTART:"_qs + pc.pcStart, u"DTEND:"_qs + pc.pcStart,
                               u"RRULE:D1 "_qs + pc.pcEnd, u"EXDATE:"_qs + pc.pcException}))
            << pc.zone << " " << pc.start.toStdString();
    }
}

TEST_F(CalendarTest, AnExceptionMovedByTheSeriesOwnSummerTimeLeavesOutThePhonesOccurrence)
{
    // 14:00 in New York each Thursday is 06:00 on Friday in Sydney until New York's summer time
    // begins on 14 March, then 05:00: the phone repeats the series at 06:00, so the Friday that
    // the PC's record leaves out at 05:00 is the phone's occurrence at 06:00 of that day. A day
    // at midnight gets the start's time; an exception far from any occurrence stays.
    const support::PcZone zone("Australia/Sydney");
    // The list takes one value for each outcome: 12 March matches an occurrence as it is; 19 March
    // at 05:00 is an hour off and moves to 06:00; 26 March at midnight gets the start's time; 2
    // April at 12:00 is a day of the series but six hours from its occurrence, and is left alone.
    const QStringList lines = toPhone(
        kAppointments,
        {{u"DTSTART"_qs, u"20270305T060000"_qs},
         {u"DTEND"_qs, u"20270305T070000"_qs},
         {u"RRULE"_qs, u"W1 FR #10"_qs},
         {u"EXDATE"_qs, u"20270312T060000;20270319T050000;20270326T000000;20270402T120000"_qs}});
    EXPECT_TRUE(lines.contains(u"EXDATE:20270312T060000;20270319T060000;20270326T060000;"
                               "20270402T120000"_qs))
        << lines.join(u" | ").toStdString();
}

// Midnight can mean two things, a day without a time or a real moment that happens to fall there.
// The series settles it: if the date is a day on which the rule repeats, midnight stands for that
// day's occurrence; if it is not, the nearby occurrence an hour before is meant.
TEST_F(CalendarTest, AnExceptionThatTheSeriesOwnSummerTimeMovesOntoMidnightIsNoDayOfItsOwn)
{
    // 09:00 in New York each Thursday is 23:00 on Friday in Sydney until Sydney's summer time
    // begins on 3 October, then 00:00 on Saturday: the Saturday at midnight that the PC's record
    // leaves out is no day of the series but the moment of the Friday's occurrence, which the
    // phone repeats at 23:00. Friday 22 October, a day of the series, given at midnight, is that
    // day's occurrence.
    const support::PcZone zone("Australia/Sydney");
    // 9 October 2027 is a Saturday, no day of a Friday series, so its midnight goes back an hour
    // to Friday at 23:00. 22 October is a Friday, so its midnight becomes 23:00 of the same day,
    // not 23:00 on the 21st.
    const QStringList weekly =
        toPhone(kAppointments, {{u"DTSTART"_qs, u"20270917T230000"_qs},
                                {u"DTEND"_qs, u"20270918T000000"_qs},
                                {u"RRULE"_qs, u"W1 FR #10"_qs},
                                {u"EXDATE"_qs, u"20271009T000000;20271022T000000"_qs}});
    EXPECT_TRUE(weekly.contains(u"EXDATE:20271008T230000;20271022T230000"_qs))
        << weekly.join(u" | ").toStdString();
    // Every day of a daily series is a day of its own: midnight names that day's occurrence.
    const QStringList daily = toPhone(kAppointments, {{u"DTSTART"_qs, u"20270917T230000"_qs},
                                                      {u"DTEND"_qs, u"20270918T000000"_qs},
                                                      {u"RRULE"_qs, u"D1 #40"_qs},
                                                      {u"EXDATE"_qs, u"20271009T000000"_qs}});
    EXPECT_TRUE(daily.contains(u"EXDATE:20271009T230000"_qs)) << daily.join(u" | ").toStdString();
}

// The counterpart for records coming in: the exception must name the PC's day of the occurrence
// that the phone means, although the moment itself has slipped past midnight.
TEST_F(CalendarTest, APhonesExceptionThatItsClockMovesOntoMidnightIsNoDayOfItsOwn)
{
    // The phone's series at 13:00 UTC each Saturday is 23:00 in Sydney, which the phone repeats
    // at 23:00 after Sydney's summer time begins on 3 October, then 12:00 UTC: its exception at
    // 13:00 UTC on 9 October, 00:00 on Sunday there, leaves out that Saturday's occurrence. Of a
    // daily series, that Sunday is a day of its own, as on the way to the phone.
    const support::PcZone zone("Australia/Sydney");
    // One exception, 13:00Z on 9 October, which is 00:00 on 10 October in Sydney, is read under
    // two rules. Saturdays do not include the 10th, so the 9th is written; a daily series does
    // include it, so the 10th stands.
    const struct
    {
        const char* rule;
        const char* written;
    } cases[] = {
        {"W1 SA #5", "EXDATE:20271009T000000"},
        {"D1 #30", "EXDATE:20271010T000000"},
    };
    for (const auto& row : cases) {
        const QStringList lines =
            fromPhone(kAppointments, {{u"DTSTART"_qs, u"20270925T130000Z"_qs},
                                      {u"DTEND"_qs, u"20270925T140000Z"_qs},
                                      {u"RRULE"_qs, QString::fromLatin1(row.rule)},
                                      {u"EXDATE"_qs, u"20271009T130000Z"_qs}});
        EXPECT_TRUE(lines.contains(QString::fromLatin1(row.written)))
            << row.rule << ": " << lines.join(u" | ").toStdString();
    }
}

// LOCATION is not declared and is left out; PRIORITY is declared but not on the record, and is not
// made up. The marker is written because the phone declared it.
TEST_F(CalendarTest, ThePhoneGetsOnlyWhatItDeclaresAndItsMarker)
{
    declare({u"DTSTART"_qs, u"SUMMARY"_qs, u"PRIORITY"_qs}, {u"X-VELOAGENDAENTRYTYPE"_qs});
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs},
                               {u"LOCATION"_qs, u"Shop"_qs},
                               {u"DTSTART"_qs, u"20080601T100000"_qs}}),
              (QStringList{u"X-VELOAGENDAENTRYTYPE:TODO"_qs, u"SUMMARY:Buy"_qs,
                           u"DTSTART:20080601T100000"_qs}));

    declare({u"SUMMARY"_qs}, {u"X-VELO-AGENDA-TYPE"_qs});
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"X-VELO-AGENDA-TYPE:Todo"_qs}));
}

// Priorities go out in the phone's scale and the state is spelled out. The scale in use makes the
// PC's 2 a 3 on phones with three or five levels, and leaves it at 2 with neither option. An open
// to-do gets STATUS:NEEDS ACTION even though the PC's record has no status.
TEST_F(CalendarTest, APhoneThatKeepsItsOwnTimesGetsItsPrioritiesAndStates)
{
    declare({u"SUMMARY"_qs, u"PRIORITY"_qs, u"STATUS"_qs, u"COMPLETED"_qs, u"DTEND"_qs});
    struct Case
    {
        std::uint32_t options;
        const char16_t* priority;
    } cases[] = {{kPrioritiesOfThree, u"3"}, {kPrioritiesOfFive, u"3"}, {0, u"2"}};
    for (const Case& each : cases) {
        m_connection->clientOptions = kPhoneKeepsTimes | each.options;
        EXPECT_EQ(
            toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"PRIORITY"_qs, u"2"_qs}}),
            (QStringList{u"SUMMARY:Buy"_qs, u"PRIORITY:"_qs + QString::fromUtf16(each.priority),
                         u"STATUS:NEEDS ACTION"_qs}));
    }
    // The options are still those of the loop's last round, kPhoneKeepsTimes alone. A time of
    // completion is enough to make the status COMPLETED.
    EXPECT_EQ(toPhone(kToDos, {{u"COMPLETED"_qs, u"20080305T120000"_qs}}),
              (QStringList{u"COMPLETED:20080305T120000"_qs, u"STATUS:COMPLETED"_qs}));
    // One that keeps no time of completion is told by the status alone.
    declare({u"SUMMARY"_qs, u"STATUS"_qs});
    EXPECT_EQ(
        toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"COMPLETED"_qs, u"20080305T120000"_qs}}),
        (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs}));
    // A store that marks a to-do done without the time it was done.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"COMPLETED"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs}));
    // An update whose time of completion the PC's user took away, beside the status of the
    // phone's own copy.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs},
                               {u"STATUS"_qs, u"COMPLETED"_qs},
                               {u"COMPLETED"_qs, QString()}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:NEEDS ACTION"_qs}));
    // Brings back the fuller declaration, since the events below need DTEND, which the shorter one
    // left out.
    declare({u"SUMMARY"_qs, u"PRIORITY"_qs, u"STATUS"_qs, u"COMPLETED"_qs, u"DTEND"_qs});
    // A whole-day event ends at the next midnight.
    EXPECT_EQ(toPhone(kEvents, {{u"SUMMARY"_qs, u"Fair"_qs}, {u"DTEND"_qs, u"20080101T000000"_qs}}),
              (QStringList{u"SUMMARY:Fair"_qs, u"DTEND:20080102T000000"_qs}));
}

// The same rule for a reopened to-do as for phones that keep their own times, but by the other
// path: with no options set, a status is not otherwise worked out for the phone.
TEST_F(CalendarTest, APhoneOfNoTimesOfItsOwnGetsAToDoThatThePcsUserOpenedAgainOpen)
{
    m_connection->clientOptions = 0;
    // An update whose time of completion the PC's user took away, beside the status of the
    // phone's own copy, is open, whether the phone keeps such a time or not.
    for (const QStringList& declared :
         {QStringList{u"SUMMARY"_qs, u"STATUS"_qs},
          QStringList{u"SUMMARY"_qs, u"STATUS"_qs, u"COMPLETED"_qs}}) {
        declare(declared);
        EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs},
                                   {u"STATUS"_qs, u"COMPLETED"_qs},
                                   {u"COMPLETED"_qs, QString()}}),
                  (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:NEEDS ACTION"_qs}))
            << declared.join(u' ').toStdString();
    }
    // Otherwise the phone gets the state as the PC's side holds it.
    EXPECT_EQ(
        toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs},
                         {u"STATUS"_qs, u"COMPLETED"_qs},
                         {u"COMPLETED"_qs, u"20080305T120000"_qs}}),
        (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs, u"COMPLETED:20080305T120000"_qs}));
    // No time of completion is made up when the PC side has just the status.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"COMPLETED"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs}));
}

// Declaring a property is not enough when the phone also lists its values. The first half looks at
// the converted record, the second at the warning that names what was left out.
TEST_F(CalendarTest, AValueThatThePhoneDoesNotKeepIsLeftOutOfTheRecordAsThePhoneGetsIt)
{
    // CLASS and STATUS are declared for both stores, so the restrictions below act on the events
    // as well as on the to-dos.
    declare({u"SUMMARY"_qs, u"PRIORITY"_qs, u"STATUS"_qs, u"CLASS"_qs});
    keepOnly(u"PRIORITY"_qs, {u"1"_qs, u"3"_qs, u"6"_qs});
    keepOnly(u"STATUS"_qs, {u"NEEDS ACTION"_qs, u"COMPLETED"_qs});
    keepOnly(u"CLASS"_qs, {u"PUBLIC"_qs, u"PRIVATE"_qs});
    m_connection->clientOptions = kPhoneKeepsTimes | kPrioritiesOfThree;
    // The priority is read in the phone's own scale, into which the PC's 2 goes as 3.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"PRIORITY"_qs, u"2"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"PRIORITY:3"_qs, u"STATUS:NEEDS ACTION"_qs}));
    // An event's unlisted status is simply dropped: CONFIRMED has no open or done meaning to fall
    // back on, unlike the to-do's status below.
    EXPECT_EQ(toPhone(kEvents, {{u"SUMMARY"_qs, u"Talk"_qs},
                                {u"STATUS"_qs, u"CONFIRMED"_qs},
                                {u"CLASS"_qs, u"PRIVATE"_qs}}),
              (QStringList{u"SUMMARY:Talk"_qs, u"CLASS:PRIVATE"_qs}));

    // A to-do's status that the phone does not keep goes as whether the to-do is done.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"IN PROCESS"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:NEEDS ACTION"_qs}));

    // Sends one item through an application with a sink of its own and returns the explanations
    // from the log records of type 9. Several would be joined with " | ", so comparing with a
    // single sentence also checks that there was one warning, and an empty result that there was
    // none.
    const auto namedOf = [&](std::int16_t dataType, const QByteArray& item) {
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
        // Bound to the fixture's session, so that the new application sees the same declarations
        // and the same options.
        application->BindEngineSession(&m_session, 1, &m_transport);
        application->Init2(sink.get(), nullptr, nullptr);
        auto stream = platform::createMemoryStream("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + item
                                                   + "END:VCALENDAR\r\n");
        EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), dataType, 1, {}), kTaken);
        application->Term2(nullptr);
        QStringList named;
        for (const auto& record : sink->log) {
            if (record.type == 9)
                named << record.text2;
        }
        return named.join(u" | "_qs).toStdString();
    };
    // Both values lost from one entry are gathered in one warning, each as "value of property" and
    // in the order of the record.
    EXPECT_EQ(namedOf(kAppointments, "BEGIN:VEVENT\r\nUID:pc-5\r\nSUMMARY:Talk\r\n"
                                     "STATUS:CONFIRMED\r\nCLASS:CONFIDENTIAL\r\nEND:VEVENT\r\n"),
              "The phone has no place for these fields of the entry, which the PC keeps: "
              "CONFIRMED of STATUS, CONFIDENTIAL of CLASS.");
    // The to-do still goes out with a status, NEEDS ACTION, but IN PROCESS itself is lost and has
    // to be named.
    EXPECT_EQ(namedOf(kToDos, "BEGIN:VTODO\r\nUID:pc-6\r\nSUMMARY:Buy\r\n"
                              "STATUS:IN PROCESS\r\nEND:VTODO\r\n"),
              "The phone has no place for these fields of the to-do, which the PC keeps: "
              "IN PROCESS of STATUS.");
    // iCalendar writes NEEDS-ACTION with a hyphen and vCalendar NEEDS ACTION with a space. They
    // mean the same, so the changed spelling must not be reported as a loss.
    EXPECT_EQ(namedOf(kToDos, "BEGIN:VTODO\r\nUID:pc-7\r\nSUMMARY:Buy\r\n"
                              "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"),
              "")
        << "a status that the phone keeps, in iCalendar's words";

    // A phone that lists no values of its status keeps the one that it gets, not the PC's.
    declare({u"SUMMARY"_qs, u"STATUS"_qs});
    // The status is the one thing that varies among the to-dos below, so the rest of the record
    // cannot account for a different warning.
    const auto todo = [](const char* status) {
        return "BEGIN:VTODO\r\nUID:pc-8\r\nSUMMARY:Buy\r\nSTATUS:" + QByteArray(status)
               + "\r\nEND:VTODO\r\n";
    };
    // With no list of values there is nothing to check IN PROCESS against. The warning comes from
    // the status that is sent being another one than the PC's.
    EXPECT_EQ(namedOf(kToDos, todo("IN PROCESS")),
              "The phone has no place for these fields of the to-do, which the PC keeps: "
              "IN PROCESS of STATUS.");
    for (const char* kept : {"NEEDS-ACTION", "NEEDS ACTION", "COMPLETED"})
        EXPECT_EQ(namedOf(kToDos, todo(kept)), "") << kept;
}

// For such a profile the check has to work from bit masks. ROLE and STATUS of the attendee are
// covered and pass; RSVP is not, and neither is the alarm's AIFF, since PCM is the one sound type
// set. A parameter is named by its name, an alarm's type by its value.
TEST_F(CalendarTest, AnAttendeesOrAnAlarmsParameterThatA11MaskLacksIsNamed)
{
    // A profile saved before the phone's parameters were recorded one by one holds the masks
    // that SyncML 1.1 declared, and no records of the properties.
    constexpr std::uint32_t kAttendee = 0x2, kAudioAlarm = 0x4, kSummary = 0x4000000;
    constexpr std::uint32_t kRole = 0x80000000, kStatus = 0x40000000, kPcm = 0x4000000;
    // No declare() in this test: version 2 goes with the masks set below, and the list of stores
    // is left without records.
    m_session.m_SyncMLSetup.SetDevInfVersion(2);
    syncmodel::CSyncMLSetupAccessor& fields = *m_session.m_SyncMLSetup.GetSetup().GetAccessor();
    fields.SetVCalendarProperties(kAttendee | kAudioAlarm | kSummary);
    fields.SetVCalendarParameters(kRole | kStatus | kPcm);

    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&m_session, 1, &m_transport);
    application->Init2(sink.get(), nullptr, nullptr);
    auto stream = platform::createMemoryStream(
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:pc-6\r\nSUMMARY:Talk\r\n"
        "ATTENDEE;ROLE=OWNER;STATUS=ACCEPTED;RSVP=YES:ann@example.com\r\n"
        "AALARM;TYPE=AIFF:20270310T083000;;;\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), kAppointments, 1, {}), kTaken);
    // Both losses belong to one entry and make one warning. Stopping here if there is none also
    // keeps the iterator below from being read at the end of the log.
    ASSERT_EQ(sink->logged(9), 1);
    const auto named = std::find_if(sink->log.begin(), sink->log.end(),
                                    [](const auto& record) { return record.type == 9; });
    EXPECT_EQ(named->text2.toStdString(),
              "The phone has no place for these fields of the entry, which the PC keeps: "
              "RSVP of ATTENDEE, AIFF of AALARM.");
    application->Term2(nullptr);
}

// The phone reads the kind of an entry from its category, so each record must leave with one of
// the phone's own. PHONE CALL is kept when it is spelled just so; "Phone Call", like no category
// at all, gives MEETING.
TEST_F(CalendarTest, APhoneWithCategoriesGetsItsOwnAndTheirIcons)
{
    declare({u"CATEGORIES"_qs, u"SUMMARY"_qs, u"DTSTART"_qs, u"DTEND"_qs, u"DUE"_qs, u"STATUS"_qs,
             u"COMPLETED"_qs},
            {u"X-GWJ-CAT"_qs});
    m_connection->clientOptions = kTypesInCategories;
    EXPECT_EQ(toPhone(kAppointments, {{u"CATEGORIES"_qs, u"PHONE CALL"_qs}}),
              QStringList{u"CATEGORIES:PHONE CALL"_qs});
    EXPECT_EQ(toPhone(kAppointments, {{u"CATEGORIES"_qs, u"Phone Call"_qs}}),
              QStringList{u"CATEGORIES:MEETING"_qs});
    EXPECT_EQ(toPhone(kAppointments, {{u"SUMMARY"_qs, u"Talk"_qs}}),
              (QStringList{u"SUMMARY:Talk"_qs, u"CATEGORIES:MEETING"_qs}));

    // For a finished to-do the due time is overwritten with the time of completion, which is where
    // fromPhone() looks for it on the way back. DTSTART is dropped although the phone declares it.
    EXPECT_EQ(toPhone(kToDos, {{u"COMPLETED"_qs, u"20080305T120000Z"_qs},
                               {u"DUE"_qs, u"20080310T000000Z"_qs},
                               {u"DTSTART"_qs, u"20080301T000000Z"_qs}}),
              (QStringList{u"COMPLETED:20080305T120000Z"_qs, u"DUE:20080305T120000Z"_qs,
                           u"STATUS:COMPLETED"_qs, u"CATEGORIES:MEETING"_qs}));
    // A store that marks a to-do done without the time it was done.
    EXPECT_EQ(toPhone(kToDos, {{u"SUMMARY"_qs, u"Buy"_qs}, {u"STATUS"_qs, u"COMPLETED"_qs}}),
              (QStringList{u"SUMMARY:Buy"_qs, u"STATUS:COMPLETED"_qs, u"CATEGORIES:MEETING"_qs}));

    const QString year = QString::number(currentYear());
    // The icon depends on a bit of its own beside the one for categories; without it the phone
    // gets the category alone.
    m_connection->clientOptions = kTypesInCategories | kCategoryIcons;
    // The inverse of reading an anniversary: the year 1975 moves into the summary and the date
    // into the current year. The times at 23:58 and 23:59 keep the entry at the end of its own
    // day.
    EXPECT_EQ(
        toPhone(kAnniversaries, {{u"DTSTART"_qs, u"19750612T000000"_qs},
                                 {u"DTEND"_qs, u"19750612T000000"_qs},
                                 {u"SUMMARY"_qs, u"Ann"_qs}}),
        (QStringList{u"DTSTART:"_qs + year + u"0612T235958"_qs,
                     u"DTEND:"_qs + year + u"0612T235959"_qs, u"SUMMARY:1975 Ann"_qs,
                     u"CATEGORIES:SPECIAL OCCASION"_qs, u"X-GWJ-CAT:icon_calendar_birthday"_qs}));
}

// 29 February cannot simply take the current year, as most years lack it. Seen from 2026 the entry
// lands in 2028; in a leap year it stays in that year.
TEST_F(CalendarTest, ALeapDayAnniversaryLandsOnTheNextYearThatHasIt)
{
    declare({u"SUMMARY"_qs, u"DTSTART"_qs, u"CATEGORIES"_qs});
    m_connection->clientOptions = kTypesInCategories;
    const QStringList lines = toPhone(kAnniversaries, {{u"DTSTART"_qs, u"19800229T000000"_qs}});
    // Needed before first(), which must not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    const QString start = lines.first();
    int year = currentYear();
    while (!QDate::isLeapYear(year))
        ++year;
    EXPECT_EQ(start, u"DTSTART:"_qs + QString::number(year) + u"0229T235958"_qs);
}

// Checks the zone lines that are put before the entry in a document whose record has none. A zone
// with summer time gives the offset, the two changes in local time and both offsets again; Kolkata
// has none and gets FALSE, with its half hour kept in TZ.
TEST_F(CalendarTest, ThePhoneReadsTheRecordInThePcsZoneForEveryYearItSpans)
{
    struct Case
    {
        const char* zone;
        QByteArray body;
        QByteArrayList lines;
    } cases[] = {
        {"Europe/Berlin",
         "DTSTART:20090610T100000\r\n",
         {"TZ:+01", "DAYLIGHT:TRUE;+02;20090329T020000;20091025T030000;+01;+02"}},
        {"Asia/Kolkata", "DTSTART:20090610T100000\r\n", {"TZ:+05:30", "DAYLIGHT:FALSE"}},
        // Below SyncML 1.2 the repeat's years are not read.
        {"Europe/Berlin",
         "DTSTART:20090610T100000\r\nRRULE:W1 WE #0\r\n",
         {"TZ:+01", "DAYLIGHT:TRUE;+02;20090329T020000;20091025T030000;+01;+02"}},
        {"Australia/Sydney",
         "DTSTART:20090610T100000\r\n",
         {"TZ:+10", "DAYLIGHT:TRUE;+11;20091004T020000;20090405T030000;+10;+11"}},
    };
    for (const Case& each : cases) {
        const support::PcZone zone(each.zone);
        EXPECT_EQ(zoneLines(written(kAppointments, each.body)), each.lines) << each.zone;
    }

    // The record's own zone goes as it came; a phone without the two properties gets none.
    EXPECT_EQ(zoneLines(written(kAppointments, "TZ:+01\r\nDAYLIGHT:FALSE\r\nDTSTART:20090610T"
                                               "100000\r\n")),
              (QByteArrayList{"TZ:+01", "DAYLIGHT:FALSE"}));
    // TZ is declared here but DAYLIGHT is not, and then neither is sent. Up to this point the
    // phone had declared nothing at all, and the zone went out regardless.
    declare({u"DTSTART"_qs, u"TZ"_qs});
    EXPECT_EQ(zoneLines(written(kAppointments, "DTSTART:20090610T100000\r\n")), QByteArrayList{});
}

// The session's data type selects the format of the document: the calendar store gives vCalendar
// 1.0, with no version in the command's Meta, and 0x100 gives iCalendar 2.0 with its version
// stated.
TEST_F(CalendarTest, TheDocumentHasTheFormOfTheStore)
{
    const QByteArray vCalendar = written(kAppointments, "SUMMARY:Talk\r\n");
    EXPECT_TRUE(vCalendar.startsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:")) << vCalendar.data();
    // A phone that declared nothing takes the entry-type marker too.
    EXPECT_TRUE(vCalendar.contains("BEGIN:VEVENT\r\nUID:pc-1\r\nX-VELOAGENDAENTRYTYPE:APPOINTMENT"
                                   "\r\nSUMMARY:Talk\r\nEND:VEVENT"))
        << vCalendar.data();
    auto* add = dynamic_cast<syncml::CSMLAddObject*>(m_calendar->m_OutgoingAddArray.GetAt(0));
    EXPECT_EQ(add->GetMeta()->GetType(), u"text/x-vcalendar"_qs);
    EXPECT_TRUE(add->GetMeta()->GetVersion().isEmpty());

    // Changed on the live session, so the next record goes out as iCalendar while the first stays
    // in the array; hence the new Add is element 1.
    m_calendar->m_wDataType = 0x100;
    auto stream = platform::createMemoryStream(
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Talk\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    EXPECT_EQ(m_application->WriteSource2(nullptr, stream.get(), kAppointments, 1, {}), kTaken);
    auto* iCalendar = dynamic_cast<syncml::CSMLAddObject*>(m_calendar->m_OutgoingAddArray.GetAt(1));
    ASSERT_NE(iCalendar, nullptr);
    EXPECT_EQ(iCalendar->GetMeta()->GetType(), u"text/calendar"_qs);
    EXPECT_EQ(iCalendar->GetMeta()->GetVersion(), u"2.0"_qs);
    const syncmodel::CByteStream& data = iCalendar->GetItems()->GetAt(0)->GetData();
    const QByteArray text(reinterpret_cast<const char*>(data.GetData()), data.GetLength());
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << text.data();
    // The record was written without a UID, so one has to be generated for it. Four characters
    // skip "UID:", and 36 are the length of a GUID in text form: 32 hexadecimal digits and four
    // hyphens.
    const qsizetype uid = text.indexOf("UID:");
    ASSERT_GE(uid, 0) << text.data();
    const QByteArray guid = text.mid(uid + 4, 36);
    // The digits must be capitals and there are no braces around them.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_qs)
                    .match(QString::fromLatin1(guid))
                    .hasMatch())
        << guid.data();
}

// Runs an incoming item through ReadSource2. The zone lines stand outside the entry in the
// document, so they have to be carried over to it before its times can be converted: 10:00 at -04
// is 14:00 UTC and 16:00 in Berlin.
TEST_F(CalendarTest, APhoneRecordIsReadInTheZoneOfItsDocument)
{
    platform::NamedEvent ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    // Set before the read, because nothing in this test would set the event while ReadSource2 is
    // running.
    ready.set();
    const QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:-05\r\n"
                            "DAYLIGHT:TRUE;-04;20080309T020000;20081102T020000;;\r\n"
                            "BEGIN:VEVENT\r\nUID:phone-3\r\nDTSTART:20080601T100000\r\n"
                            "DTEND:20080601T110000\r\nSUMMARY:Talk\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    syncml::CSMLItemObject item;
    // This identifier becomes the UID of the record on the PC side. The UID inside the document,
    // phone-3, is kept beside it as X-VOSSA-ORIGUID.
    item.SetSourceLocURI(u"3"_qs);
    item.SetData(syncmodel::CByteStream(data.constData(), int(data.size())));
    item.SetDataTypeTag(8);
    // The array gets the address of a local object, so it must be emptied with RemoveAll and not
    // with DeleteAll, and before the item goes out of scope.
    m_calendar->m_IncomingAddArray.Add(&item);

    // The stream comes holding the shadow's records, which the phone's replace.
    auto stream = platform::createMemoryStream(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:shadow\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(m_application->ReadSource2(nullptr, stream.get(), kAppointments, 1, {}), 0);
    syncmodel::CvStream reader(stream.get());
    // The write has left the stream at some other position, so the reader goes back to the start.
    reader.Rewind();
    int status = 0;
    const std::unique_ptr<CEntry> entry = reader.ReadEntry(kAppointments, &status);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetUid()->GetValue(), u"3"_qs);
    EXPECT_EQ(
        linesOf(entry.get()),
        (QStringList{u"DTSTART:20080601T160000"_qs, u"DTEND:20080601T170000"_qs, u"SUMMARY:Talk"_qs,
                     u"TZ:-05"_qs, u"DAYLIGHT:TRUE;-04;20080309T020000;20081102T020000;;"_qs,
                     u"X-VOSSA-ORIGUID:phone-3"_qs}));
    // A second read must find nothing: the phone's one record has taken the place of the shadow's
    // and was not added to it.
    EXPECT_FALSE(reader.ReadEntry(kAppointments, &status));
    m_calendar->m_IncomingAddArray.RemoveAll();
}

TEST_F(CalendarTest, AnAnniversarysDescriptionStaysOnThePcNamedAndIsNotTakenForThePhones)
{
    // The phone declares a description, which its anniversaries have no place for: they hold the
    // year of birth there.
    declare({u"SUMMARY"_qs, u"DESCRIPTION"_qs, u"DTSTART"_qs, u"DTEND"_qs, u"RRULE"_qs},
            {u"X-VELOAGENDAENTRYTYPE"_qs});
    // The description carries a parameter, so it is found by its property name, and the warning
    // gives that name without the parameter.
    const QByteArray described = "SUMMARY:Alice\r\nDESCRIPTION;LANGUAGE=en:Likes tulips\r\n"
                                 "DTSTART:20270106T000000\r\nDTEND:20270106T000000\r\n"
                                 "RRULE:YM1 1 #0\r\n";
    // One and the same record is sent as three data types. The type alone, not the content,
    // decides whether the description goes out and whether a warning follows.
    struct Case
    {
        std::int16_t dataType;
        bool keepsDescription;
    } cases[] = {{kAnniversaries, false}, {kEvents, true}, {kAppointments, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.dataType);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
        application->BindEngineSession(&m_session, 1, &m_transport);
        application->Init2(sink.get(), nullptr, nullptr);
        auto stream = platform::createMemoryStream(
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:pc-3\r\n" + described
            + "END:VEVENT\r\nEND:VCALENDAR\r\n");
        EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), each.dataType, 1, {}), kTaken);

        // Holds in each round only because the array is emptied at the end of the one before.
        ASSERT_EQ(m_calendar->m_OutgoingAddArray.GetSize(), 1);
        auto* add = dynamic_cast<syncml::CSMLAddObject*>(m_calendar->m_OutgoingAddArray.GetAt(0));
        const syncmodel::CByteStream& data = add->GetItems()->GetAt(0)->GetData();
        const QByteArray sent(reinterpret_cast<const char*>(data.GetData()), data.GetLength());
        EXPECT_EQ(sent.contains("Likes tulips"), each.keepsDescription) << sent.constData();
        // What the synchronizer learns that the phone keeps.
        const QByteArray answer = platform::streamContent(stream.get());
        // WriteSource2 writes its answer back into the stream it read from. The description must
        // be missing there too: if the synchronizer took it for a field that the phone holds, its
        // absence from the phone's next record would look like a deletion and remove it from the
        // PC.
        EXPECT_TRUE(answer.contains("SUMMARY:Alice")) << answer.constData();
        EXPECT_EQ(answer.contains("Likes tulips"), each.keepsDescription) << answer.constData();
        QStringList named;
        for (const auto& logged : sink->log) {
            if (logged.type == 9)
                named << logged.text2;
        }
        EXPECT_EQ(named, each.keepsDescription
                             ? QStringList()
                             : QStringList{u"The phone has no place for these fields of the entry, "
                                           "which the PC keeps: DESCRIPTION."_qs});
        application->Term2(nullptr);
        // All rounds share the fixture's session, so what this one queued, and the status noted
        // for the entry, must be cleared for the next.
        m_calendar->m_OutgoingAddArray.DeleteAll();
        m_calendar->m_EntryStatuses.DeleteAll();
    }
}

// The normaliser refuses a VTODO for a calendar type, so nothing is queued. The call still reports
// the record as taken, which leaves the log entry, with the whole record in its text, as the place
// where the user can learn of it.
TEST_F(CalendarTest, ARecordThatCannotBeConvertedIsLoggedAndNotSent)
{
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&m_session, 1, &m_transport);
    application->Init2(sink.get(), nullptr, nullptr);
    // A to-do handed over as an appointment.
    auto stream = platform::createMemoryStream("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                                               "UID:pc-9\r\nSUMMARY:Buy\r\nEND:VTODO\r\n"
                                               "END:VCALENDAR\r\n");
    EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), kAppointments, 1, {}), kTaken);
    EXPECT_EQ(m_calendar->m_OutgoingAddArray.GetSize(), 0);
    // Asserted and not just expected, so the iterator found below is known to point at a record.
    ASSERT_EQ(sink->logged(9), 1);
    const auto logged = std::find_if(sink->log.begin(), sink->log.end(),
                                     [](const auto& record) { return record.type == 9; });
    EXPECT_FALSE(logged->title.isEmpty());
    EXPECT_TRUE(logged->text.contains(u"SUMMARY:Buy"_qs)) << logged->text.toStdString();
    application->Term2(nullptr);
}

// A repeat can be lost for two reasons, an option that says the phone has no repeating to-dos, or
// RRULE missing from its declaration. Either way the to-do is still sent, as a single one, and one
// warning tells of it.
TEST_F(CalendarTest, ASeriesThatGoesWithoutItsRepeatIsNamed)
{
    const QStringList withRepeats = {u"SUMMARY"_qs, u"DTSTART"_qs, u"DUE"_qs,
                                     u"RRULE"_qs,   u"EXDATE"_qs,  u"STATUS"_qs};
    const QStringList withoutRepeats = {u"SUMMARY"_qs, u"DTSTART"_qs, u"DUE"_qs, u"STATUS"_qs};
    // 10 June 2008 is a Tuesday, so the due date is the first of the four occurrences, and the
    // exception on the 17th is the second.
    const QByteArray weekly = "SUMMARY:Water the plants\r\nDUE:20080610T090000\r\n"
                              "RRULE:W1 TU #4\r\nEXDATE:20080617T090000\r\n";
    // The last row has an RRULE line with no value. That is a repeat removed on the PC and not one
    // that the phone cannot hold, so it must not raise a warning.
    struct Case
    {
        const char* title;
        std::uint32_t options;
        QStringList declared;
        QByteArray body;
        int warnings;
    } cases[] = {
        {"a phone without to-do repeats", kPhoneKeepsTimes | kToDosWithoutRepeats, withRepeats,
         weekly, 1},
        {"a phone that declares no repeat", kPhoneKeepsTimes, withoutRepeats, weekly, 1},
        {"a phone that repeats to-dos", kPhoneKeepsTimes, withRepeats, weekly, 0},
        {"a to-do that does not repeat", kPhoneKeepsTimes | kToDosWithoutRepeats, withRepeats,
         "SUMMARY:Water the plants\r\nDUE:20080610T090000\r\n", 0},
        {"a repeat taken away", kPhoneKeepsTimes | kToDosWithoutRepeats, withRepeats,
         "SUMMARY:Water the plants\r\nRRULE:\r\n", 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        declare(each.declared);
        m_connection->clientOptions = each.options;
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
        application->BindEngineSession(&m_session, 1, &m_transport);
        application->Init2(sink.get(), nullptr, nullptr);
        auto stream = platform::createMemoryStream(
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nUID:pc-4\r\n" + each.body
            + "END:VTODO\r\nEND:VCALENDAR\r\n");
        EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), kToDos, 1, {}), kTaken);

        ASSERT_EQ(m_todos->m_OutgoingAddArray.GetSize(), 1);
        auto* add = dynamic_cast<syncml::CSMLAddObject*>(m_todos->m_OutgoingAddArray.GetAt(0));
        const syncmodel::CByteStream& data = add->GetItems()->GetAt(0)->GetData();
        const QByteArray sent(reinterpret_cast<const char*>(data.GetData()), data.GetLength());
        // The rule must be in the document exactly when the record had one and nothing was
        // reported lost. The rows without W1 expect no rule although they expect no warning
        // either.
        EXPECT_EQ(sent.contains("RRULE:W1"), each.warnings == 0 && each.body.contains("W1"))
            << sent.constData();
        ASSERT_EQ(sink->logged(9), each.warnings);
        for (const auto& record : sink->log) {
            if (record.type != 9)
                continue;
            // The second number of the log record is the data type, by which the warning can be
            // traced to the to-dos.
            EXPECT_EQ(record.numbers[1], kToDos);
            EXPECT_FALSE(record.title.isEmpty());
            EXPECT_FALSE(record.text2.isEmpty());
            EXPECT_TRUE(record.text.contains(u"SUMMARY:Water the plants"_qs))
                << record.text.toStdString();
        }
        application->Term2(nullptr);
        // Empties the to-do session, and not the calendar's as in the anniversary test, because
        // that is where these records are queued.
        m_todos->m_OutgoingAddArray.DeleteAll();
        m_todos->m_EntryStatuses.DeleteAll();
    }
}

} // namespace

// Outlook tasks as vCalendar to-dos, written into the stand-in and read back, west of UTC.

#include "mapifixture.h"

#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/tasks/taskmapping.h"

#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include "support/pczone.h"

#include <QMap>

#include <optional>

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

using Properties = QMap<QString, QString>;

// A task's states as Outlook's window offers them.
constexpr std::int32_t kNotStarted = 0;
constexpr std::int32_t kInProgress = 1;
constexpr std::int32_t kComplete = 2;
constexpr std::int32_t kWaiting = 3;

class TaskMappingTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        // West of UTC a day kept at 00:00 local time is the day before in UTC.
        m_zone.emplace(pcZone());
        MapiFixture::SetUp();
        openFolder(FolderKind::Todos);
        m_zones.Load();
    }

    void TearDown() override
    {
        MapiFixture::TearDown();
        m_zone.reset();
    }

    virtual const char* pcZone() const { return "America/New_York"; }

    static std::unique_ptr<syncmodel::CEntry> todo(const Properties& properties)
    {
        return entryWith(syncmodel::kVTodo, properties);
    }

    platform::ComponentPtr<IMessage> open(const syncmodel::CByteStream& id)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        EXPECT_GE(m_tasks.UpdateTaskPropertyNames(message.get(), m_helper.get(), 5), 0);
        return message;
    }

    syncmodel::CByteStream write(const Properties& properties, bool* ignored = nullptr,
                                 const syncmodel::CByteStream& id = {})
    {
        platform::ComponentPtr<IMessage> message;
        if (id.IsEmpty()) {
            EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Task"_qs), S_OK);
            EXPECT_GE(m_tasks.UpdateTaskPropertyNames(message.get(), m_helper.get(), 5), 0);
        } else {
            message = open(id);
        }
        bool completionIgnored = false;
        EXPECT_GE(m_tasks.VersitToLocalTodo(message.get(), todo(properties).get(), id.IsEmpty(),
                                            completionIgnored, m_helper.get(), m_zones, 5),
                  0);
        if (ignored)
            *ignored = completionIgnored;
        return entryIdOf(message.get());
    }

    Properties read(const syncmodel::CByteStream& id, const QString& seriesNotRepeatedText = {})
    {
        syncmodel::CEntry entry(0, syncmodel::kVTodo);
        EXPECT_GE(m_tasks.LocalToVersitTodo(open(id).get(), &entry, m_helper.get(), m_zones, 5, {},
                                            seriesNotRepeatedText),
                  0);
        Properties properties;
        for (int index = 0; index < entry.GetData()->GetCount(); ++index)
            properties.insert(entry.GetData()->GetAt(index)->GetName(),
                              entry.GetData()->GetAt(index)->GetValue());
        return properties;
    }

    template<typename Value>
    Value stored(const syncmodel::CByteStream& id, TaskProperty property)
    {
        ULONG tags[] = {1, m_tasks.Tag(property, true)};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper->GetEntryProperties(open(id).get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                     values);
        Value value{};
        if constexpr (std::is_same_v<Value, bool>)
            m_helper->GetBooleanValue(values, value);
        else if constexpr (std::is_same_v<Value, double>)
            m_helper->GetDoubleValue(values, value);
        else if constexpr (std::is_same_v<Value, QStringList>)
            m_helper->GetMultiStringValue(values, value);
        else if constexpr (std::is_same_v<Value, QString>)
            value = storedTimeText(values);
        else
            m_helper->GetLongValue(values, value);
        m_helper->FreeBuffer(values);
        return value;
    }

    /// A stored time as the store shows it, in its own fields; empty where there is none.
    QString storedTimeText(const SPropValue* value)
    {
        FILETIME time{};
        if (m_helper->GetSysTimeValue(value, time) != S_OK)
            return {};
        return dateOf(time).Format();
    }

    /// The task's stored importance; none when it has none.
    std::optional<std::int32_t> storedImportance(const syncmodel::CByteStream& id)
    {
        ULONG tags[] = {1, PR_IMPORTANCE};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper->GetEntryProperties(open(id).get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                     values);
        std::int32_t importance = 0;
        const bool present = m_helper->GetLongValue(values, importance) == S_OK;
        m_helper->FreeBuffer(values);
        return present ? std::optional(importance) : std::nullopt;
    }

    /// Sets one property of the stored task, as Outlook's window does.
    template<typename Value>
    void setStored(const syncmodel::CByteStream& id, TaskProperty property, Value value)
    {
        SPropValue set{};
        set.ulPropTag = m_tasks.Tag(property, true);
        if constexpr (std::is_same_v<Value, double>)
            set.Value.dbl = value;
        else if constexpr (std::is_same_v<Value, bool>)
            set.Value.b = value ? 1 : 0;
        else
            set.Value.l = value;
        const platform::ComponentPtr<IMessage> message = open(id);
        ASSERT_EQ(m_helper->SetEntryProperties(message.get(), &set, 1, nullptr), S_OK);
        ASSERT_EQ(m_helper->SaveChanges(message.get(), false), S_OK);
    }

    std::optional<support::PcZone> m_zone;
    CTaskMapping m_tasks;
    syncmodel::CTimeZoneInfoHelper m_zones;
};

TEST_F(TaskMappingTest, AConfidentialTaskIsKeptPrivate)
{
    // The class that a sync brings, and the one that the task gives back.
    const std::pair<QString, QString> classes[] = {{u"PRIVATE"_qs, u"PRIVATE"_qs},
                                                   {u"CONFIDENTIAL"_qs, u"PRIVATE"_qs},
                                                   {u"PUBLIC"_qs, u"PUBLIC"_qs}};
    for (const auto& [written, kept] : classes) {
        const syncmodel::CByteStream id =
            write({{u"SUMMARY"_qs, u"Report"_qs}, {u"CLASS"_qs, written}});
        EXPECT_EQ(read(id).value(u"CLASS"_qs), kept) << written.toStdString();
    }
}

TEST_F(TaskMappingTest, ATaskWithADamagedValueIsUnreadableRatherThanWithoutIt)
{
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Report"_qs}, {u"DESCRIPTION"_qs, u"Kept"_qs}});
    ASSERT_NO_FATAL_FAILURE(damageValue(u"Tasks"_qs, id, u"0037001F"_qs));
    syncmodel::CEntry entry(0, syncmodel::kVTodo);
    EXPECT_EQ(m_tasks.LocalToVersitTodo(open(id).get(), &entry, m_helper.get(), m_zones, 5, {}, {}),
              MAPI_E_CORRUPT_DATA);
}

TEST_F(TaskMappingTest, ACategoryWithAnEscapedCommaIsOneCategory)
{
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Report"_qs}, {u"CATEGORIES"_qs, u"Work\\, Office,Family"_qs}});
    EXPECT_EQ(stored<QStringList>(id, kTaskKeywords),
              QStringList({u"Work, Office"_qs, u"Family"_qs}));
    EXPECT_EQ(read(id).value(u"CATEGORIES"_qs), u"Work\\, Office, Family"_qs);
}

TEST_F(TaskMappingTest, DaysComeBackAsTheyWereWrittenWestOfUtc)
{
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Report"_qs},
                                             {u"DTSTART"_qs, u"20300114T153000"_qs},
                                             {u"DUE"_qs, u"20300115T000000"_qs},
                                             {u"COMPLETED"_qs, u"20300116T120000"_qs},
                                             {u"PRIORITY"_qs, u"1"_qs},
                                             {u"CATEGORIES"_qs, u"Work,,Home"_qs},
                                             {u"CLASS"_qs, u"PRIVATE"_qs}});
    EXPECT_TRUE(stored<bool>(id, kTaskComplete));
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), 2);
    EXPECT_EQ(stored<double>(id, kTaskPercentComplete), 1.0);
    const Properties back = read(id);
    EXPECT_EQ(back.value(u"DTSTART"_qs), u"20300114T000000"_qs);
    EXPECT_EQ(back.value(u"DUE"_qs), u"20300115T000000"_qs);
    EXPECT_EQ(back.value(u"COMPLETED"_qs), u"20300116T000000"_qs);
    EXPECT_EQ(back.value(u"PRIORITY"_qs), u"1"_qs);
    EXPECT_EQ(back.value(u"CATEGORIES"_qs), u"Work, , Home"_qs);
    EXPECT_EQ(back.value(u"CLASS"_qs), u"PRIVATE"_qs);

    // Done again, as a phone that keeps no completion time sends it, with its due time: the task
    // keeps the day it was done.
    write({{u"DUE"_qs, u"20300115T000000"_qs}, {u"COMPLETED"_qs, u"20300115T000000"_qs}}, nullptr,
          id);
    EXPECT_TRUE(stored<bool>(id, kTaskComplete));
    EXPECT_EQ(read(id).value(u"COMPLETED"_qs), u"20300116T000000"_qs);

    // Taken back: not complete, not started, the share of a whole task set back.
    write({{u"COMPLETED"_qs, u""_qs}}, nullptr, id);
    EXPECT_FALSE(stored<bool>(id, kTaskComplete));
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kNotStarted);
    EXPECT_EQ(stored<double>(id, kTaskPercentComplete), 0.0);
    EXPECT_FALSE(read(id).contains(u"COMPLETED"_qs));
}

TEST_F(TaskMappingTest, ATaskMarkedCompleteOnNoDayReadsAsDoneByItsStatus)
{
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Report"_qs}, {u"DUE"_qs, u"20300115T000000"_qs}});
    EXPECT_FALSE(read(id).contains(u"STATUS"_qs));
    // Outlook's user marks it complete, with no day in its Date Completed box.
    setStored(id, kTaskComplete, true);
    const Properties back = read(id);
    EXPECT_EQ(back.value(u"STATUS"_qs), u"COMPLETED"_qs);
    EXPECT_FALSE(back.contains(u"COMPLETED"_qs));
    // Given a day, the day says it.
    write({{u"COMPLETED"_qs, u"20300116T120000"_qs}}, nullptr, id);
    EXPECT_EQ(read(id).value(u"COMPLETED"_qs), u"20300116T000000"_qs);
    EXPECT_FALSE(read(id).contains(u"STATUS"_qs));
}

TEST_F(TaskMappingTest, AToDoDoneByItsStatusAloneIsCompleteOnNoDayAndItsEmptyStatusTakesItBack)
{
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Mend the gate"_qs}, {u"STATUS"_qs, u"COMPLETED"_qs}});
    EXPECT_TRUE(stored<bool>(id, kTaskComplete));
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kComplete);
    EXPECT_EQ(stored<double>(id, kTaskPercentComplete), 1.0);
    EXPECT_EQ(read(id).value(u"STATUS"_qs), u"COMPLETED"_qs);

    // The status removed, as a phone's user opens the to-do again.
    write({{u"STATUS"_qs, u""_qs}}, nullptr, id);
    EXPECT_FALSE(stored<bool>(id, kTaskComplete));
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kNotStarted);
    EXPECT_FALSE(read(id).contains(u"STATUS"_qs));

    // A time that it was done says more than a status: the task is done on that day.
    write({{u"STATUS"_qs, u""_qs}, {u"COMPLETED"_qs, u"20300116T120000"_qs}}, nullptr, id);
    EXPECT_EQ(read(id).value(u"COMPLETED"_qs), u"20300116T000000"_qs);

    // A series takes no completion, from its status either.
    bool ignored = false;
    const syncmodel::CByteStream series = write({{u"SUMMARY"_qs, u"Water"_qs},
                                                 {u"DTSTART"_qs, u"20300114T000000"_qs},
                                                 {u"DUE"_qs, u"20300114T000000"_qs},
                                                 {u"RRULE"_qs, u"W1 MO #4"_qs},
                                                 {u"STATUS"_qs, u"COMPLETED"_qs}},
                                                &ignored);
    EXPECT_TRUE(ignored);
    EXPECT_FALSE(stored<bool>(series, kTaskComplete));
}

TEST_F(TaskMappingTest, AnOpenTaskFromASyncIsNotStartedUnlessItsOwnStateOrShareSaysMore)
{
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Report"_qs}});
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kNotStarted);
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusCopy), kNotStarted);

    // Outlook's user sets it waiting for someone: a change from the phone, even one that says
    // it is not done, leaves that state.
    setStored(id, kTaskStatusLast, kWaiting);
    write({{u"SUMMARY"_qs, u"Report to the board"_qs}, {u"COMPLETED"_qs, u""_qs}}, nullptr, id);
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kWaiting);

    // Done with half of it done, then taken back: in progress, as far as that half says.
    write({{u"COMPLETED"_qs, u"20300116T120000"_qs}}, nullptr, id);
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kComplete);
    setStored(id, kTaskPercentComplete, 0.5);
    write({{u"COMPLETED"_qs, u""_qs}}, nullptr, id);
    EXPECT_EQ(stored<std::int32_t>(id, kTaskStatusLast), kInProgress);
    EXPECT_EQ(stored<double>(id, kTaskPercentComplete), 0.5);
}

TEST_F(TaskMappingTest, AStartThatAPhoneGivesAtTheDueTimeStaysOffATaskWithoutOne)
{
    // New, as a phone sends a to-do that is only due.
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Report"_qs},
                                             {u"DTSTART"_qs, u"20300115T170000"_qs},
                                             {u"DUE"_qs, u"20300115T170000"_qs}});
    EXPECT_FALSE(read(id).contains(u"DTSTART"_qs));

    // Changed on the phone, which sends the stored due day as its start and no due.
    write({{u"DTSTART"_qs, u"20300115T000000"_qs}, {u"DESCRIPTION"_qs, u"Changed"_qs}}, nullptr,
          id);
    Properties back = read(id);
    EXPECT_FALSE(back.contains(u"DTSTART"_qs));
    EXPECT_EQ(back.value(u"DUE"_qs), u"20300115T000000"_qs);

    // A start of another time is the user's own.
    write({{u"DTSTART"_qs, u"20300114T090000"_qs}}, nullptr, id);
    EXPECT_EQ(read(id).value(u"DTSTART"_qs), u"20300114T000000"_qs);

    // Once the task has a start, the phone's start at the due time moves it.
    write({{u"DTSTART"_qs, u"20300115T000000"_qs}}, nullptr, id);
    back = read(id);
    EXPECT_EQ(back.value(u"DTSTART"_qs), u"20300115T000000"_qs);
}

TEST_F(TaskMappingTest, ARecurringTaskKeepsItsStartDayAndIgnoresCompletion)
{
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Water plants"_qs},
                                             {u"DTSTART"_qs, u"20300107T000000"_qs},
                                             {u"DUE"_qs, u"20300107T000000"_qs},
                                             {u"RRULE"_qs, u"W1 MO #0"_qs}});
    EXPECT_EQ(stored<std::int32_t>(id, kTaskIconIndex), 0x501);
    Properties back = read(id);
    EXPECT_EQ(back.value(u"RRULE"_qs), u"W1 MO #0"_qs);

    // Written again without DTSTART: the pattern starts on the stored day, not the day before.
    write({{u"RRULE"_qs, u"W2 MO #0"_qs}}, nullptr, id);
    back = read(id);
    EXPECT_EQ(back.value(u"RRULE"_qs), u"W2 MO #0"_qs);
    EXPECT_EQ(back.value(u"DTSTART"_qs), u"20300107T000000"_qs);

    bool ignored = false;
    write({{u"COMPLETED"_qs, u"20300110T000000"_qs}}, &ignored, id);
    EXPECT_TRUE(ignored);
    EXPECT_FALSE(stored<bool>(id, kTaskComplete));

    write({{u"RRULE"_qs, u""_qs}}, nullptr, id);
    EXPECT_EQ(stored<std::int32_t>(id, kTaskIconIndex), 0x500);
    EXPECT_FALSE(read(id).contains(u"RRULE"_qs));
}

TEST_F(TaskMappingTest, APatternThatNoRuleSaysIsNamedAndTheTaskGoesAsItIs)
{
    // The 30th is no rule's day: a month that lacks it keeps the task on its last day.
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Pay rent"_qs},
                                             {u"DTSTART"_qs, u"20300130T000000"_qs},
                                             {u"DUE"_qs, u"20300130T000000"_qs},
                                             {u"RRULE"_qs, u"MD1 30 #0"_qs}});
    ASSERT_TRUE(stored<bool>(id, kTaskRecurring));

    const Properties back = read(id, u"\"%s\" repeats on days that the phone cannot repeat on"_qs);
    EXPECT_FALSE(back.contains(u"RRULE"_qs));
    EXPECT_EQ(back.value(u"DUE"_qs), u"20300130T000000"_qs);
    EXPECT_EQ(back.value(QString::fromUtf16(syncmodel::kNotRepeatedProperty)),
              u"\"Pay rent\" repeats on days that the phone cannot repeat on"_qs);

    // The pattern stays in Outlook when the task comes back without a rule.
    write({{u"SUMMARY"_qs, u"Pay the rent"_qs}}, nullptr, id);
    EXPECT_TRUE(stored<bool>(id, kTaskRecurring));
}

TEST_F(TaskMappingTest, PriorityWithoutImportanceAndBodiesOfBlanks)
{
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Plain"_qs}, {u"DESCRIPTION"_qs, u" \r\n "_qs}});
    const Properties back = read(id);
    EXPECT_FALSE(back.contains(u"PRIORITY"_qs));
    EXPECT_FALSE(back.contains(u"DESCRIPTION"_qs));
    EXPECT_EQ(back.value(u"SUMMARY"_qs), u"Plain"_qs);
}

TEST_F(TaskMappingTest, APriorityThatNamesNoneLeavesTheTaskTheImportanceItHas)
{
    // A task of its user's without an importance, and one of high importance.
    const syncmodel::CByteStream plain = write({{u"SUMMARY"_qs, u"Book the ferry"_qs}});
    const syncmodel::CByteStream high =
        write({{u"SUMMARY"_qs, u"File the report"_qs}, {u"PRIORITY"_qs, u"1"_qs}});
    for (const syncmodel::CByteStream& id : {plain, high})
        write({{u"PRIORITY"_qs, u"0"_qs}}, nullptr, id);

    EXPECT_EQ(storedImportance(plain), std::nullopt);
    EXPECT_FALSE(read(plain).contains(u"PRIORITY"_qs));
    EXPECT_EQ(storedImportance(high), 2);
    EXPECT_EQ(read(high).value(u"PRIORITY"_qs), u"1"_qs);
}

TEST_F(TaskMappingTest, AReminderAlreadyDueIsOffUnlessTheTaskRecurs)
{
    const Properties past{{u"SUMMARY"_qs, u"Call back"_qs},
                          {u"DUE"_qs, u"20200106T000000"_qs},
                          {u"AALARM"_qs, u"20200106T090000;;;"_qs}};
    const syncmodel::CByteStream plain = write(past);
    EXPECT_FALSE(stored<bool>(plain, kTaskReminderSet));
    EXPECT_FALSE(read(plain).contains(u"AALARM"_qs));

    Properties recurring = past;
    recurring.insert(u"DTSTART"_qs, u"20200106T000000"_qs);
    recurring.insert(u"RRULE"_qs, u"W1 MO #0"_qs);
    const syncmodel::CByteStream repeating = write(recurring);
    EXPECT_TRUE(stored<bool>(repeating, kTaskRecurring));
    EXPECT_TRUE(stored<bool>(repeating, kTaskReminderSet));
    EXPECT_EQ(read(repeating).value(u"AALARM"_qs), u"20200106T090000;;;"_qs);

    // A reminder still to come stays on.
    const syncmodel::CByteStream later =
        write({{u"SUMMARY"_qs, u"Later"_qs}, {u"AALARM"_qs, u"20400106T090000;;;"_qs}});
    EXPECT_TRUE(stored<bool>(later, kTaskReminderSet));
}

TEST_F(TaskMappingTest, ARefusedReadIsLoggedWithWhatTheStoreAnswered)
{
    QStringList logged;
    const DiagnosticLog log = [&logged](const QString& title, const QString& text) {
        logged << title << text;
    };
    const platform::ComponentPtr<IMessage> deleted(new DeletedMessage);
    syncmodel::CEntry entry(0, syncmodel::kVTodo);
    EXPECT_EQ(m_tasks.LocalToVersitTodo(deleted.get(), &entry, m_helper.get(), m_zones, 5, log),
              MAPI_E_OBJECT_DELETED);
    EXPECT_EQ(logged, (QStringList{u"Outlook2::ReadSource() - LocalToVersitTodo - "
                                   "CMapiHelper::GetEntryProperties()"_qs,
                                   u"IMAPIProp::GetProps answered 0x8004010A"_qs}));
    // Without a log the read fails the same way.
    EXPECT_EQ(m_tasks.LocalToVersitTodo(deleted.get(), &entry, m_helper.get(), m_zones, 5),
              MAPI_E_OBJECT_DELETED);
}

/// Days of a past year whose summer time the zone's rules of today reckon otherwise: New York
/// ended it on 29 October 2006 where today it ends in November, Sydney kept none in 1961, and
/// Moscow kept +4 all year in 2012, where today's rules give +3.
struct PastYearDays
{
    const char* zone;
    QString start;
    QString startUtc;
    QString due;
    QString dueUtc;
    QString completedUtc;
    QString completedDay;
};

class PastYearTaskDaysTest : public TaskMappingTest,
                             public testing::WithParamInterface<PastYearDays>
{
protected:
    const char* pcZone() const override { return GetParam().zone; }
};

/// Outlook keeps a task's days unconverted, so they come back as they went whatever the year;
/// the start and due in UTC are the day's midnight by the zone's history, as the phone reckons
/// it, and a completion in UTC is done on the day that the PC's clock of that year showed.
TEST_P(PastYearTaskDaysTest, KeepTheirDay)
{
    const PastYearDays& given = GetParam();
    const QString start = given.start + u"T000000"_qs;
    const QString due = given.due + u"T000000"_qs;
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Report"_qs},
                                             {u"DTSTART"_qs, start},
                                             {u"DUE"_qs, given.dueUtc},
                                             {u"COMPLETED"_qs, given.completedUtc}});
    EXPECT_EQ(stored<QString>(id, kTaskStartDate).toStdString(), start.toStdString());
    EXPECT_EQ(stored<QString>(id, kTaskDueDate).toStdString(), due.toStdString());
    EXPECT_EQ((stored<QString>(id, kTaskCommonStart) + u'Z').toStdString(),
              given.startUtc.toStdString());
    EXPECT_EQ((stored<QString>(id, kTaskCommonEnd) + u'Z').toStdString(),
              given.dueUtc.toStdString());

    const Properties back = read(id);
    EXPECT_EQ(back.value(u"DTSTART"_qs).toStdString(), start.toStdString());
    EXPECT_EQ(back.value(u"DUE"_qs).toStdString(), due.toStdString());
    EXPECT_EQ(back.value(u"COMPLETED"_qs).toStdString(),
              (given.completedDay + u"T000000"_qs).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PastYearTaskDaysTest,
    testing::Values(
        PastYearDays{"America/New_York", u"20061101"_qs, u"20061101T050000Z"_qs, u"20061102"_qs,
                     u"20061102T050000Z"_qs, u"20061101T043000Z"_qs, u"20061031"_qs},
        PastYearDays{"Australia/Sydney", u"19610228"_qs, u"19610227T140000Z"_qs, u"19610301"_qs,
                     u"19610228T140000Z"_qs, u"19610227T133000Z"_qs, u"19610227"_qs},
        PastYearDays{"Europe/Moscow", u"20120615"_qs, u"20120614T200000Z"_qs, u"20120616"_qs,
                     u"20120615T200000Z"_qs, u"20120614T203000Z"_qs, u"20120615"_qs}));

} // namespace
} // namespace outlooktest

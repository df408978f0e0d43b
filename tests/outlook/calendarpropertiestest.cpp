// The calendar's property set on items of the stand-in: names resolved once a session, the
// classes of appointments and the identifiers of changed occurrences.

#include "mapifixture.h"

#include "mapi/helper/proptags.h"

#include "sync/engines/outlook/properties/calendarpropertyset.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "syncmodel/vobject/repeat.h"

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

// Keeps one property set for the whole test, so names resolved for the first appointment serve the
// later ones. Each helper goes through the stored item: addAppointment saves and returns the entry
// identifier, and open fetches a new message object by it.
class CalendarPropertiesTest : public MapiFixture
{
protected:
    /// A new appointment with the all-day mark, the recurring mark, the recurrence type and the
    /// recurrence structure, saved.
    syncmodel::CByteStream addAppointment(bool allDay, bool recurring, std::int32_t type,
                                          const QByteArray& recurrence = {})
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Appointment"_qs), S_OK);
        // Has to come before the first use of Tag, which gives PT_NULL for a named property as
        // long as the names are not resolved.
        EXPECT_GE(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), 0);
        const bool unicode = m_helper->IsUnicode();
        SPropValue values[4]{};
        m_helper->SetBooleanValue(&values[0], m_set.Tag(kCalSubType, unicode), allDay);
        m_helper->SetBooleanValue(&values[1], m_set.Tag(kCalRecurring, unicode), recurring);
        m_helper->SetLongValue(&values[2], m_set.Tag(kCalRecurrenceType, unicode), type);
        m_helper->SetBinaryValue(&values[3], m_set.Tag(kCalAppointmentRecur, unicode),
                                 syncmodel::CByteStream(recurrence));
        // The recurrence structure is last in the array so that a count of 3 leaves it out. An
        // appointment without one then lacks the property altogether, instead of holding an empty
        // value.
        EXPECT_EQ(m_helper->SetEntryProperties(message.get(), values, recurrence.isEmpty() ? 3 : 4,
                                               nullptr),
                  S_OK);
        EXPECT_EQ(m_helper->SaveChanges(message.get(), false), S_OK);
        return entryIdOf(message.get());
    }

    platform::ComponentPtr<IMessage> open(const syncmodel::CByteStream& id)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        return message;
    }

    CCalendarPropertySet m_set;
};

/// A weekly meeting with one deleted occurrence and one moved to an all-day event.
QByteArray weeklyWithChanges()
{
    // Ten Mondays from 4 January 2027. The exception date removes the second one, 11 January.
    syncmodel::CvRepeat rule;
    rule.Parse(u"W1 MO #10"_qs);
    rule.SetExceptionDates(u"20270111T090000"_qs);
    COutlookRepeatWrapper wrapper;
    EXPECT_EQ(
        wrapper.VersitToLocalRepeat(rule, CDateTime(2027, 1, 4, 9), CDateTime(2027, 1, 4, 10), 0),
        syncmodel::S_OK);
    CRepeatException moved;
    // An exception is tied to its series by the start it would have had, here the third Monday at
    // 09:00. The new start, midnight of the 19th, is kept apart from it.
    COutlookRepeatWrapper::DateToMinutes(CDateTime(2027, 1, 18, 9), moved.OriginalStartDate);
    COutlookRepeatWrapper::DateToMinutes(CDateTime(2027, 1, 19), moved.StartDateTime);
    // The flags name the fields that differ from the series, so SubType is set together with its
    // flag.
    moved.OverrideFlags = Override::SubType;
    moved.SubType = 1;
    wrapper.AddException(moved, false);
    QByteArray bytes;
    EXPECT_EQ(wrapper.WriteBlob(bytes), syncmodel::S_OK);
    return bytes;
}

// Follows the set through its states: unresolved, resolved, and forgotten again. The null
// arguments show when the set really asks the message for its names and when it answers from what
// it holds.
TEST_F(CalendarPropertiesTest, ResolvesOnceAndKeepsTheTags)
{
    openFolder(FolderKind::Calendar);
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->CreateMessage(message, u"IPM.Appointment"_qs), S_OK);
    EXPECT_EQ(m_set.Tag(kCalStartWhole, true), ULONG(PT_NULL));
    ASSERT_EQ(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), S_OK);
    EXPECT_TRUE(m_set.AreNamesResolved());
    const std::vector<ULONG> tags = m_set.Tags(true);
    ASSERT_EQ(tags.size(), std::size_t(kCalPropertyCount));
    EXPECT_EQ(tags[kCalEntryId], PR_ENTRYID);
    EXPECT_EQ(PROP_TYPE(tags[kCalStartWhole]), PT_SYSTIME);
    // Named properties get their identifiers from the store, at or above this bound, so the test
    // can check the range but no fixed number.
    EXPECT_GE(PROP_ID(tags[kCalStartWhole]), kFirstNamedPropertyId);
    // The flag chooses between 8-bit and Unicode strings at each request. The resolved names serve
    // both.
    EXPECT_EQ(PROP_TYPE(m_set.Tag(kCalLocation, false)), PT_STRING8);
    EXPECT_EQ(PROP_TYPE(m_set.Tag(kCalKeywords, true)), PT_MV_UNICODE);
    EXPECT_EQ(m_set.Tag(kCalSubject, false), StringPropTag(false, PR_SUBJECT));
    // Succeeds without a message or a helper because resolved names are not looked up again.
    EXPECT_EQ(m_set.UpdateCalendarPropertyNames(nullptr, nullptr, 5), S_OK);

    // The two times of an exception have no tags until SetExceptionTimeTags fills them in. The
    // entry identifier comes first in the list.
    EXPECT_EQ(m_set.ExceptionTags()[1], ULONG(PT_NULL));
    m_set.SetExceptionTimeTags();
    EXPECT_EQ(m_set.ExceptionTags(),
              (std::vector<ULONG>{PR_ENTRYID, PR_EXCEPTION_STARTTIME, PR_EXCEPTION_ENDTIME}));

    m_set.Forget();
    EXPECT_FALSE(m_set.AreNamesResolved());
    // After Forget a message is needed again, so the null that passed above now fails.
    EXPECT_EQ(m_set.UpdateCalendarPropertyNames(nullptr, m_helper.get(), 5), E_FAIL);
}

TEST_F(CalendarPropertiesTest, ClassifiesAppointmentsEventsAndAnniversaries)
{
    openFolder(FolderKind::Calendar);
    struct Case
    {
        bool allDay;
        bool recurring;
        std::int32_t type;
        std::uint16_t appointmentClass;
    };
    // The all-day mark decides first: without it even recurrence type 4 stays an appointment. With
    // it, type 4 makes an anniversary and type 3 only an event.
    const Case cases[] = {
        {false, false, 0, kClassAppointment}, {true, false, 0, kClassEvent},
        {true, true, 3, kClassEvent},         {true, true, 4, kClassAnniversary},
        {false, true, 4, kClassAppointment},
    };
    for (const Case& test : cases) {
        const syncmodel::CByteStream id = addAppointment(test.allDay, test.recurring, test.type);
        EXPECT_EQ(m_set.GetAppointmentClass(open(id).get(), m_helper.get()), test.appointmentClass)
            << test.allDay << test.recurring << test.type;
    }
    // A message that cannot be read has a class value of its own, so it is not taken for an
    // ordinary appointment.
    EXPECT_EQ(m_set.GetAppointmentClass(nullptr, m_helper.get()), kClassUnreadable);
}

TEST_F(CalendarPropertiesTest, ListsTheChangedOccurrencesOfARecurringAppointment)
{
    openFolder(FolderKind::Calendar);
    const syncmodel::CByteStream weekly = addAppointment(false, true, 1, weeklyWithChanges());
    QStringList ids;
    std::vector<std::uint8_t> types;
    ASSERT_EQ(m_set.ListOccurrenceIDs(open(weekly).get(), ids, types, 0, m_helper.get(), 5), S_OK);
    // The identifier is the series' entry identifier, a hyphen and the original day at midnight:
    // 18 January, neither the new day, the 19th, nor the hour 09:00. The deleted 11 January is not
    // listed, as it has no content of its own.
    EXPECT_EQ(ids, QStringList{weekly.GetHexString() + u"-20270118T000000"_qs});
    // The type beside each identifier is the changed occurrence's SubType, 1 for the all-day
    // event.
    EXPECT_EQ(types, std::vector<std::uint8_t>{1});

    const syncmodel::CByteStream single = addAppointment(false, false, 0);
    ids.clear();
    // S_FALSE is a success code in COM, so a caller that tests only for failure sees an item that
    // does not recur as an empty list.
    EXPECT_EQ(m_set.ListOccurrenceIDs(open(single).get(), ids, types, 0, m_helper.get(), 5),
              S_FALSE);
    EXPECT_TRUE(ids.isEmpty());

    // Recurring, but the structure cannot be read: no identifiers, and the failure.
    const syncmodel::CByteStream broken = addAppointment(false, true, 1, "\x04\x30");
    EXPECT_EQ(m_set.ListOccurrenceIDs(open(broken).get(), ids, types, 0, m_helper.get(), 5),
              syncmodel::E_FAIL);
    EXPECT_TRUE(ids.isEmpty());
}

} // namespace
} // namespace outlooktest

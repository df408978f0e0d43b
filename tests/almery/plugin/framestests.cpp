/*
 * Drives the editing frame of a calendar entry through its widgets and checks what lands in the
 * entry. A test fills the entry first; build() then gives the frame a pointer to it and loads its
 * values into the widgets. From there the test changes a widget that it finds by object name and
 * reads the outcome straight from the entry, with no save step between.
 */
#include "almery/editor/calendaritemframe.h"
#include "almery/editor/entryeditor.h"
#include "almery/editor/textedit.h"
#include "almery/model/calendaritem.h"
#include "almery/widgets/dateeditpopup.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Bits 16 to 22 of the recurrence value, one for each weekday with Monday lowest. Below them lie
// the kind of recurrence in the low byte and the interval in the byte from bit 8.
constexpr std::uint32_t kWeekdayBits = 0x7F0000;

class Frame : public testing::Test
{
protected:
    // The entry's dates and alarm must be set before this runs, because loadFromItem() is what
    // carries them into the widgets. The id "frame-test" is also the key under which phone content
    // is looked up for the frame.
    void build(int type, CCalendarItemFrame::Fields fields, bool limited = false)
    {
        entry.setType(type);
        frame.setupFrame(fields, &entry, "frame-test", limited);
        frame.loadFromItem(entry);
    }

    // Gives null when no child has both this name and this type, so a renamed widget shows up as a
    // null pointer in the tests.
    template<typename Widget>
    Widget* field(const char* name) const
    {
        return frame.findChild<Widget*>(name);
    }

    CCalendarItem entry;
    CCalendarItemFrame frame;
};

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2010, month, day), QTime(hour, minute));
}

// The distances are kept, not the days: the meeting lasts 23 hours and the alarm comes 15 minutes
// ahead, both before and after the start moves by two days.
TEST_F(Frame, MovesTheEndAndTheAlarmWithTheStart)
{
    entry.setStartDateTime(at(5, 10, 10));
    entry.setEndDateTime(at(5, 11, 9));
    entry.setAlarm(CCalendarItem::AlarmWithTone, at(5, 10, 9, 45));
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields));

    field<CDateEditPopup>("startDate")->setDate(QDate(2010, 5, 12));
    EXPECT_EQ(entry.startDateTime(), at(5, 12, 10));
    EXPECT_EQ(entry.endDateTime(), at(5, 13, 9));
    EXPECT_EQ(entry.alarmDateTime(), at(5, 12, 9, 45));
}

TEST_F(Frame, KeepsTheEndTimeOfAOneDayEntry)
{
    entry.setStartDateTime(at(5, 10, 10));
    entry.setEndDateTime(at(5, 10, 11, 30));
    entry.setAlarm(CCalendarItem::AlarmNotSet, {});
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields));
    // The frame itself is never shown, so isVisible() would be false for each child; isVisibleTo()
    // asks whether the child would appear along with the frame.
    EXPECT_FALSE(field<QWidget>("alarmDate")->isVisibleTo(&frame));

    field<CDateEditPopup>("startDate")->setDate(QDate(2010, 5, 12));
    EXPECT_EQ(entry.endDateTime(), at(5, 12, 11, 30));

    auto* alarm = field<QComboBox>("comboBoxAlarmState");
    alarm->setCurrentIndex(alarm->findData(CCalendarItem::AlarmWithTone));
    // An alarm switched on here starts at 15 minutes before the start, and the start is the moved
    // one: 10:00 on the 12th gives 9:45.
    EXPECT_EQ(entry.alarmDateTime(), at(5, 12, 9, 45));
    EXPECT_TRUE(field<QWidget>("alarmDate")->isVisibleTo(&frame));
}

TEST_F(Frame, RepeatsWeeklyOnTheStartsWeekday)
{
    entry.setStartDateTime(at(5, 20, 10)); // a Thursday
    entry.setEndDateTime(at(5, 20, 11));
    entry.setAlarm(CCalendarItem::AlarmNotSet, {});
    entry.addExceptionDate(at(5, 27, 10));
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields));
    EXPECT_FALSE(field<QWidget>("comboBoxRecurrenceIndefinite")->isVisibleTo(&frame));

    field<QComboBox>("comboBoxRecurrenceState")->setCurrentIndex(2);
    EXPECT_EQ(entry.recurrence() & 0xFF, 2u);
    // Thursday is day 4 counted from Monday as 1, so its bit is 16 + 3 = 19. Choosing the
    // recurrence also drops the exception dates, which belonged to the earlier state.
    EXPECT_EQ(entry.recurrence() & kWeekdayBits, 1u << (16 + 3));
    EXPECT_TRUE(entry.exceptionDates().isEmpty());
    EXPECT_TRUE(field<QWidget>("comboBoxRecurrenceIndefinite")->isVisibleTo(&frame));
    EXPECT_EQ(field<QLabel>("labelRecurrenceInterval")->text(), "Interval (weeks): ");

    field<QComboBox>("comboBoxRecurrenceState")->setCurrentIndex(0);
    EXPECT_EQ(entry.recurrence(), 0u);
    EXPECT_FALSE(entry.recurrenceEndDate().isValid());
    EXPECT_FALSE(field<QWidget>("comboBoxRecurrenceInterval")->isVisibleTo(&frame));
}

// The interval has one byte in the recurrence value. Unclamped, 300 << 8 is 0x12C00, which sets
// bit 16 and would read as Monday; so the byte stops at 255 and interval() gives the full 300.
TEST_F(Frame, KeepsALongDailyIntervalOutOfTheWeekdayBits)
{
    entry.setStartDateTime(at(5, 20, 10));
    entry.setEndDateTime(at(5, 20, 11));
    entry.setAlarm(CCalendarItem::AlarmNotSet, {});
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields));
    field<QComboBox>("comboBoxRecurrenceState")->setCurrentIndex(1);
    auto* interval = field<QComboBox>("comboBoxRecurrenceInterval");
    interval->setCurrentIndex(interval->findData(300));
    EXPECT_EQ(entry.interval(), 300);
    EXPECT_EQ((entry.recurrence() >> 8) & 0xFF, 255u);
    EXPECT_EQ(entry.recurrence() & kWeekdayBits, 0u);
}

TEST_F(Frame, OffersLessOnALimitedPhone)
{
    entry.setStartDateTime(at(5, 20, 10));
    entry.setEndDateTime(at(5, 20, 11));
    entry.setAlarm(CCalendarItem::AlarmSilent, at(5, 20, 9));
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields), true);
    // A limited frame has no such widget at all, so the lookup gives null; this is not a check for
    // a hidden one.
    EXPECT_FALSE(field<QWidget>("comboBoxRecurrenceInterval"));
    auto* alarm = field<QComboBox>("comboBoxAlarmState");
    ASSERT_EQ(alarm->count(), 2);
    EXPECT_EQ(alarm->currentText(), "With Tone");
    EXPECT_EQ(entry.alarmState(), CCalendarItem::AlarmSilent) << "until the user changes it";
}

TEST_F(Frame, FollowsTheMonthOfBirth)
{
    entry.setStartDateTime(QDateTime(QDate(2010, 3, 31), QTime(0, 0)));
    entry.setEndDateTime(entry.startDateTime());
    entry.setDescription("1975");
    entry.setAlarm(CCalendarItem::AlarmNotSet, {});
    build(CCalendarItem::Birthday,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::BirthdayFields));

    auto* month = field<QComboBox>("m_pComboBoxMonthOfBirth");
    auto* day = field<QComboBox>("m_pComboBoxDayOfBirth");
    month->setCurrentIndex(1);
    // March 31 has no counterpart in February 2010, so the day is cut to the 28th, and the day
    // list shrinks with it.
    EXPECT_EQ(entry.startDateTime().date(), QDate(2010, 2, 28));
    EXPECT_EQ(day->count(), 28);
    EXPECT_EQ(day->currentText(), "28");

    auto* alarm = field<QComboBox>("comboBoxAlarmState");
    alarm->setCurrentIndex(alarm->findData(CCalendarItem::AlarmWithTone));
    EXPECT_EQ(entry.alarmDateTime(), QDateTime(QDate(2010, 2, 28), QTime(8, 0)));
}

TEST_F(Frame, CutsTheDescriptionAtThePhonesLength)
{
    // Filed under the id that build() passes to setupFrame(), so this limit reaches the frame.
    CEntryEditor::loadPhoneContent("frame-test",
                                   "<c><field_data><f value=\"770\"><max_length>5</max_length></f>"
                                   "</field_data></c>");
    entry.setStartDateTime(at(5, 20, 10));
    entry.setEndDateTime(at(5, 20, 11));
    entry.setAlarm(CCalendarItem::AlarmNotSet, {});
    build(CCalendarItem::Meeting,
          CCalendarItemFrame::Fields::fromInt(CCalendarItemFrame::MeetingFields));
    auto* description = field<CTextEdit>("textEditDescription");
    description->setPlainText("ab\ncdefgh");
    // The line break counts as one character towards the limit of 5, although the entry stores it
    // as two and so ends up with 6.
    EXPECT_EQ(description->toPlainText(), "ab\ncd");
    EXPECT_EQ(description->textCursor().position(), 5);
    EXPECT_EQ(entry.description(), "ab\r\ncd");
}

} // namespace

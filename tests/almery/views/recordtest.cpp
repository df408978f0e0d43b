/*
 * Checks calendar records without a view or a model: how a uid is compared, copied and turned into
 * a key, and what tool tip each kind of entry yields. Expected dates and times are formatted with
 * the patterns of CSystemDateTime, so the checks follow whatever formats it gives.
 */
#include "almery/model/defaultcalendaritem.h"
#include "corbane/services/systemdatetime.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

CDefaultCalendarItem record(int category, const QDateTime& start, const QDateTime& end,
                            const QString& subject)
{
    CDefaultCalendarItem item;
    item.setCategory(category);
    item.setStartDateTime(start);
    item.setEndDateTime(end);
    item.setSubject(subject);
    return item;
}

QString dateText(const QDateTime& moment)
{
    return moment.toString(CSystemDateTime::Instance()->getShortDateFormat(false));
}

QString timeText(const QDateTime& moment)
{
    return moment.toString(CSystemDateTime::Instance()->getTimeFormat(false));
}

TEST(CalendarRecord, UidsAreKeysAndCopies)
{
    const uchar bytes[] = {0x01, 0xAB};
    CDefaultCalendarItem first;
    first.setUid(2, bytes);
    first.setItemNumber(1);
    CDefaultCalendarItem second = first;
    second.setItemNumber(2);
    // The key is the uid in lower-case hex, two digits a byte. A copied record keeps the uid,
    // while its item number can change on its own.
    EXPECT_EQ(first.key(), u"01ab"_qs);
    EXPECT_TRUE(first.hasSameUid(second));
    EXPECT_FALSE(first.hasSameItemNumber(second));

    uchar* copy = nullptr;
    // copyUid hands over an array that the caller must free with delete[].
    ASSERT_EQ(second.copyUid(&copy), 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(copy), 2), QByteArray("\x01\xab", 2));
    delete[] copy;

    const CDefaultCalendarItem none;
    EXPECT_EQ(none.key(), QString());
    // Two records without a uid do not count as the same, even though both keys are empty.
    EXPECT_FALSE(none.hasSameUid(CDefaultCalendarItem()));
    EXPECT_EQ(none.copyUid(&copy), 0);
    // The pointer still held the freed array, so null here shows that copyUid resets it when there
    // is nothing to copy.
    EXPECT_EQ(copy, nullptr);
}

TEST(CalendarRecord, ToolTipsByCategory)
{
    using Category = CDefaultCalendarItem::Category;
    CDefaultCalendarItem meeting = record(Category::MeetingCategory, at(2010, 5, 20, 10),
                                          at(2010, 5, 20, 11, 30), u"Review"_qs);
    meeting.setLocation(u"Room 4"_qs);
    CDefaultCalendarItem birthday =
        record(Category::BirthdayCategory, at(2010, 5, 20), at(2010, 5, 21), u"Anna"_qs);
    birthday.setDescription(u"1970"_qs);
    birthday.setOccurrenceDateTime(at(2010, 5, 20));
    CDefaultCalendarItem unknownYear = birthday;
    unknownYear.setDescription(u"soon"_qs);
    CDefaultCalendarItem weekly =
        record(Category::MeetingCategory, at(2010, 5, 20, 22), at(2010, 5, 21, 1), u"Night"_qs);
    weekly.setRecurring(true);
    weekly.setOccurrenceDateTime(at(2010, 6, 3, 22));
    const QString dateTime = CSystemDateTime::Instance()->getShortDateFormat(false) + u' '
                             + CSystemDateTime::Instance()->getTimeFormat(false);

    // Memo ends are exclusive, so 20 to 23 May reads as 20 to 22, and a single day gets no date.
    // The age is the occurrence's year less the year in the description, 2010 - 1970 = 40, and is
    // dropped when the description is no number. The recurring meeting keeps its three hours but
    // moves to its occurrence, 3 June 22:00 to 4 June 01:00, with dates as it crosses midnight. A
    // text of 150 characters is cut to 100 and three dots.
    const struct
    {
        CDefaultCalendarItem item;
        QString expected;
    } cases[] = {
        {record(Category::MemoCategory, at(2010, 5, 20), at(2010, 5, 21), u"Memo"_qs), u"Memo"_qs},
        {record(Category::MemoCategory, at(2010, 5, 20), at(2010, 5, 23), u"Memo"_qs),
         dateText(at(2010, 5, 20)) + u'-' + dateText(at(2010, 5, 22)) + u" Memo"_qs},
        {meeting, timeText(at(2010, 5, 20, 10)) + u'-' + timeText(at(2010, 5, 20, 11, 30))
                      + u" Review (Room 4)"_qs},
        {record(Category::ReminderCategory, at(2010, 5, 20, 8), at(2010, 5, 20, 8), u"Call"_qs),
         timeText(at(2010, 5, 20, 8)) + u" Call"_qs},
        {birthday, u"Anna 40"_qs},
        {unknownYear, u"Anna"_qs},
        {weekly, at(2010, 6, 3, 22).toString(dateTime) + u'-' + at(2010, 6, 4, 1).toString(dateTime)
                     + u" Night"_qs},
        {record(Category::MemoCategory, at(2010, 5, 20), at(2010, 5, 21), QString(150, u'x')),
         QString(100, u'x') + u"..."_qs},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.item.toolTipText(), test.expected);
}

} // namespace

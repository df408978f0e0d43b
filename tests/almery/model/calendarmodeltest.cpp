/*
 * Exercises CCalendarModel the way its views use it. Entries come in through takeReadEntries or
 * the staging list, are filtered by type and then shown as cells. Views work with lighter graphic
 * records, which the model matches to its entries again when one is moved or activated, and it
 * answers with signals. Other tests cover merging of updates by uid and the temporary vCalendar
 * file behind drag and clipboard data.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/recurrence.h"
#include "corbane/filter/listroles.h"
#include "support/files.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace almerytest;

// Builds the uid from the number, so two entries with the same number count as the same entry when
// the model merges updates or drops duplicates. The number goes into one byte, so keep it below
// 256.
CCalendarItem stored(int number, int type, const QDateTime& start, const QDateTime& end,
                     const QString& subject = u"Subject"_qs)
{
    CCalendarItem item = entry(type, start, end, subject);
    item.setItemNumber(number);
    const uchar uid[] = {uchar(number), 0xAB};
    item.setUid(2, uid);
    return item;
}

// Gives each test an empty model and a short way to fill it and to read a cell.
class CalendarModelTest : public testing::Test
{
protected:
    // Goes through the model's normal entrance, so the type filter and the reset of the views
    // apply here as well.
    void fill(const QList<CCalendarItem>& entries) { model.takeReadEntries(entries); }

    // A row or column outside the table yields an invalid index and is passed on like that, which
    // lets a test ask for a missing row.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role);
    }

    // Declared before the model so that it is built first and destroyed last.
    PhoneLibraries libraries;
    CCalendarModel model;
};

// What a cell shows can differ from what the entry stores: line ends are unified, long tooltips
// are cut, and the end of an all-day entry is moved back.
TEST_F(CalendarModelTest, TheColumnsShowTheEntry)
{
    CCalendarItem memo = stored(1, CCalendarItem::Memo, at(2010, 5, 1, 0), at(2010, 5, 3, 0));
    memo.setDescription(u"one\r\ntwo"_qs);
    // One character over the limit: the tooltip keeps 70 and adds three dots.
    memo.setSubject(QString(71, u'x'));
    // Has the item number 0. Its row counts, but its subject cell stays without a value although
    // the entry has a subject.
    CCalendarItem unread = stored(0, CCalendarItem::Reminder, at(2010, 5, 1), at(2010, 5, 1));
    fill({memo, unread});

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 10);
    EXPECT_EQ(cell(0, CCalendarModel::TypeColumn).toString(), u"Memo");
    EXPECT_EQ(cell(0, CCalendarModel::DescriptionColumn).toString(), u"one\ntwo");
    // The memo ends at midnight on 3 May, which is exclusive. The cell shows the last second of 2
    // May, so that the user does not see a day that is no longer covered.
    EXPECT_EQ(cell(0, CCalendarModel::EndColumn).toDateTime(), at(2010, 5, 2, 23, 59, 59));
    EXPECT_EQ(cell(0, CCalendarModel::StartColumn, SortValueRole).toDateTime(), at(2010, 5, 1, 0));
    EXPECT_EQ(cell(0, CCalendarModel::RecurrenceColumn).toString(), u"None");
    EXPECT_EQ(cell(0, CCalendarModel::SubjectColumn, Qt::ToolTipRole).toString(),
              QString(70, u'x') + u"..."_qs);
    EXPECT_EQ(cell(0, CCalendarModel::TypeColumn, Qt::ToolTipRole).toString(), u"Memo1");
    EXPECT_EQ(cell(0, 0, CCalendarModel::kItemNumberRole), 1);

    EXPECT_FALSE(cell(1, CCalendarModel::SubjectColumn).isValid());
    EXPECT_EQ(cell(1, CCalendarModel::SubjectColumn, Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(cell(1, 0, ColumnFlagsRole), 1);
    EXPECT_FALSE(cell(5, 0).isValid());
}

// Beyond the ten columns there is no title, yet the two roles for the filter still answer with
// plain numbers, so a caller need not check the section first.
TEST_F(CalendarModelTest, TheHeaderTellsTheColumnKinds)
{
    EXPECT_EQ(model.headerData(9, Qt::Horizontal).toString(), u"Recurrence end date");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, ColumnTypeRole), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, ColumnTypeRole), 6);
    EXPECT_FALSE(model.headerData(12, Qt::Horizontal).isValid());
    EXPECT_EQ(model.headerData(12, Qt::Horizontal, ColumnTypeRole), 1);
    EXPECT_EQ(model.headerData(12, Qt::Horizontal, DefaultColumnRole), 0);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, DefaultColumnRole), 1);
}

// The filter works while entries are taken in, so it is set before fill. Of the types 1, 3 and 4
// only the second is not supported and never becomes a row.
TEST_F(CalendarModelTest, OnlySupportedTypesReachTheRowsAndTheViewsAreReset)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.setSupportedTypes({CCalendarItem::Meeting, CCalendarItem::Memo});
    fill({stored(1, 1, at(2010, 5, 1), at(2010, 5, 1, 10)),
          stored(2, 3, at(2010, 5, 2, 0), at(2010, 5, 3, 0)),
          stored(3, 4, at(2010, 5, 3, 0), at(2010, 5, 4, 0))});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(1, 0, CCalendarModel::kItemNumberRole), 3);
    // One reset and one layout change for setting the types and filling together: views are told
    // once and not per entry.
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(layouts.size(), 1);

    *model.stagingList(false) = {stored(4, 1, at(2010, 5, 1), at(2010, 5, 1, 10))};
    // The second way in: the staging list is filled first and then taken over. It replaces the
    // rows instead of adding to them, hence one row and not three, and it is empty afterwards. The
    // same flag has to be passed to both calls.
    model.itemsListUpdated(false);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.stagingList(false)->isEmpty());

    model.clearItems();
    EXPECT_EQ(model.rowCount(), 0);
}

// An update whose uid is known replaces its row in place; one with a new uid goes to the end. The
// views hear of an insertion only for the latter.
TEST_F(CalendarModelTest, UpdatesReplaceByUidAndAddTheRest)
{
    fill({stored(1, 1, at(2010, 5, 1), at(2010, 5, 1, 10)),
          stored(2, 1, at(2010, 5, 2), at(2010, 5, 2, 10)),
          stored(3, 1, at(2010, 5, 3), at(2010, 5, 3, 10))});
    CCalendarItem changed = stored(3, 1, at(2010, 5, 3), at(2010, 5, 3, 10), u"changed"_qs);
    CCalendarItem added = stored(9, 1, at(2010, 5, 9), at(2010, 5, 9, 10), u"added"_qs);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QList<CCalendarItem> updates{changed, added};
    model.updateCalendarItems(&updates);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(2, CCalendarModel::SubjectColumn).toString(), u"changed");
    ASSERT_EQ(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row: index 3, right behind the three that were
    // there.
    EXPECT_EQ(inserted[0][1].toInt(), 3);
}

// A view hands back a changed graphic record and the distance moved in seconds. The model finds
// the entry, adapts its rule and alarm and sends the result as a signal, or sends nothing if the
// rule does not allow the change.
TEST_F(CalendarModelTest, MovingAnEntryInAViewFollowsItsRule)
{
    CCalendarItem weekly = stored(1, 1, at(2010, 5, 3, 9), at(2010, 5, 3, 10));
    std::uint32_t word = rule(almery::kRecurrenceWeekly, 1);
    // Day 1 is Monday, the weekday of 3 May 2010, so rule and start agree before the move.
    almery::addRecurrenceWeekday(word, 1);
    weekly.setRecurrence(word);
    weekly.setInterval(0); // the step of the rule stands in
    weekly.setAlarm(CCalendarItem::AlarmWithTone, at(2010, 5, 3, 8, 45));
    CCalendarItem daily = stored(2, 1, at(2010, 5, 4, 9), at(2010, 5, 4, 10));
    daily.setRecurrence(rule(almery::kRecurrenceDaily));
    daily.setInterval(1);
    fill({weekly, daily});
    QSignalSpy updated(&model, &CCalendarModel::Sig_EventUpdatedInView);

    CDefaultCalendarItem moved = CCalendarModel::toGraphicItem(weekly);
    moved.setStartDateTime(at(2010, 5, 5, 9));
    moved.setEndDateTime(at(2010, 5, 5, 10));
    model.updateItemFromView(moved, 2 * 86400);
    ASSERT_EQ(updated.size(), 1);
    const auto result = updated[0][0].value<CCalendarItem>();
    // The weekdays are in bits 16 to 23, with Monday as the lowest. Two days on from Monday is
    // Wednesday, bit 2; the Monday bit must be gone.
    EXPECT_EQ(result.recurrence() >> 16 & 0xFF, 1u << 2);
    // The alarm moves along and keeps its lead of 15 minutes.
    EXPECT_EQ(result.alarmDateTime(), at(2010, 5, 5, 8, 45));

    CDefaultCalendarItem stretched = CCalendarModel::toGraphicItem(daily);
    // Now lasts from 09:00 on 4 May to 10:00 on 5 May, 25 hours, and would overlap the next day's
    // occurrence.
    stretched.setEndDateTime(at(2010, 5, 5, 10));
    model.updateItemFromView(stretched, 0);
    EXPECT_EQ(updated.size(), 1) << "a daily entry may not last two days";
}

// Each mimeData call writes a new file and sends one ClearTempFile and one TemporaryFileCreated.
// The private format is there even before a tag has been set.
TEST_F(CalendarModelTest, DragDataIsAVCalendarFileWithThePrivateTag)
{
    const CCalendarItem one = stored(1, 1, at(2010, 5, 1), at(2010, 5, 1, 10), u"one"_qs);
    const CCalendarItem two = stored(2, 1, at(2010, 5, 2), at(2010, 5, 2, 10), u"two"_qs);
    fill({one, two});
    QSignalSpy cleared(&model, &CCalendarModel::ClearTempFile);
    QSignalSpy created(&model, &CCalendarModel::TemporaryFileCreated);

    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0, 0), model.index(0, 3)}));
    ASSERT_EQ(drag->urls().size(), 1);
    const QString path = drag->urls()[0].toLocalFile();
    EXPECT_TRUE(path.endsWith(u"/CalendarItems.VCS"));
    // Both indexes belong to row 0 and the entry is written twice: this overload goes by index, so
    // a caller that passes several cells of a row gets the entry as many times.
    EXPECT_EQ(support::readFile(path).count("SUMMARY:one"), 2);
    EXPECT_TRUE(drag->hasFormat(u"{E22AFCEC-F907-493e-8A8A-737F32ECC07D}"_qs));

    model.setClipboardTag(u"350000000000001"_qs);
    CCalendarItem noUid = two;
    noUid.clearUid();
    // The overload for entries is stricter: the second copy of the same uid and the entry without
    // a uid are left out, so four entries become two events.
    std::unique_ptr<QMimeData> copy(model.mimeData(QList<CCalendarItem>{one, two, one, noUid}));
    const QString second = copy->urls()[0].toLocalFile();
    // The first file is still on disk, and the new one gets a name of its own instead of
    // overwriting it.
    EXPECT_TRUE(second.endsWith(u"/CalendarItems(1).VCS"));
    const QByteArray text = support::readFile(second);
    EXPECT_EQ(text.count("BEGIN:VEVENT"), 2);
    EXPECT_EQ(copy->data(u"{E22AFCEC-F907-493e-8A8A-737F32ECC07D}"_qs), "350000000000001");
    EXPECT_EQ(cleared.size(), 2);
    EXPECT_EQ(created.size(), 2);
    // The names are compared literally above, so the test takes its files away again before the
    // next run.
    QFile::remove(path);
    QFile::remove(second);
}

// Graphic records hold only part of an entry, so the model looks up the full one before it passes
// it on. A record that matches nothing gives an entry with the number 0.
TEST_F(CalendarModelTest, ViewActionsReachTheModelsSignals)
{
    const CCalendarItem one = stored(1, 1, at(2010, 5, 1), at(2010, 5, 1, 10), u"one"_qs);
    fill({one});
    QSignalSpy activated(&model, &CCalendarModel::Sig_graphicItemActivated);
    model.activateGraphicItem(CCalendarModel::toGraphicItem(one));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].value<CCalendarItem>().subject(), u"one");
    EXPECT_EQ(model.findItem(CDefaultCalendarItem()).itemNumber(), 0);

    CDefaultCalendarItem occurrence = CCalendarModel::toGraphicItem(one);
    occurrence.setRecurring(true);
    // The view supplies only the day of the occurrence, at midnight. The entry that comes back has
    // its occurrence on 8 May at the entry's own time of day.
    occurrence.setDisplayDateTime(at(2010, 5, 8, 0));
    EXPECT_EQ(model.itemsFromGraphicItems({occurrence}).value(0).occurrenceDateTime(),
              at(2010, 5, 8));
}

} // namespace

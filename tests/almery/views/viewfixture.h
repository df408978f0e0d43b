#pragma once

#include "almery/fixtures.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/model/recurrence.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "styleapi/corvix.h"
#include "support/wait.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <memory>

namespace almerytest {

/// The boxes of a scene, by their subjects.
inline QList<CEventItem*> entryItems(QGraphicsScene* scene, const QString& subject = {})
{
    QList<CEventItem*> items;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
        auto* entry = dynamic_cast<CEventItem*>(item);
        if (entry && (subject.isEmpty() || entry->entry().subject() == subject))
            items.append(entry);
    }
    return items;
}

/// A weekly meeting with an alarm, whose box has three icons to show.
inline CCalendarItem meetingWithIcons(const QDateTime& start, qint64 seconds,
                                      const QString& subject)
{
    const int weekday = 1 << (start.date().dayOfWeek() - 1);
    CCalendarItem item = series(start, rule(almery::kRecurrenceWeekly, 1, weekday), 1, seconds);
    item.setAlarm(CCalendarItem::AlarmWithTone, start.addSecs(-900));
    item.setSubject(subject);
    return item;
}

/// The bold width of the first three characters of a subject and an ellipsis.
inline int readableStartWidth(const QString& subject, QFont font)
{
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(subject.left(3) + QChar(0x2026));
}

/// The row of the main grid in which the box starts; -1 for none.
inline int startRow(const CGenericView& view, const CEventItem* item)
{
    auto* cell = dynamic_cast<CCellItem*>(item->parentItem());
    int column = -1;
    int row = -1;
    if (!cell || !view.mainGrid()->findCell(cell, column, row))
        return -1;
    return row;
}

/// A page of one kind over a calendar model, under the workspace style, shown at a fixed size.
template<typename View, typename Layout>
class ViewFixture : public testing::Test
{
protected:
    ViewFixture()
    {
        QApplication::setStyle(corvix::kStyleKey);
        CGraphicModel::setFirstDayOfTheWeek(Qt::Monday);
        CGraphicModel::setFirstWeekOfTheYear(0);
    }
    ~ViewFixture() override
    {
        view.reset();
        QApplication::setStyle("Fusion");
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    /// Shows the entries on the page of `date` and waits until they are placed.
    /// Entries read from a phone have their uids; these get their row numbers.
    void show(QList<CCalendarItem> entries, QDate date, QSize size = {480, 640})
    {
        for (qsizetype row = 0; row < entries.size(); ++row) {
            const QByteArray uid = QByteArray::number(row + 1);
            if (!entries[row].uid().isValid())
                entries[row].setUid(int(uid.size()), reinterpret_cast<const uchar*>(uid.data()));
        }
        model.takeReadEntries(entries);
        view = std::make_unique<View>(nullptr);
        view->resize(size);
        view->show();
        view->doActivated(GraphicViews(view->viewType()));
        view->setModel(&layout);
        goTo(date);
    }

    void goTo(QDate date)
    {
        view->doDateChanged(date);
        ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    }

    QList<CEventItem*> boxes(const QString& subject = {}) const
    {
        return entryItems(view->mainScene(), subject) + entryItems(view->allDayScene(), subject);
    }

    CCalendarModel model;
    Layout layout{&model};
    std::unique_ptr<View> view;
};

} // namespace almerytest

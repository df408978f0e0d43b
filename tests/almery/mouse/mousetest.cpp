// Moving and stretching entries with real pointer events, under a window manager.

#include "almery/views/viewfixture.h"

#include "almery/model/layout/daymodel.h"
#include "almery/views/dayview.h"
#include "almery/views/graphicview.h"
#include "support/process.h"
#include "support/screenshot.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

namespace {

using namespace almerytest;
using support::waitUntil;

void xdotool(const QStringList& arguments)
{
    support::run(u"xdotool"_qs, arguments);
}

void moveTo(QPoint point)
{
    xdotool({u"mousemove"_qs, QString::number(point.x()), QString::number(point.y())});
}

class EntryGestures : public ViewFixture<CDayView, CDayModel>
{
protected:
    void SetUp() override
    {
        CCalendarItem meeting = entry(CCalendarItem::Meeting, at(2011, 3, 9, 9, 15),
                                      at(2011, 3, 9, 10, 15), u"Standup"_qs);
        const uchar uid[] = {1, 2, 3, 4};
        meeting.setUid(4, uid);
        show({meeting}, QDate(2011, 3, 9), {420, 700});
        view->move(100, 100);
        view->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return view->isActiveWindow(); }));
        ASSERT_EQ(boxes().size(), 1);
        box = boxes().first();
        view->mainPane()->ensureVisible(box, 0, 0);
        QObject::connect(&model, &CCalendarModel::Sig_EventUpdatedInView,
                         [&](const CCalendarItem& item) { updates.append(item); });
    }

    void TearDown() override
    {
        xdotool({u"mouseup"_qs, u"1"_qs});
        EXPECT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::NoButton; }));
    }

    /// A scene point of the main pane on the screen.
    QPoint onScreen(QPointF scenePoint) const
    {
        const CGraphicView* pane = view->mainPane();
        return pane->viewport()->mapToGlobal(pane->mapFromScene(scenePoint));
    }

    QPointF rowPoint(int row, qreal x) const
    {
        const CCellItem* cell = view->mainGrid()->cellAt(0, row);
        return cell->mapToScene(QPointF(x, cell->rect().height() / 2));
    }

    /// Hovers the scene point until the view shows that cursor. The window manager may still be
    /// placing the window when a gesture begins, so the screen point is found anew each time.
    [[nodiscard]] bool hoverUntil(QPointF scenePoint, Qt::CursorShape shape) const
    {
        return waitUntil([&] {
            const QPoint point = onScreen(scenePoint);
            moveTo(point - QPoint(0, 3));
            moveTo(point);
            support::processPendingEvents();
            return view->cursor().shape() == shape;
        });
    }

    /// Hovers `fromScene` until the cursor shows the handle, then drags to `toScene` in steps.
    void drag(QPointF fromScene, QPointF toScene, Qt::CursorShape handle)
    {
        ASSERT_TRUE(hoverUntil(fromScene, handle));
        const QPoint from = onScreen(fromScene);
        const QPoint to = onScreen(toScene);
        xdotool({u"mousedown"_qs, u"1"_qs});
        ASSERT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::LeftButton; }));
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            moveTo(from + (to - from) * step / kSteps);
            support::processPendingEvents();
        }
        support::screenshot(*view, u"almery-day-view-dragging"_qs);
        xdotool({u"mouseup"_qs, u"1"_qs});
        ASSERT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::NoButton; }));
    }

    CEventItem* box = nullptr;
    QList<CCalendarItem> updates;
};

TEST_F(EntryGestures, MovingByTheTopEdgeKeepsTheMinutesAndTheDuration)
{
    const QPointF top = box->mapToScene(QPointF(box->rect().width() / 2, 1));
    drag(top, rowPoint(22, top.x()), Qt::OpenHandCursor);
    ASSERT_TRUE(waitUntil([&] { return !updates.isEmpty(); }));
    EXPECT_EQ(updates.last().startDateTime(), at(2011, 3, 9, 11, 15));
    EXPECT_EQ(updates.last().endDateTime(), at(2011, 3, 9, 12, 15));
}

TEST_F(EntryGestures, StretchingTheBottomEdgeChangesOnlyTheEnd)
{
    const QPointF bottom =
        box->mapToScene(QPointF(box->rect().width() / 2, box->rect().height() - 1));
    drag(bottom, rowPoint(23, bottom.x()), Qt::SizeVerCursor);
    ASSERT_TRUE(waitUntil([&] { return !updates.isEmpty(); }));
    const CCalendarItem& changed = updates.last();
    EXPECT_EQ(changed.startDateTime(), at(2011, 3, 9, 9, 15));
    EXPECT_GT(changed.endDateTime(), at(2011, 3, 9, 10, 30));
    EXPECT_EQ(changed.endDateTime().time().minute() % 30, 0);
}

} // namespace

namespace {

/// Drags an entry by its middle out of the view, as a file that another program can take.
class DragOut : public EntryGestures
{
protected:
    void SetUp() override
    {
        EntryGestures::SetUp();
        QObject::connect(&model, &CCalendarModel::TemporaryFileCreated,
                         [&](const QString& path) { files.append(path); });
    }

    void dragOut(CEventItem* entry)
    {
        // The plain arrow is also the cursor before any hover has arrived, so first show the view
        // sees the pointer on this entry by its move handle, then leave the handle for the body.
        ASSERT_TRUE(hoverUntil(entry->mapToScene(QPointF(entry->rect().width() / 2, 1)),
                               Qt::OpenHandCursor));
        ASSERT_TRUE(hoverUntil(entry->mapToScene(entry->rect().center()), Qt::ArrowCursor));
        const QPoint middle = onScreen(entry->mapToScene(entry->rect().center()));
        // The drag runs its own loop until the button goes up; this lets it go once it has begun.
        QTimer release;
        QObject::connect(&release, &QTimer::timeout, [&] {
            if (!files.isEmpty()) {
                release.stop();
                xdotool({u"mousemove_relative"_qs, u"0"_qs, u"8"_qs, u"mouseup"_qs, u"1"_qs});
            }
        });
        release.start(50);
        xdotool({u"mousedown"_qs, u"1"_qs});
        ASSERT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::LeftButton; }));
        // The drag carries the selected entries, so the press must have reached the entry.
        ASSERT_TRUE(waitUntil([&] { return entry->isSelected(); }));
        for (int step = 1; step <= 6 && files.isEmpty(); ++step) {
            moveTo(middle + QPoint(0, 8 * step));
            support::processPendingEvents();
        }
        ASSERT_TRUE(waitUntil([&] { return !files.isEmpty(); }));
        ASSERT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::NoButton; }));
    }

    QStringList files;
};

TEST_F(DragOut, DraggingTheMiddleOfAnEntryCarriesItOutOfTheView)
{
    dragOut(box);
    QFile dragged(files.first());
    ASSERT_TRUE(dragged.open(QIODevice::ReadOnly));
    const QByteArray carried = dragged.readAll();
    EXPECT_TRUE(carried.contains("Standup")) << carried.toStdString();
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(DragOut, TheNextClickAfterADragOutSelectsWhatItHits)
{
    dragOut(box);
    // Below the entry: a cell of the afternoon. Delete and Edit act on what is selected.
    const QPoint cell = onScreen(rowPoint(30, box->mapToScene(box->rect().center()).x()));
    moveTo(cell);
    support::processPendingEvents();
    xdotool({u"click"_qs, u"1"_qs});
    EXPECT_TRUE(waitUntil([&] { return !box->isSelected(); }));
}

} // namespace

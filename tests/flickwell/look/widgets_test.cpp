/*
 * Exercises the custom widgets one by one, mostly through events sent straight to them or input
 * from QTest, and checks their signals, state, geometry or pixels. drop() and dragBy() build the
 * event sequences for the phone picture and the window border. EntryRecorder stands between a
 * delegate and the real style to capture what it is asked to draw. The look is installed before
 * each test of the fixture.
 */
#include "flickwell/theme/look.h"
#include "flickwell/widgets/comboboxbutton.h"
#include "flickwell/widgets/comboboxitemdelegate.h"
#include "flickwell/widgets/phoneimage.h"
#include "flickwell/widgets/scrolllabel.h"
#include "flickwell/widgets/taskprogressbar.h"
#include "flickwell/widgets/windowborder.h"
#include "support/files.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

using namespace flickwell;

namespace {

class Widgets : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(installLook()); }
};

// Plays a drag as a window system would: the drop is sent only if the enter event was accepted.
// Returns true only if the drop was accepted as well and settled on copying.
bool drop(QWidget& target, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // The events keep just a pointer to this data, so it has to outlive both.
    QMimeData dragged;
    dragged.setUrls(urls);

    // Copy and move are both offered, with Shift held, which normally asks for a move. The target
    // has to choose the copy itself.
    QDragEnterEvent enter({}, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                          Qt::ShiftModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent release({}, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                       Qt::ShiftModifier);
    QApplication::sendEvent(&target, &release);
    return release.isAccepted() && release.dropAction() == Qt::CopyAction;
}

// Sends a press and a single move without a release, so each call starts a new drag with its own
// press.
void dragBy(QWidget& widget, QPoint start, QPoint travel)
{
    // Taken before the press, so the global positions do not depend on how the widget moves during
    // the drag.
    const QPoint origin = widget.mapToGlobal(start);
    QMouseEvent press(QEvent::MouseButtonPress, start, origin, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    QMouseEvent move(QEvent::MouseMove, start + travel, origin + travel, Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &move);
}

} // namespace

TEST_F(Widgets, PhoneImageTakesOnlyExistingVideosWhileActive)
{
    // The space, the umlaut and the capital suffix must not keep the file from being recognised as
    // a video.
    const QString video = support::writeFile("my clip ä.AVI", "x");
    const QString text = support::writeFile("notes.txt", "x");
    CPhoneImage image;
    QSignalSpy dropped(&image, &CPhoneImage::filesDropped);

    // A new picture starts out inactive and refuses even a good file.
    EXPECT_FALSE(drop(image, {video}));
    image.setInactive(false);
    // One unsuitable path rejects the whole drop; the good video beside it is not passed on.
    // Below, the second path has a fitting suffix but no file behind it.
    EXPECT_FALSE(drop(image, {video, text}));
    EXPECT_FALSE(drop(image, {video, video + ".gone.mp4"}));
    EXPECT_TRUE(dropped.isEmpty());

    EXPECT_TRUE(drop(image, {video}));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), QStringList{video});
}

TEST_F(Widgets, TaskBarFollowsTheOldestTask)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    CTaskProgressBar bar;
    QSignalSpy changed(&bar, &CTaskProgressBar::taskChanged);

    bar.addConversionTask("/videos/a.avi", first, /*thenCopy=*/true);
    // A value beyond the range ends up as 100.
    bar.conversionProgressSlot(250);
    EXPECT_EQ(bar.value(), 100);
    // The first task is still to be copied, so it stays the current one although its conversion is
    // over.
    bar.finishTask(first, /*stopped=*/false);
    bar.addConversionTask("/videos/b.avi", second, /*thenCopy=*/false);
    bar.addCopyTask("a.mp4", first);
    bar.setCopyProgress(30);
    // This belongs to the second task, the one now converting. It is kept for later while the bar
    // goes on showing the 30 of the first.
    bar.conversionProgressSlot(70);
    // The one signal came from the first task; its change from conversion to copying and the
    // arrival of the second gave none.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(bar.currentTaskName(), "a.avi");
    EXPECT_EQ(bar.value(), 30);

    bar.removeTask(first);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(bar.currentTaskId(), second);
    // The 70 reported while the task was waiting appears as soon as it moves up.
    EXPECT_EQ(bar.value(), 70);

    // Without a copy to follow, finishing the conversion ends the task and leaves none.
    bar.finishTask(second, /*stopped=*/false);
    EXPECT_EQ(bar.currentTaskKind(), Transfer::NoTask);
}

TEST_F(Widgets, ProgressBarFillsFromItsLeadingEnd)
{
    CProgressBar bar;
    // Half of 135 is 67.5, so column 67 is the exact middle and stays unfilled in both directions.
    // The fill ends at 66 from the left and, mirrored, begins at 68 from the right.
    bar.setFixedSize(135, 15);
    bar.setValue(50);
    const QImage leftToRight = bar.grab().toImage();
    bar.setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = bar.grab().toImage();

    const QColor filled = leftToRight.pixelColor(66, 7);
    EXPECT_NE(leftToRight.pixelColor(67, 7), filled);
    EXPECT_NE(rightToLeft.pixelColor(67, 7), filled);
    EXPECT_EQ(rightToLeft.pixelColor(68, 7), filled);
}

TEST_F(Widgets, DropDownChoosesByPressAndKeepsItsChoiceAfterEscape)
{
    CComboBoxButton button;
    CComboBoxMenu* menu = button.menu();
    // The doubled ampersand is the menu's escape for a single one, which is how currentText() has
    // to return it.
    for (const char* name : {"First", "Tom && Ann"})
        menu->addAction(name)->setData(name);
    button.selectByData("First");
    button.show();
    QSignalSpy triggered(&button, &CComboBoxButton::triggered);

    // Queued before showMenu(), because the input has to arrive while that call is still running;
    // the checks follow directly after it. The point 5 pixels above the bottom lies on the last
    // entry, and a press without a release is enough to choose it.
    QTimer::singleShot(0, menu, [menu] {
        QTest::mousePress(menu, Qt::LeftButton, {}, {40, menu->height() - 5});
    });
    button.showMenu();
    EXPECT_EQ(triggered.size(), 1);
    EXPECT_EQ(button.currentText(), "Tom & Ann");

    QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Escape); });
    button.showMenu();
    EXPECT_EQ(triggered.size(), 1);
    // Escape neither sends a second signal nor resets the choice to the first entry.
    EXPECT_EQ(menu->currentIndex(), 1);
}

TEST_F(Widgets, LabelScrollsOnlyWhileItsTextIsTooWide)
{
    CScrollLabel label;
    label.setFixedWidth(80);
    label.setText("Transferring a video with a long name");
    EXPECT_TRUE(label.isScrolling());
    // The short text fits in the 80 pixels, so the scrolling begun by the long one has to stop.
    label.setText("Idle");
    EXPECT_FALSE(label.isScrolling());
}

/// Notes the menu entries that it is asked to draw.
class EntryRecorder : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The element is checked too, because other parts of a menu are drawn with the same type
        // of option.
        if (const auto* entry = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            entry && element == CE_MenuItem)
            entries.append(*entry);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mutable because drawControl() is const.
    mutable QList<QStyleOptionMenuItem> entries;
};

TEST_F(Widgets, PhoneListRowsArePaintedAsMenuEntriesWithOneIcon)
{
    QStandardItemModel phones;
    // The tag and the ampersand must reach the style unchanged, neither read as markup nor
    // escaped.
    phones.appendRow(new QStandardItem("KV-500 <b>&"));
    QImage canvas(200, 20, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QStyleOptionViewItem row;
    row.rect = canvas.rect();
    row.direction = Qt::RightToLeft;

    ComboBoxItemDelegate delegate;
    // Painting has to work before a style or an icon is set. The single entry recorded later comes
    // from the second call.
    delegate.paint(&painter, row, phones.index(0, 0));

    EntryRecorder style;
    const QIcon icon(QPixmap(16, 16));
    delegate.setStyle(&style);
    delegate.setIcon(&icon);
    delegate.paint(&painter, row, phones.index(0, 0));
    ASSERT_EQ(style.entries.size(), 1);
    const QStyleOptionMenuItem& entry = style.entries.first();
    EXPECT_EQ(entry.text, "KV-500 <b>&");
    EXPECT_EQ(entry.menuItemType, QStyleOptionMenuItem::Normal);
    EXPECT_EQ(entry.checkType, QStyleOptionMenuItem::NotCheckable);
    EXPECT_EQ(entry.maxIconWidth, 16);
    EXPECT_FALSE(entry.icon.isNull());
    EXPECT_EQ(entry.direction, Qt::RightToLeft);
    EXPECT_EQ(entry.rect, canvas.rect());
}

TEST_F(Widgets, BorderResizesWithinTheWindowsLimits)
{
    QWidget window;
    window.setMinimumSize(200, 100);
    window.setGeometry(100, 100, 300, 200);
    CWindowBorder left(&window, Qt::transparent, Qt::LeftEdge, true, 8);

    // The left edge moves by 50, so x goes from 100 to 150 and the width from 300 to 250. The
    // vertical 30 is ignored away from the corners.
    dragBy(left, {1, 100}, {50, 30});
    EXPECT_EQ(window.geometry(), QRect(150, 100, 250, 200));
    // Starts in the top corner, so both edges move. The width stops at the minimum of 200, and as
    // the right edge stays at 400, x becomes 200 and not 650. The top rises by 20, from 100 to 80,
    // and the height grows to 220.
    dragBy(left, {1, 3}, {500, -20});
    EXPECT_EQ(window.geometry(), QRect(200, 80, 200, 220));

    // A border that may not resize leaves the window as it is and does not track the mouse.
    CWindowBorder still(&window, Qt::transparent, Qt::LeftEdge, false, 8);
    dragBy(still, {1, 100}, {-50, 0});
    EXPECT_EQ(window.geometry(), QRect(200, 80, 200, 220));
    EXPECT_FALSE(still.hasMouseTracking());
}

TEST_F(Widgets, BorderCornersMoveTwoEdges)
{
    QWidget window;
    window.resize(300, 200);
    const CWindowBorder right(&window, Qt::transparent, Qt::RightEdge, true, 8);
    // The strip is 3 wide and lies inside the window, at 300 - 3 = 297.
    EXPECT_EQ(right.geometry(), QRect(297, 0, 3, 200));
    // With 8 as the last argument, y 8 and y 192, which is 200 - 8, still move the right edge
    // alone, while 3 and 195 lie in the corners and add the top or bottom edge.
    const struct
    {
        int y;
        Qt::Edges edges;
    } cases[] = {{3, Qt::RightEdge | Qt::TopEdge},
                 {8, Qt::RightEdge},
                 {100, Qt::RightEdge},
                 {192, Qt::RightEdge},
                 {195, Qt::RightEdge | Qt::BottomEdge}};
    for (const auto& [y, edges] : cases)
        EXPECT_EQ(right.hitTest({1, y}), edges) << y;
}

// Tab controls: the strip's rows, the pages below them, the skin's pieces and the body's colour.

#include "controlfixture.h"

#include "ostrel/controls/tabctrl.h"
#include "ostrel/core/zeltlib.h"

#include "support/wait.h"

#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr std::uint32_t kMultiLine = 0x50010200;
constexpr std::uint32_t kSingleLine = 0x50010000;

CZeltTabSkinDef testDefinition()
{
    CZeltTabSkinDef definition;
    // Each slot gets its own id, counted up from 6500, so a probe's colour tells which piece was
    // drawn there. Tests break a single slot by giving it 6999.
    for (int slot = 0; slot < CZeltTabSkinDef::kSlotCount; ++slot)
        definition.m_nBitmapIds[std::size_t(slot)] = 6500 + std::uint32_t(slot);
    definition.m_clrText = 0x000000;
    definition.m_clrSelectedText = 0xFFFFFF;
    return definition;
}

class Tabs : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        skin.SetSkinDef(testDefinition());
        skin.Load();
    }
    // Pages, style and skin are all in place before the control attaches to the widget. The widget
    // is also kept in tabs for the test body.
    QTabWidget* add(std::uint32_t style, const QStringList& titles, QSize size = {300, 160})
    {
        tabs = new QTabWidget(&parent);
        tabs->setGeometry(QRect(QPoint(10, 10), size));
        for (const QString& title : titles)
            tabs->addTab(new QWidget, title);
        setWindowStyle(tabs, style);
        control.SetSkin(&skin);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(control.SubclassWindow(tabs));
        return tabs;
    }
    // The rectangle stays null when the control does not fill it in, for instance when the tab
    // does not exist.
    QRect rectOf(int index) const
    {
        QRect rectangle;
        control.GetItemRect(index, rectangle);
        return rectangle;
    }

    // Declared before the control, which is given its address, so it is destroyed after it.
    CZeltTabSkin skin;
    CZeltTabCtrl control;
    QTabWidget* tabs = nullptr;
};

const QStringList kFour = {QStringLiteral("General"), QStringLiteral("Contacts"),
                           QStringLiteral("Calendar"), QStringLiteral("Notes")};
const QStringList kEight = {QStringLiteral("General"),   QStringLiteral("Contacts"),
                            QStringLiteral("Calendar"),  QStringLiteral("Notes"),
                            QStringLiteral("Bookmarks"), QStringLiteral("Messages"),
                            QStringLiteral("Files"),     QStringLiteral("Advanced")};

} // namespace

TEST_F(Tabs, OneRowOfTabsAtLeastFiftyWideAndTwentyFourHigh)
{
    add(kSingleLine, {QStringLiteral("A"), QStringLiteral("Contacts and groups")});
    EXPECT_EQ(control.GetRowCount(), 1);
    // "A" needs far less than 50 pixels, so this is the minimum; the longer title below has to go
    // beyond it.
    EXPECT_EQ(rectOf(0).width(), 50);
    EXPECT_EQ(rectOf(0).height(), 24);
    EXPECT_GT(rectOf(1).width(), 50);
    EXPECT_EQ(rectOf(1).left(), rectOf(0).left() + rectOf(0).width());
    EXPECT_FALSE(tabs->tabBar()->isVisible()) << "the strip is the control's";
    // The style handed to add() lacks this bit, so the control itself has set it.
    EXPECT_EQ(windowStyle(tabs) & CZeltTabCtrl::TCS_OWNERDRAWFIXED,
              CZeltTabCtrl::TCS_OWNERDRAWFIXED);
}

TEST_F(Tabs, EightTabsInANarrowSheetMakeTwoRowsAndEachOpensItsPage)
{
    add(kMultiLine, kEight, {330, 200});
    parent.show();
    ASSERT_EQ(control.GetRowCount(), 2);
    const int bottom = control.layout().GetStripBottom();
    // The margin of 2 and two rows of 24 put the body at 50.
    EXPECT_EQ(bottom, 2 + 2 * 24);
    for (int index = 0; index < 8; ++index) {
        // Read anew for each tab, because a click can exchange the rows: the selected tab's row
        // moves down to the body, and rectangles taken earlier no longer hold.
        const QRect rectangle = rectOf(index);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, rectangle.center());
        EXPECT_EQ(tabs->currentIndex(), index);
        EXPECT_EQ(rectOf(index).top() + 24, bottom) << "the selected row lies next to the body";
        ASSERT_TRUE(support::waitUntil([&] { return tabs->currentWidget()->isVisible(); }));
        EXPECT_GE(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)).y(), bottom)
            << "its page lies below the strip";
    }
    // Each row fills the width.
    int rowEnd = 0;
    for (int index = 0; index < 8; ++index)
        rowEnd = std::max(rowEnd, rectOf(index).left() + rectOf(index).width());
    // left() + width() is one past the last column, while QRect::right() would be one less. The
    // rows end 2 pixels before the control's edge.
    EXPECT_EQ(rowEnd, 330 - 2);
    // The point lies in the margin above and left of the tabs, where no tab is hit.
    EXPECT_EQ(control.HitTest(QPoint(1, 1)), -1);
}

// Without arrows to scroll it, a row that ran past the control would leave its last tabs out of
// reach: the widest tabs narrow instead, their texts shortened, and each still opens its page.
TEST_F(Tabs, ASingleRowTooWideForTheControlNarrowsItsWidestTabs)
{
    const QStringList titles = {QStringLiteral("Synchronisation"), QStringLiteral("Notes"),
                                QStringLiteral("Files and Folders"),
                                QStringLiteral("Windows Contacts and Windows Calendar")};
    add(kSingleLine, titles, {330, 200});
    parent.show();
    ASSERT_EQ(control.GetRowCount(), 1);
    const QRect notes = rectOf(1);
    EXPECT_EQ(notes.width(), 50) << "a tab narrower than the others keeps its width";
    const QRect last = rectOf(3);
    // All four have to end by 328. Notes keeps its 50, so the other three have 278 pixels at most
    // between them, less than 93 each on average.
    EXPECT_LE(last.left() + last.width(), 330 - 2);
    EXPECT_EQ(last.width(), rectOf(2).width()) << "the widest share what is left";
    for (int index = 0; index < titles.size(); ++index) {
        // Narrowing stops at the minimum width, so the middle of each tab can still be clicked.
        EXPECT_GE(rectOf(index).width(), 50);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, rectOf(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
    }
}

TEST_F(Tabs, TheBodysColourIsTheSelectedMiddlesCornerAsAColorref)
{
    add(kSingleLine, kFour);
    // The picture's 0x123456 has its red, 0x12, in the high byte. A COLORREF keeps red in the low
    // byte, which gives 0x563412.
    EXPECT_EQ(sendSkinMessage(tabs, kGetBackgroundColourMessage), 0x563412);
    EXPECT_EQ(pixelOf(tabs, {150, 120}), 0x123456u) << "the body's fill";

    CZeltTabSkinDef withoutMiddle = testDefinition();
    // The colour is read from this piece, so without it the skin answers with a fixed colour,
    // although it is invalid as a whole.
    withoutMiddle.m_nBitmapIds[CZeltTabSkinDef::kSelectedMiddle] = 6999;
    CZeltTabSkin other;
    other.SetSkinDef(withoutMiddle);
    other.Load();
    EXPECT_EQ(other.GetBackgroundColor(), 0x00F0E6E6u);
    EXPECT_FALSE(other.IsValid());

    CZeltTabCtrl bare;
    auto* plain = new QTabWidget(&parent);
    bare.SubclassWindow(plain);
    EXPECT_EQ(sendSkinMessage(plain, kGetBackgroundColourMessage), 0) << "no skin";
}

TEST_F(Tabs, ARowsPiecesAndSeparatorsFollowTheSelection)
{
    add(kSingleLine, kFour);
    tabs->setCurrentIndex(1);
    const QImage picture = pictureOf(tabs);
    // All probes read one picture, drawn once with the second tab selected. The mask drops the
    // alpha.
    auto pixel = [&](QPoint at) { return picture.pixel(at) & 0xFFFFFF; };
    const QRect first = rectOf(0);
    const QRect selected = rectOf(1);
    const QRect third = rectOf(2);
    const QRect last = rectOf(3);
    EXPECT_EQ(pixel({first.left() - 1, first.top() + 5}), shown(0x000010)) << "left end";
    EXPECT_EQ(pixel({first.left() + 20, first.top() + 5}), shown(0x000020)) << "middle";
    // Each separator lies in the last column of the tab before it. Three pictures are told apart:
    // before the selected tab, after it, and between two tabs that are not selected.
    EXPECT_EQ(pixel({first.right(), first.top() + 1}), shown(0x404000))
        << "the separator before the selected tab, from its top";
    // The selected tab is probed one row below its top, the other tabs' middles and ends five rows
    // below theirs.
    EXPECT_EQ(pixel({selected.left() + 10, selected.top() + 1}), shown(0x002000));
    EXPECT_EQ(pixel({selected.right(), selected.top() + 1}), shown(0x505000));
    EXPECT_EQ(pixel({third.right(), third.top() + 5}), shown(0x606000));
    EXPECT_EQ(pixel({last.right() - 1, last.top() + 5}), shown(0x000030)) << "right end";
    EXPECT_EQ(pixel({1, 100}), shown(0x0a0000)) << "the body's left edge";
}

TEST_F(Tabs, AMissingPieceLeavesTheStockLook)
{
    CZeltTabSkinDef broken = testDefinition();
    // One missing piece is enough to give up the skin, although the other slots still name
    // pictures that load.
    broken.m_nBitmapIds[CZeltTabSkinDef::kTabMiddle] = 6999;
    skin.SetSkinDef(broken);
    skin.Load();
    CZeltTabSkin fresh;
    fresh.SetSkinDef(broken);
    fresh.Load();
    tabs = new QTabWidget(&parent);
    tabs->addTab(new QWidget, QStringLiteral("General"));
    control.SetSkin(&fresh);
    ASSERT_TRUE(control.SubclassWindow(tabs));
    // isVisible() is true only once the parents are shown too.
    parent.show();
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    QRect rectangle;
    EXPECT_TRUE(control.GetItemRect(0, rectangle));
    // Without a usable skin the rectangles are those of Qt's own tab bar. tabRect() counts from
    // the bar's corner, so the bar's position is added to reach the control's coordinates.
    EXPECT_EQ(rectangle, tabs->tabBar()->tabRect(0).translated(tabs->tabBar()->pos()));
}

TEST_F(Tabs, TheFocusRectangleShowsOnTheSelectedTabWhileTheControlHasTheFocus)
{
    add(kSingleLine, kFour);
    parent.show();
    parent.activateWindow();
    // A widget gets the keyboard focus only in the active window, and activation arrives later as
    // an event.
    ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    // The control may have taken the focus when the window was shown; the first picture needs it
    // without.
    tabs->clearFocus();
    // Only the inside of the selected tab is compared, moved up by 2 and inset by 3 pixels, so a
    // change elsewhere in the control does not count.
    const QRect selected = rectOf(0).translated(0, -2).adjusted(3, 3, -3, -3);
    const QImage without = pictureOf(tabs).copy(selected);
    tabs->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return tabs->hasFocus(); }));
    EXPECT_NE(pictureOf(tabs).copy(selected), without);
    tabs->clearFocus();
    EXPECT_EQ(pictureOf(tabs).copy(selected), without);
}

TEST_F(Tabs, InSeveralRowsTabsRiseThreePixelsAndTheRowsBehindReachFurtherDown)
{
    add(kMultiLine, kEight, {330, 200});
    ASSERT_EQ(control.GetRowCount(), 2);
    // The first tab is selected, so its row is the one next to the body and the other row stands
    // behind it.
    tabs->setCurrentIndex(0);
    const QImage picture = pictureOf(tabs);
    auto pixel = [&](int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; };
    // The last tab of the row away from the body, clear of the selected tab in front.
    QRect behind;
    for (int index = 0; index < 8; ++index) {
        // No break: the last match is wanted, as it lies farthest from the first tab.
        if (rectOf(index).top() == CZeltTabLayout::kTopMargin)
            behind = rectOf(index);
    }
    ASSERT_FALSE(behind.isNull()) << "a tab of the row away from the body";
    const int x = behind.center().x();
    // The piece starts 3 pixels above the rectangle and its middle 4 pixels below the piece's top,
    // so the middle begins at top + 1. The next probe, at top + 0, still lies above it.
    EXPECT_EQ(pixel(x, behind.top() - 3 + 4), shown(0x000020)) << "its middle, 3 pixels up";
    EXPECT_NE(pixel(x, behind.top() - 3 + 3), shown(0x000020));
    // The first row under the tab's own rectangle. The piece is 24 + 6 = 30 high and starts at top
    // - 3, so it reaches top + 26, while the middle of the row in front begins only at top + 25.
    EXPECT_EQ(pixel(x, behind.top() + 24), shown(0x000020))
        << "6 pixels taller, down behind the row in front";
    const QRect selected = rectOf(0);
    EXPECT_EQ(pixel(selected.left() + 10, selected.top() - 3), shown(0x002000))
        << "the selected tab rises too";
}

TEST_F(Tabs, ItemsKeepTheirPicturesBytesAndHighlightBesideTheirTexts)
{
    add(kSingleLine, kFour);
    QPixmap red(8, 8), blue(8, 8), green(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    green.fill(Qt::green);
    // Images are numbered by position: red 0, blue 1, green 2. Tab 1 gets green below.
    control.SetImageList({QIcon(red), QIcon(blue), QIcon(green)});
    EXPECT_FALSE(control.SetItemExtra(2)) << "only while there are no tabs";

    TabItem item;
    // The mask names the fields that SetItem takes over and that GetItem fills in.
    item.mask = TabItem::kImage | TabItem::kParam | TabItem::kText;
    item.image = 2;
    // Ten bytes, of which a tab keeps the first eight as long as no other size has been set.
    item.param = QByteArray::fromHex("0102030405060708090a");
    item.text = QStringLiteral("Phone");
    ASSERT_TRUE(control.SetItem(1, item));
    EXPECT_TRUE(control.HighlightItem(3, true));
    EXPECT_FALSE(control.HighlightItem(4, true)) << "no such tab";
    EXPECT_FALSE(tabs->tabIcon(1).isNull()) << "the stock look shows it";

    TabItem read;
    read.mask = TabItem::kImage | TabItem::kParam | TabItem::kText | TabItem::kState;
    // Only the state bits named here are reported. Pressed stands for the selected tab, so tab 1
    // reads 0, tab 3 highlighted and tab 0 pressed.
    read.stateMask = TabItem::kPressed | TabItem::kHighlighted;
    ASSERT_TRUE(control.GetItem(1, read));
    EXPECT_EQ(read.text, QStringLiteral("Phone"));
    EXPECT_EQ(read.image, 2);
    EXPECT_EQ(read.param, QByteArray::fromHex("0102030405060708")) << "cut to the extra bytes";
    EXPECT_EQ(read.state, 0u);
    ASSERT_TRUE(control.GetItem(3, read));
    EXPECT_EQ(read.state, TabItem::kHighlighted);
    ASSERT_TRUE(control.GetItem(0, read));
    EXPECT_EQ(read.state, TabItem::kPressed) << "the selected tab";
    EXPECT_EQ(read.image, -1);

    // Taking a picture out moves the later ones down, and a tab of the removed one shows none.
    control.RemoveImage(0);
    ASSERT_TRUE(control.GetItem(1, read));
    EXPECT_EQ(read.image, 1);
    control.RemoveImage(1);
    ASSERT_TRUE(control.GetItem(1, read));
    EXPECT_EQ(read.image, -1);
    EXPECT_TRUE(tabs->tabIcon(1).isNull());

    // The extra size can change only while there are no tabs, so the same call that failed above
    // now succeeds.
    ASSERT_TRUE(control.DeleteAllItems());
    EXPECT_TRUE(control.SetItemExtra(2));
    TabItem added;
    added.mask = TabItem::kText | TabItem::kParam;
    added.text = QStringLiteral("New");
    added.param = QByteArray("\x07", 1);
    EXPECT_EQ(control.InsertItem(0, added), 0);
    TabItem back;
    back.mask = TabItem::kParam | TabItem::kText;
    ASSERT_TRUE(control.GetItem(0, back));
    EXPECT_EQ(back.text, QStringLiteral("New"));
    // One byte was stored with a size of two, so a zero follows it. The length is given because a
    // QByteArray made from the bare literal would end before that zero.
    EXPECT_EQ(back.param, QByteArray("\x07\x00", 2)) << "filled up to the extra bytes";
}

TEST_F(Tabs, ARightToLeftRowIsTheLeftToRightOneMirrored)
{
    CZeltTabSkinDef definition = testDefinition();
    // Ends with a line along their outer side, which a piece drawn as stored would turn inwards.
    const std::pair<int, std::uint32_t> facing[] = {
        {CZeltTabSkinDef::kBodyLeft, 6520},     {CZeltTabSkinDef::kBodyRight, 6521},
        {CZeltTabSkinDef::kSelectedLeft, 6522}, {CZeltTabSkinDef::kSelectedRight, 6523},
        {CZeltTabSkinDef::kTabLeft, 6524},      {CZeltTabSkinDef::kTabRight, 6525},
    };
    for (const auto& [slot, id] : facing)
        definition.m_nBitmapIds[std::size_t(slot)] = id;
    skin.SetSkinDef(definition);
    skin.Load();
    parent.show();
    const auto pictureUnder = [&](int layout) {
        // Set before the control and its widget are made, so both start out under this layout.
        layOutRightToLeft(layout == 1);
        CZeltTabCtrl tabControl;
        // Without titles: letters are never mirrored.
        auto* widget = new QTabWidget(&parent);
        widget->setGeometry(10, 10, 300, 160);
        for (int i = 0; i < 3; ++i)
            widget->addTab(new QWidget, QString());
        setWindowStyle(widget, kSingleLine);
        tabControl.SetSkin(&skin);
        EXPECT_TRUE(tabControl.SubclassWindow(widget));
        // Both without the focus rectangle: the first control shown would take the focus.
        widget->setFocusPolicy(Qt::NoFocus);
        // The middle one of three tabs, so the selection stays in place when the row is mirrored.
        tabControl.SetCurSel(1);
        widget->show();
        // Showing the widget leaves events in the queue; they are handled before the picture is
        // taken.
        support::processPendingEvents();
        const QImage picture = pictureOf(widget);
        // Deleted before the second call, which puts its widget in the same place.
        delete widget;
        return picture;
    };
    const QImage leftToRight = pictureUnder(0);
    const QImage rightToLeft = pictureUnder(1);
    ASSERT_FALSE(leftToRight.isNull());
    // The picture has to be uneven, or the next comparison would also hold for a row that was
    // never mirrored.
    EXPECT_NE(leftToRight, leftToRight.mirrored(true, false));
    EXPECT_EQ(rightToLeft, leftToRight.mirrored(true, false));
}

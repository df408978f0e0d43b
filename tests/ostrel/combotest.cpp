// Combo boxes: painted from their skin by state, their rows drawn flat, and a tooltip for rows
// too long to show.

#include "controlfixture.h"

#include "ostrel/controls/comboboxctrl.h"
#include "ostrel/controls/skinpieces.h"
#include "ostrel/core/zeltlib.h"

#include "support/wait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace ostrel;
using namespace ostreltest;

namespace {

// Holds one combo box at a time with the control attached to it. The widget belongs to the parent
// and the control to the fixture, so the control is destroyed first and detaches from a living
// widget.
class Combos : public ControlTest
{
protected:
    CZeltComboBoxCtrl& add(bool editable = false)
    {
        combo = new QComboBox(&parent);
        combo->setEditable(editable);
        // Placed 30 high on purpose: attaching brings the height to the 24 of the caps and leaves
        // the width at 160.
        combo->setGeometry(10, 10, 160, 30);
        control = std::make_unique<CZeltComboBoxCtrl>();
        EXPECT_TRUE(control->SubclassWindow(combo));
        return *control;
    }
    // Row 12 is the middle of a box 24 high, so only the column decides which piece is read.
    QRgb at(int x) const { return pixelOf(combo, {x, 12}); }
    void activate()
    {
        parent.show();
        parent.activateWindow();
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    }

    QComboBox* combo = nullptr;
    std::unique_ptr<CZeltComboBoxCtrl> control;
};

} // namespace

TEST_F(Combos, TheBoxTakesItsCapsHeightAndKeepsItsWidth)
{
    add();
    EXPECT_EQ(combo->size(), QSize(160, 24));
    EXPECT_EQ(at(2), shown(0x100010)) << "left cap";
    EXPECT_EQ(at(80), shown(0x200020)) << "stretched middle";
    EXPECT_EQ(at(150), shown(0x300030)) << "right cap";
}

TEST_F(Combos, TheStateAndTheFocusPickTheStateSkin)
{
    add();
    activate();
    // A focused box is drawn as hot, so the focus must go first or the hover check would pass
    // without any hover.
    combo->clearFocus();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(combo, &enter);
    EXPECT_EQ(at(2), shown(0x700070)) << "hot";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(combo, &press);
    EXPECT_EQ(control->GetState(), kComboPressed);
    EXPECT_EQ(at(2), shown(0xA000A0)) << "pressed";
    // The press has opened the list. It has to be closed, the pointer taken out and the focus
    // cleared before the box counts as normal again.
    combo->hidePopup();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(combo, &leave);
    combo->clearFocus();
    EXPECT_EQ(at(2), shown(0x100010)) << "normal";
    combo->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return control->HasFocus(); }));
    EXPECT_EQ(at(2), shown(0x700070)) << "focused, drawn as hot";
}

TEST_F(Combos, TheSelectedItemShowsBetweenTheCapsAndTheItemCallsReachTheBox)
{
    CZeltComboBoxCtrl& box = add();
    const QRgb middle = shown(0x200020);
    // Looks only at the middle, between the left cap of 6 columns and the right one of 20.
    // Unselected, that part is one flat colour, so whatever differs from it is text.
    auto inkBetweenCaps = [&] {
        const QImage picture = pictureOf(combo);
        return partNotOf(picture.copy(6, 0, 160 - 26, 24), middle);
    };
    EXPECT_EQ(box.AddItem(QStringLiteral("Contacts")), 0);
    EXPECT_EQ(box.AddItem(QStringLiteral("Calendar")), 1);
    combo->setItemData(1, 42);
    EXPECT_EQ(box.GetCount(), 2);
    // Returns the new index, or −1 for no selection. An index out of range, such as 9 with two
    // items, also gives −1 and clears the selection that was there.
    EXPECT_EQ(box.SetCurSel(-1), -1);
    EXPECT_TRUE(inkBetweenCaps().isEmpty()) << "no selection, no text";
    EXPECT_EQ(box.SetCurSel(1), 1);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(combo->currentData().toInt(), 42) << "item data stays the box's";
    EXPECT_FALSE(inkBetweenCaps().isEmpty());
    QString text;
    // The return value is the number of characters copied, 8 for "Calendar". Asking for the length
    // of an item that does not exist gives −1.
    EXPECT_EQ(box.GetLBText(1, text), 8);
    EXPECT_EQ(text, QStringLiteral("Calendar"));
    EXPECT_EQ(box.GetLBTextLen(5), -1);
    EXPECT_EQ(box.SetCurSel(9), -1);
    EXPECT_EQ(box.GetCurSel(), -1);
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
}

TEST_F(Combos, AnEditableBoxKeepsItsEditFieldBetweenTheCaps)
{
    CZeltComboBoxCtrl& box = add(true);
    parent.show();
    support::processPendingEvents();
    ASSERT_TRUE(box.editWindow());
    // The field starts right after the left cap, at 6. Its width is the box less the right cap of
    // 20 and another 10: 130 in a box of 160, and 170 after the resize to 200.
    EXPECT_EQ(box.editWindow()->geometry(), QRect(6, 7, 160 - 20 - 10, 16));
    combo->resize(200, 24);
    support::processPendingEvents();
    EXPECT_EQ(box.editWindow()->geometry(), QRect(6, 7, 200 - 20 - 10, 16));
}

TEST_F(Combos, ARightToLeftBoxIsTheLeftToRightOneMirrored)
{
    useTheme(QStringLiteral("Kavrel"));
    parent.show();
    // Builds the box anew for each layout. The control goes before the widget it is attached to,
    // and the direction is set before add() so that the new box starts with it. Deleting the null
    // pointer of the first round does nothing.
    const auto remake = [&](int layout, bool editable) -> CZeltComboBoxCtrl& {
        control.reset();
        delete combo;
        layOutRightToLeft(layout == 1);
        CZeltComboBoxCtrl& box = add(editable);
        // Both in the normal state: the first box shown would take the focus.
        combo->setFocusPolicy(Qt::NoFocus);
        combo->show();
        support::processPendingEvents();
        return box;
    };
    remake(0, false);
    const QImage leftToRight = pictureOf(combo);
    remake(1, false);
    const QImage rightToLeft = pictureOf(combo);
    ASSERT_FALSE(leftToRight.isNull());
    // The arrow cap's picture is not symmetric: a piece drawn as stored would show.
    EXPECT_NE(leftToRight, leftToRight.mirrored(true, false));
    EXPECT_EQ(rightToLeft, leftToRight.mirrored(true, false));

    const CZeltComboBoxStateSkin& normal = control->GetSkin()->state(kComboNormal);
    // The width of the field is the same in both directions and only its distance from the edge
    // changes sides. With caps of 6 and 20 the field is 130 wide and starts at 6, or mirrored at
    // 160 − 6 − 130 = 24.
    const int plainCap = pieceWidth(normal.left());
    const int fieldWidth = 160 - pieceWidth(normal.right()) - 10;
    const struct
    {
        int layout;
        QRect field;
    } fields[] = {
        {0, QRect(plainCap, 7, fieldWidth, 16)},
        {1, QRect(160 - plainCap - fieldWidth, 7, fieldWidth, 16)},
    };
    for (const auto& row : fields) {
        const QLineEdit* field = remake(row.layout, true).editWindow();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->geometry(), row.field) << "layout " << row.layout;
    }
}

TEST_F(Combos, RowsAreFlatWithTheSelectionLightBlueAndTheIndentAndIconBeforeTheText)
{
    add();
    combo->addItem(QStringLiteral("Plain"));
    QPixmap black(8, 8);
    black.fill(Qt::black);
    combo->addItem(QIcon(black), QStringLiteral("Indented"));
    combo->setItemData(1, 2, kComboIndentRole);
    QAbstractItemDelegate* delegate = combo->itemDelegate();
    // Paints one row through the box's delegate into a picture, without opening the list. The grey
    // filling would show wherever the delegate left its background undrawn.
    auto row = [&](int index, bool selected) {
        QImage picture(160, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        option.rect = picture.rect();
        option.font = combo->font();
        option.decorationSize = QSize(8, 8);
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        delegate->paint(&painter, option, combo->model()->index(index, 0));
        return picture;
    };
    const QImage plain = row(0, false);
    EXPECT_EQ(plain.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    // A COLORREF holds blue in its high byte and red in its low one, so the bytes appear here in
    // reverse order.
    EXPECT_EQ(row(0, true).pixel(1, 1) & 0xFFFFFF, 0x73BEFFu) << "COLORREF 0xFFBE73";
    EXPECT_GE(partNotOf(plain, 0xFFFFFF).left(), 5) << "text 5 pixels in";
    const QImage indented = row(1, false);
    // The icon starts at 25, which is the margin of 5 and two indent steps of 10. Column 27 is in
    // the icon and column 24 just before it.
    EXPECT_EQ(indented.pixel(5 + 20 + 2, 2) & 0xFFFFFF, 0x000000u) << "the icon after 2 × 10";
    EXPECT_EQ(indented.pixel(5 + 19, 2) & 0xFFFFFF, 0xFFFFFFu);

    layOutRightToLeft(true);
    EXPECT_LE(partNotOf(row(0, false), 0xFFFFFF).right(), 160 - 1 - 5) << "from the right";
    const QImage fromTheRight = row(1, false);
    // Column x of the usual layout becomes 159 − x, so the icon is checked at 132 and the free
    // column beside it at 135.
    EXPECT_EQ(fromTheRight.pixel(160 - 1 - (5 + 20 + 2), 2) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(fromTheRight.pixel(160 - 1 - (5 + 19), 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Combos, ARowTooLongForTheListShowsItsTextBesideIt)
{
    // A run of two or three ampersands shrinks to one, and a single one stays as it is.
    EXPECT_EQ(CZeltComboBoxListCtrl::ReplaceAmpersand(QStringLiteral("Tom &&& Jerry")),
              QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(CZeltComboBoxListCtrl::ReplaceAmpersand(QStringLiteral("a&b&&c")),
              QStringLiteral("a&b&c"));
    CZeltComboBoxCtrl& box = add();
    box.AddItem(QStringLiteral("Short"));
    box.AddItem(QStringLiteral("A && rather long text that will never fit the row of this list"));
    activate();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(support::waitUntil([&] { return view->isVisible(); }));
    QLabel* tooltip = box.dropList().tooltip();
    ASSERT_TRUE(tooltip);
    // Sends a move to the middle of a row, with local and global positions that agree, and returns
    // the row's top left corner on the screen. The tooltip is expected 3 pixels to the right of
    // that corner.
    auto moveTo = [&](int row) {
        const QRect rectangle = view->visualRect(combo->model()->index(row, 0));
        const QPoint point = rectangle.center();
        QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
        return view->viewport()->mapToGlobal(rectangle.topLeft());
    };
    const QPoint corner = moveTo(1);
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->pos(), corner + QPoint(3, 0));
    EXPECT_EQ(tooltip->text(),
              QStringLiteral("A & rather long text that will never fit the row of this list"));
    moveTo(0);
    EXPECT_FALSE(tooltip->isVisible()) << "a row that fits";
    // Brings the tooltip back first, so that its vanishing afterwards is due to the closing of the
    // list.
    moveTo(1);
    combo->hidePopup();
    ASSERT_TRUE(support::waitUntil([&] { return !tooltip->isVisible(); }));
}

TEST_F(Combos, WithoutItsPicturesABoxDrawsThePlaceholder)
{
    useTheme(QStringLiteral("TestMissing"));
    CZeltComboBoxCtrl& box = add();
    EXPECT_FALSE(box.SkinIsValid());
    EXPECT_EQ(combo->width(), 0) << "no normal state to take the size of";
    // Without a valid skin the box shrank to a width of 0, so it is given a size again to have
    // something to paint. The two pixels compared lie on the top line of the outline.
    combo->resize(100, 24);
    const QImage picture = pictureOf(combo);
    EXPECT_EQ(picture.pixel(0, 0), picture.pixel(98, 0));
}

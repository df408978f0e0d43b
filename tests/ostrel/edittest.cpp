// Edits: no frame of their own, the parent's background under the text, and the outline.

#include "controlfixture.h"

#include "ostrel/controls/editctrl.h"

#include <QLineEdit>

using namespace ostrel;
using namespace ostreltest;

namespace {

class Edits : public ControlTest
{
protected:
    // The base class goes first. The edit is a child of parent, which deletes it, so a plain
    // pointer is enough here.
    void SetUp() override
    {
        ControlTest::SetUp();
        background = std::make_unique<SolidBackground>(&parent, 0x204060);
        edit = new QLineEdit(QStringLiteral("Kavrel K1"), &parent);
        edit->setGeometry(10, 10, 120, 24);
        ASSERT_TRUE(control.SubclassWindow(edit));
    }

    std::unique_ptr<SolidBackground> background;
    QLineEdit* edit = nullptr;
    CZeltEditCtrl control;
};

} // namespace

TEST_F(Edits, TheParentShowsThroughAndTheOutlineRunsFromDarkToLight)
{
    const QImage picture = pictureOf(edit);
    // The mask drops the alpha byte, leaving the colour to compare with the background.
    EXPECT_EQ(picture.pixel(100, 12) & 0xFFFFFF, 0x204060u) << "no text there";
    // The copied part starts 2 pixels in, so the outline can't be mistaken for text.
    EXPECT_FALSE(partNotOf(picture.copy(2, 2, 80, 20), 0x204060).isEmpty()) << "the text";
    const QColor top(picture.pixel(60, 0));
    const QColor bottom(picture.pixel(60, 23));
    EXPECT_NEAR(top.red(), 0x65, 3);
    EXPECT_NEAR(bottom.red(), 0xAD, 3);
    // The sides shade from top to bottom too, so row 5 of the left edge is darker than row 18.
    EXPECT_LT(QColor(picture.pixel(0, 5)).red(), QColor(picture.pixel(0, 18)).red());
    EXPECT_EQ(control.GetGraphicalState(), CZeltEditCtrl::kEditEnabled);
}

TEST_F(Edits, ADisabledEditKeepsItsOutlineAndReportsItsState)
{
    const QImage before = pictureOf(edit);
    edit->setEnabled(false);
    const QImage after = pictureOf(edit);
    EXPECT_EQ(control.GetGraphicalState(), CZeltEditCtrl::kEditDisabled);
    EXPECT_EQ(after.pixel(60, 0), before.pixel(60, 0));
    edit->resize(200, 24);
    // Column 199 is the last of the new width, and row 12 is about halfway down: between 0x65 and
    // 0xAD, (101 + 173) / 2 = 137, which is 0x89.
    EXPECT_NEAR(QColor(pictureOf(edit).pixel(199, 12)).red(), 0x89, 12)
        << "the outline follows a new size";
}

// Dialogs made of stock widgets from a template.

#include "skinfixture.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"

#include "platform/resources/dialogtemplate.h"
#include "support/wait.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace ostrel;
using namespace ostreltest;

namespace {

// Rectangles and the size are in dialog units, and the low digits of a style choose the variant of
// a class: Button 12 ends in 3 and becomes a check box, 13 ends in 9 and becomes a radio button,
// 16 ends in 7 and becomes a group box. The bit 0x10000000 is WS_VISIBLE, which item 24 lacks, and
// 0x00020000 is WS_GROUP, which 13 and 15 have and 14 does not. The tests below depend on these
// differences and on the order of the items.
constexpr char kDialog[] = R"({"style": "0x80C800C0", "caption": "Every control",
 "size": [300, 200],
 "items": [
  {"class": "Static", "id": -1, "text": "Right", "style": "0x50000002", "rectangle": [4, 4, 40, 8]},
  {"class": "Edit", "id": 10, "text": "shown", "style": "0x50810880", "rectangle": [50, 4, 60, 12]},
  {"class": "Edit", "id": 11, "text": "lines", "style": "0x50810004", "rectangle": [120, 4, 60, 30]},
  {"class": "Button", "id": 12, "text": "Check", "style": "0x50010003", "rectangle": [4, 40, 60, 10]},
  {"class": "Button", "id": 13, "text": "One", "style": "0x50030009", "rectangle": [4, 52, 40, 10]},
  {"class": "Button", "id": 14, "text": "Two", "style": "0x50010009", "rectangle": [4, 64, 40, 10]},
  {"class": "Button", "id": 15, "text": "Three", "style": "0x50030009", "rectangle": [4, 76, 40, 10]},
  {"class": "Button", "id": 16, "text": "Group", "style": "0x50000007", "rectangle": [60, 40, 80, 50]},
  {"class": "ComboBox", "id": 17, "style": "0x50010003", "rectangle": [150, 40, 60, 40]},
  {"class": "ListBox", "id": 18, "style": "0x50810000", "rectangle": [150, 60, 60, 20]},
  {"class": "SysListView32", "id": 19, "style": "0x50810000", "rectangle": [220, 4, 70, 30]},
  {"class": "SysTreeView32", "id": 20, "style": "0x50810000", "rectangle": [220, 40, 70, 30]},
  {"class": "SysTabControl32", "id": 21, "style": "0x50010000", "rectangle": [4, 100, 80, 40]},
  {"class": "msctls_progress32", "id": 22, "style": "0x50000000", "rectangle": [90, 100, 80, 10]},
  {"class": "RichEdit20W", "id": 23, "text": "rich", "style": "0x50010000", "rectangle": [180, 100, 80, 30]},
  {"class": "Static", "id": 24, "text": "Hidden", "style": "0x40000000", "rectangle": [4, 150, 40, 8]},
  {"class": "Button", "id": 1, "text": "OK", "style": "0x50010001", "rectangle": [180, 180, 50, 14]},
  {"class": "Button", "id": 2, "text": "Cancel", "style": "0x50010000", "rectangle": [240, 180, 50, 14]}]})";

// Gives null if the template can't be read, so the tests assert the dialog before using it.
std::unique_ptr<QDialog> build()
{
    const std::optional<platform::DialogTemplate> layout = platform::readDialogTemplate(kDialog);
    return layout ? buildDialog(*layout) : nullptr;
}

// The cast gives null for a widget of another class, so a check against null tests the item's
// class as well as its presence.
template<typename Widget>
Widget* item(const std::unique_ptr<QDialog>& dialog, std::uint32_t id)
{
    return qobject_cast<Widget*>(dialogItem(dialog.get(), id));
}

} // namespace

using Dialogs = SkinTest;

TEST_F(Dialogs, EachClassBecomesItsStockWidgetAtTheTemplatesPixels)
{
    const std::unique_ptr<QDialog> dialog = build();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Every control"));
    // The template's size is converted by the same function as the item rectangles.
    EXPECT_EQ(dialog->size(), platform::dialogUnitsToPixels(QSize(300, 200)));
    // This item's id is -1, so it is found by type instead. The other Static, 24, comes later in
    // the template and is not the one returned.
    auto* right = dialog->findChild<QLabel*>();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
    EXPECT_EQ(right->geometry(), platform::dialogUnitsToPixels(QRect(4, 4, 40, 8)));
    ASSERT_NE(item<QLineEdit>(dialog, 10), nullptr);
    // Edit 10 has the read-only bit 0x0800 in its style. Edit 11 has 0x0004 instead, which makes
    // it a multi-line editor that can be typed in.
    EXPECT_TRUE(item<QLineEdit>(dialog, 10)->isReadOnly());
    ASSERT_NE(item<QPlainTextEdit>(dialog, 11), nullptr);
    EXPECT_FALSE(item<QPlainTextEdit>(dialog, 11)->isReadOnly());
    EXPECT_NE(item<QCheckBox>(dialog, 12), nullptr);
    EXPECT_NE(item<QRadioButton>(dialog, 13), nullptr);
    EXPECT_NE(item<QGroupBox>(dialog, 16), nullptr);
    EXPECT_NE(item<QComboBox>(dialog, 17), nullptr);
    EXPECT_NE(item<QListWidget>(dialog, 18), nullptr);
    // List view and tree view both become a QTreeWidget, so the cast can't tell 19 from 20.
    EXPECT_NE(item<QTreeWidget>(dialog, 19), nullptr);
    EXPECT_NE(item<QTreeWidget>(dialog, 20), nullptr);
    EXPECT_NE(item<QTabWidget>(dialog, 21), nullptr);
    EXPECT_NE(item<QProgressBar>(dialog, 22), nullptr);
    EXPECT_NE(item<QTextEdit>(dialog, 23), nullptr);
    // The dialog is never shown in this test, so isVisible would be false for all its items.
    // isHidden tells whether the item itself was hidden.
    EXPECT_TRUE(dialogItem(dialog.get(), 24)->isHidden()) << "an item without WS_VISIBLE";
    // The two buttons differ in the last digit of their styles: 1 makes OK the default button, 0
    // leaves Cancel an ordinary one.
    EXPECT_TRUE(item<QPushButton>(dialog, 1)->isDefault());
    EXPECT_FALSE(item<QPushButton>(dialog, 2)->isDefault());
}

// A template's controls take its font, as a system dialog gives it them, in the suite's face:
// a combo box beside a skinned label is then not drawn larger than the label.
TEST_F(Dialogs, ControlsTakeTheTemplatesFontInTheSuitesFace)
{
    // A template of its own, because kDialog names no font.
    constexpr char kWithFont[] = R"({"style": "0x80C800C0", "caption": "",
 "font": {"family": "MS Shell Dlg", "size": 8, "weight": 400, "italic": false},
 "size": [120, 40],
 "items": [
  {"class": "Edit", "id": 10, "text": "0", "style": "0x50810080", "rectangle": [4, 4, 30, 12]},
  {"class": "ComboBox", "id": 17, "style": "0x50010003", "rectangle": [40, 4, 60, 40]}]})";
    const std::optional<platform::DialogTemplate> layout = platform::readDialogTemplate(kWithFont);
    ASSERT_TRUE(layout);
    const std::unique_ptr<QDialog> dialog = buildDialog(*layout);
    for (const std::uint32_t id : {10u, 17u}) {
        const QFont font = dialogItem(dialog.get(), id)->font();
        // The face is replaced, MS Shell Dlg by the suite's own, while the size and weight asked
        // for are kept. A weight of 400 is QFont::Normal.
        EXPECT_EQ(font.family(), QStringLiteral("Kavrel Text")) << id;
        // A point is 1/72 inch, so 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
        EXPECT_EQ(font.pixelSize(), 11) << id << ": 8 points of a 96-dpi screen";
        EXPECT_EQ(font.weight(), QFont::Normal) << id;
    }
}

TEST_F(Dialogs, TabOrderIsItemOrderAndEachGroupIsAButtonGroup)
{
    const std::unique_ptr<QDialog> dialog = build();
    ASSERT_TRUE(dialog);
    // Item 13 follows 12 in the template, so it must also be the next to get the focus.
    EXPECT_EQ(dialogItem(dialog.get(), 12)->nextInFocusChain(), dialogItem(dialog.get(), 13));
    QButtonGroup* first = item<QRadioButton>(dialog, 13)->group();
    // Radio buttons without a group both return null, and the comparison below would then pass
    // without proving anything.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(item<QRadioButton>(dialog, 14)->group(), first);
    EXPECT_NE(item<QRadioButton>(dialog, 15)->group(), first) << "WS_GROUP starts another";
}

TEST_F(Dialogs, OkAndCancelEndTheDialogWithTheirIds)
{
    // Each id gets a fresh dialog, since the click ends the one it is made in.
    for (const std::uint32_t id : {1u, 2u}) {
        const std::unique_ptr<QDialog> dialog = build();
        ASSERT_TRUE(dialog);
        // Neither button's id, so it shows that finished has not been emitted yet.
        int result = -1;
        QObject::connect(dialog.get(), &QDialog::finished, [&](int code) { result = code; });
        dialog->show();
        item<QPushButton>(dialog, id)->click();
        ASSERT_TRUE(support::waitUntil([&] { return result != -1; }));
        // The result is the control's id and not QDialog's own codes, under which a rejected
        // dialog would give 0 where Cancel gives 2 here.
        EXPECT_EQ(result, int(id));
    }
    const std::unique_ptr<QDialog> dialog = build();
    int result = -1;
    QObject::connect(dialog.get(), &QDialog::finished, [&](int code) { result = code; });
    dialog->show();
    // There is no wait after this, unlike after the clicks: the message is handled, and finished
    // emitted, before the call returns.
    sendSkinMessage(dialog.get(), WM_COMMAND, commandParameter(2));
    EXPECT_EQ(result, 2) << "a command sent to it ends it too";
}

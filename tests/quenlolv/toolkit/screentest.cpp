// The skin toolkit's windows on a real screen with a window manager: moved by the caption,
// sized by the grip, a message box and a sheet answered by pointer clicks.

#include "skinfixture.h"

#include "quenlolv/toolkit/skinmessagebox.h"
#include "quenlolv/toolkit/skinprogressctrl.h"
#include "quenlolv/toolkit/skinpropertysheet.h"

#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include "ostrel/skin/skinmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

using namespace quenlolv;
using namespace skintests;
using support::waitUntil;

namespace {

void xdotool(const QStringList& arguments)
{
    support::run(u"xdotool"_qs, arguments);
}

QStringList moveTo(QPoint point)
{
    // The coordinates are those of the whole screen, so callers map widget points first. Only
    // arguments are returned, which lets several steps be joined into one xdotool run.
    return {u"mousemove"_qs, QString::number(point.x()), QString::number(point.y())};
}

void drag(QPoint from, QPoint by)
{
    // The halfway stop gives the window a move with the button held before the final one. A drag
    // by (60, 40) from (250, 118) passes (280, 138) and is released at (310, 158).
    xdotool(moveTo(from) + QStringList{u"mousedown"_qs, u"1"_qs} + moveTo(from + by / 2)
            + moveTo(from + by) + QStringList{u"mouseup"_qs, u"1"_qs});
}

/// Returns when the press has arrived: the window manager may pass the first one on.
void click(QPoint point)
{
    // Press and release are separate runs so that the held button can be observed between them.
    // The check is an EXPECT, so the release is sent even when the press was not seen and the
    // button does not stay down for later tests.
    xdotool(moveTo(point) + QStringList{u"mousedown"_qs, u"1"_qs});
    EXPECT_TRUE(waitUntil([] { return QApplication::mouseButtons() == Qt::LeftButton; }));
    xdotool({u"mouseup"_qs, u"1"_qs});
}

QPoint centreOf(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

/// A framed dialog with its caption buttons, a row of skinned buttons and a progress bar.
class ShownDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog stays hidden until all its children are placed, so its first painting already
        // has the whole content.
        ASSERT_TRUE(dialog.Create());
        dialog.setWindowTitle(u"Skinned dialog"_qs);
        dialog.m_captionIcon = QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
        dialog.resize(460, 240);
        dialog.SetCaptionButtons(
            CSkinDlg::kCloseButton | CSkinDlg::kMaximiseButton | CSkinDlg::kMinimiseButton, 21, 21);
        label.setText(u"Pictures of the skin, drawn by the toolkit."_qs);
        label.setGeometry(20, 50, 400, 20);
        for (int at = 0; at < 3; ++at) {
            auto button = std::make_unique<CSkinButton>(&dialog);
            // The buttons start at x = 20, 150 and 280: each is 120 wide with a gap of 10.
            button->setGeometry(20 + at * 130, 90, 120, 28);
            button->setText(QStringList{u"&Apply"_qs, u"&Refresh"_qs, u"&Close"_qs}[at]);
            fillButtonStates(*button, {CSkinButton::kNormal, CSkinButton::kPressed,
                                       CSkinButton::kDisabled, CSkinButton::kHover});
            buttons.push_back(std::move(button));
        }
        buttons[2]->setEnabled(false);
        progress.setGeometry(20, 140, 200, 20);
        // This bar draws with pictures; the second one gets none, so the screenshot shows both
        // ways of drawing.
        progress.m_pictures = 1;
        progress.m_position = 60;
        progress.m_showPercentage = 1;
        progress.m_backgroundPicture.LoadFromResource(skinModule(), picture::kProgressBackground);
        progress.m_barPicture.LoadFromResource(skinModule(), picture::kProgressBar);
        plainProgress.setGeometry(240, 140, 200, 20);
        plainProgress.m_position = 35;
        plainProgress.m_showPercentage = 1;
        plainProgress.m_percentageColour = 0x0000C0;
        dialog.move(100, 100);
        dialog.show();
        // Input goes to the real screen, so the tests wait until the window manager has made the
        // dialog active.
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }));
    }

    // Declared first because members are destroyed in reverse order: the label, buttons and bars
    // leave their parent before it goes. Otherwise the dialog would delete children that it did
    // not allocate.
    FramedDialog dialog;
    QLabel label{&dialog};
    std::vector<std::unique_ptr<CSkinButton>> buttons;
    CSkinProgressCtrl progress{&dialog};
    CSkinProgressCtrl plainProgress{&dialog};
};

} // namespace

TEST_F(ShownDialog, MovesByItsCaptionAndSizesByItsGripNoSmallerThanItOpened)
{
    support::saveScreen(u"toolkit-dialog"_qs);
    // The geometry is read back, not assumed from SetUp(), since the window manager decides where
    // the window really lands.
    const QRect before = dialog.geometry();
    drag(dialog.pos() + QPoint(150, 6 + 12), {60, 40});
    EXPECT_TRUE(waitUntil([&] { return dialog.pos() == before.topLeft() + QPoint(60, 40); }))
        << dialog.pos().x() << "," << dialog.pos().y();

    // The grip is where it was last painted: in the corner once the window shows its new size.
    const auto gripInCorner = [&] {
        // QRect's bottom right is the last pixel inside, so 6 free pixels remain at each edge. At
        // 460 by 240 the grip ends at (453, 233).
        return dialog.m_gripRect.bottomRight() == QPoint(dialog.width() - 7, dialog.height() - 7);
    };
    const QPoint grip = dialog.mapToGlobal(dialog.m_gripRect.center());
    drag(grip, {80, 50});
    EXPECT_TRUE(waitUntil([&] { return dialog.size() == before.size() + QSize(80, 50); }))
        << dialog.width() << "x" << dialog.height();
    // This has to hold before going on, because the next drag takes its start from m_gripRect and
    // an old rectangle would miss the grip.
    ASSERT_TRUE(waitUntil(gripInCorner));
    const CSkinButton* close = dialog.captionButton(CSkinDlg::kCloseIndex);
    // right() is the last pixel inside, hence the extra 1: at a width of 540 the button ends at
    // 530 and leaves 9 pixels free.
    EXPECT_EQ(close->geometry().right(), dialog.width() - 9 - 1);
    support::saveScreen(u"toolkit-dialog-grown"_qs);
    // Followed freely, this drag would take the grown 540 by 290 down to 240 by 90, so the dialog
    // has to stop at its initial size.
    drag(dialog.mapToGlobal(dialog.m_gripRect.center()), {-300, -200});
    EXPECT_TRUE(waitUntil([&] { return dialog.size() == dialog.initialSize(); }))
        << dialog.width() << "x" << dialog.height();
}

TEST_F(ShownDialog, AnswersTheMessageBoxButtonThatIsClicked)
{
    // The answer is set up before the box opens, because SkinMessageBox() returns only once the
    // box has been answered.
    support::whenModal<CSkinMessageBox>([](CSkinMessageBox& box) {
        ASSERT_TRUE(waitUntil([&] { return box.isActiveWindow(); }));
        support::saveScreen(u"toolkit-messagebox"_qs);
        click(centreOf(*box.button(1)));
    });
    EXPECT_EQ(dialog.SkinMessageBox(u"Synchronise the folder now?\nIt holds 12 new files."_qs,
                                    u"Folder"_qs, 0x23),
              IDNO);
}

namespace {

class ChoicesPage : public CSkinPropertyPage
{
public:
    ChoicesPage(const QString& title, const QStringList& choices)
        : CSkinPropertyPage(0, title)
    {
        // Each choice adds a row of 30: two choices make the page 100 high, three make it 130.
        resize(320, 40 + int(choices.size()) * 30);
        for (const QString& choice : choices) {
            auto* box = new QCheckBox(choice, this);
            // boxes.size() is still the number of earlier boxes here, so the rows start at y = 16,
            // 46 and 76. Appending the box first would shift them all down by one row.
            box->setGeometry(16, 16 + int(boxes.size()) * 30, 280, 22);
            boxes.push_back(box);
        }
    }

    // Borrowed pointers: the boxes are children of the page, which deletes them.
    std::vector<QCheckBox*> boxes;
};

/// A skinned sheet whose buttons take the test skin.
class FramedSheet : public CSkinPropertySheet
{
public:
    FramedSheet()
        : CSkinPropertySheet(u"Partnership"_qs, nullptr)
    {
        fillFramedSkin(*this);
        SetSkinned(1);
    }

    void SkinSheetButton(CSkinButton* button) override
    {
        fillButtonStates(*button,
                         {CSkinButton::kNormal, CSkinButton::kPressed, CSkinButton::kHover});
        const std::uint32_t id = ostrel::controlId(button);
        // Any id besides IDOK and IDCANCEL is labelled as Help.
        button->setText(id == IDOK ? u"OK"_qs : id == IDCANCEL ? u"Cancel"_qs : u"Help"_qs);
    }
};

} // namespace

TEST(ShownSheet, SwitchesPagesByItsTabsAndClosesWithOk)
{
    // Both pages are declared ahead of the sheet and so outlive it; the sheet is given their plain
    // addresses.
    ChoicesPage files(u"Files"_qs, {u"Include sub-folders"_qs, u"Skip files over 100 KB"_qs});
    ChoicesPage contacts(u"Contacts"_qs,
                         {u"Synchronise photos"_qs, u"Keep deleted contacts"_qs, u"Phone wins"_qs});
    FramedSheet sheet;
    sheet.AddPage(&files);
    sheet.AddPage(&contacts);
    sheet.SetAnimate(true);
    sheet.SetTemplate(InMemoryTemplate());
    ASSERT_TRUE(sheet.Create());
    sheet.setWindowTitle(u"Partnership"_qs);
    sheet.show();
    ASSERT_TRUE(waitUntil([&] { return sheet.isActiveWindow(); }));
    support::saveScreen(u"toolkit-sheet"_qs);

    // tabRect() is relative to the tab control, while the click needs a point on the screen.
    click(sheet.tabControl().mapToGlobal(sheet.tabControl().tabRect(1).center()));
    // A mask limits a widget to part of its area. Waiting until there is none keeps the screenshot
    // from catching the page partly shown.
    EXPECT_TRUE(waitUntil([&] {
        return sheet.GetActivePage() == &contacts && contacts.isVisible() && !files.isVisible()
               && contacts.mask().isEmpty();
    }));
    support::saveScreen(u"toolkit-sheet-contacts"_qs);
    click(centreOf(sheet.button(IDOK)));
    EXPECT_TRUE(waitUntil([&] { return sheet.result() == IDOK && !sheet.isVisible(); }));
}

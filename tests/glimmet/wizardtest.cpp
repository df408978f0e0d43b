/*
 * Steps a real wizard dialog through its pages by commands, mouse clicks and key presses, and
 * compares what it shows and what it leaves behind. The fixture loads a settings record for a
 * fixed serial before each test; the test builds a dialog on that record, shows it and finds
 * controls by visible text or numeric id. Showing comes before the id lookup because that lookup
 * skips hidden controls. Layout tests measure geometry or screenshot pixels, while outcome tests
 * read the dialog's result, the record and the shared settings.
 */
#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "glimmet/wizard/wizarddlg.h"
#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/skinmessages.h"
#include "placedcontrols.h"
#include "platform/resolver.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "testservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace glimmet;

namespace {

const QString kSerial = u"351234567890123"_qs;

// These numbers serve twice: as commands passed to OnCommand and, through kButtonRow, as the ids
// by which the buttons themselves are found.
constexpr int kBack = 1003;
constexpr int kNext = 1004;
constexpr int kCancel = 1005;

// Returns the first label text that begins with "Step", so the tests rely on the English texts.
// With no match the empty string makes the caller's comparison fail.
QString stepLabel(const CWizardDlg& wizard)
{
    for (auto* label : wizard.findChildren<QLabel*>()) {
        if (label->text().startsWith(u"Step"))
            return label->text();
    }
    return {};
}

/// A click on the box's mark, as the user makes it.
void click(QAbstractButton* button)
{
    // QTest clicks the centre by default, which on a wide box can lie past its text. Staying 4
    // pixels from the left edge, a button 20 pixels high is hit at (4, 10).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

class Wizard : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no dialog is
        // built without a language and a theme.
        ASSERT_NE(services.Language(), nullptr);
        ASSERT_NE(services.Theme(), nullptr);
        record.Load(kSerial);
    }

    // Must stay declared before the record, whose initializer already calls services.Settings();
    // members are constructed in declaration order and destroyed in reverse.
    TestServices services;
    CWizardSettingsHandler record{services.Settings(), u"File manager"_qs};
};

TEST_F(Wizard, FivePagesWriteTheRecordOnlyOnOk)
{
    // Pins the starting value, so that the month read at the end can only come from the choice
    // made in the dialog.
    ASSERT_EQ(record.GetTargetStructure(), kStructureTransferDay);
    CWizardDlg wizard(record, 0);
    wizard.show();
    EXPECT_EQ(wizard.CurrentPage(), 1);
    EXPECT_EQ(stepLabel(wizard), u"Step 1 of 5");
    EXPECT_FALSE(wizard.IsCommandEnabled(kBack));
    support::screenshot(wizard, u"glimmet-wizard-welcome"_qs);

    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_TRUE(wizard.IsCommandEnabled(kBack));
    support::screenshot(wizard, u"glimmet-wizard-kinds"_qs);
    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.CurrentPage(), 3);
    support::screenshot(wizard, u"glimmet-wizard-folder"_qs);
    // The visibility check leaves out buttons on pages not on show. If no text matches, nothing is
    // clicked here and the last expectation of the test fails instead.
    for (auto* button : wizard.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == u"Month they were taken")
            click(button);
    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.CurrentPage(), 4);
    support::screenshot(wizard, u"glimmet-wizard-viewer"_qs);
    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.CurrentPage(), 5);
    EXPECT_EQ(stepLabel(wizard), u"Step 5 of 5");
    // On the last page the command that otherwise turns the page ends the dialog with IDOK.
    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.result(), ostrel::IDOK);
    EXPECT_EQ(record.GetTargetStructure(), kStructureShootingMonth);
}

// Gives null for a control that is missing or merely hidden, so the result depends on the current
// page and callers check it before use.
QWidget* control(QWidget& dialog, std::uint32_t id)
{
    for (auto* child : dialog.findChildren<QWidget*>()) {
        if (ostrel::controlId(child) == id && child->isVisible())
            return child;
    }
    return nullptr;
}

/// Colours that differ only by the faint edge of a smoothed shape.
bool looksAlike(const QColor& one, const QColor& other)
{
    // The limit holds for each channel by itself: 240 against 233 in red is alike, 240 against 231
    // is not, however close green and blue are.
    constexpr int kFaint = 8;
    return std::abs(one.red() - other.red()) <= kFaint
           && std::abs(one.green() - other.green()) <= kFaint
           && std::abs(one.blue() - other.blue()) <= kFaint;
}

TEST_F(Wizard, TheWelcomeBulletsStandClearOfTheirLines)
{
    CWizardDlg wizard(record, 0);
    wizard.show();
    const QImage shown = support::screenshot(wizard, u"glimmet-wizard-bullets"_qs);
    const std::pair<std::uint32_t, std::uint32_t> bulletsAndLines[] = {
        {1095, 1073}, {1096, 1074}, {1097, 1075}};
    for (const auto& [bulletId, lineId] : bulletsAndLines) {
        QWidget* bullet = control(wizard, bulletId);
        QWidget* line = control(wizard, lineId);
        ASSERT_NE(bullet, nullptr);
        ASSERT_NE(line, nullptr);
        // mapTo turns the widget's own origin into dialog coordinates, which is what the pixels of
        // the dialog's screenshot are looked up by, even if the widget sits inside another child.
        const QRect drawn(bullet->mapTo(&wizard, QPoint()), bullet->size());
        const int lineLeft = line->mapTo(&wizard, QPoint()).x();
        // The background is sampled two pixels left of the bullet at mid-height. The next check
        // needs the bullet's centre to differ from it; otherwise a bullet that was not drawn at
        // all would pass the test for clear columns.
        const QColor ground = shown.pixelColor(drawn.left() - 2, drawn.center().y());
        EXPECT_NE(shown.pixelColor(drawn.center()), ground) << bulletId;
        // Two columns without visible ink between the bullet and the first letter of its line.
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            for (int x : {lineLeft - 1, lineLeft - 2})
                EXPECT_TRUE(looksAlike(shown.pixelColor(x, y), ground)) << bulletId << " at " << y;
        }
    }
}

constexpr std::uint32_t kButtonRow[] = {133, kBack, kNext, kCancel};

bool isButtonOrPicture(std::uint32_t id)
{
    constexpr std::uint32_t kPicture = 1001;
    return id == kPicture
           || std::find(std::begin(kButtonRow), std::end(kButtonRow), id) != std::end(kButtonRow);
}

TEST_F(Wizard, TheButtonRowStandsWholeInsideTheWindowOnEveryPage)
{
    using Frame = ostrel::CZeltWindowBackgroundCtrl;
    CWizardDlg wizard(record, 0);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    const int bandTop = wizard.height() - Frame::kBottomBandHeight;
    for (int page = 1; page <= CWizardDlg::kPages; ++page) {
        ASSERT_EQ(wizard.CurrentPage(), page);
        support::screenshot(wizard, u"glimmet-wizard-buttons-%1"_qs.arg(page));
        for (std::uint32_t id : kButtonRow) {
            QWidget* button = control(wizard, id);
            ASSERT_NE(button, nullptr) << page << " " << id;
            // Centred in the frame's bottom band, clear of the window's rounded lower edge.
            const QRect area = button->geometry();
            const int above = area.top() - bandTop;
            // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In a window
            // 400 high with a band of 40, a button at 370 and 20 high ends at 389: 10 rows above
            // it and 400 - 1 - 389 = 10 below.
            const int below = wizard.height() - 1 - area.bottom();
            EXPECT_GT(above, 0) << page << " " << id;
            EXPECT_NEAR(above, below, 1) << page << " " << id;
        }
        // The page itself ends above the band; only the side picture reaches down past it.
        for (auto* child : wizard.findChildren<QWidget*>()) {
            // Only direct children have a geometry in the wizard's own coordinates, so deeper
            // widgets and separate windows are passed over.
            if (!child->isVisible() || child->isWindow() || child->parentWidget() != &wizard)
                continue;
            const std::uint32_t id = ostrel::controlId(child);
            EXPECT_TRUE(wizard.rect().contains(child->geometry())) << page << " " << id;
            if (!isButtonOrPicture(id)) {
                EXPECT_LT(child->geometry().bottom(), bandTop) << page << " " << id;
            }
        }
        // No Next on the last page, where it would end the dialog.
        if (page < CWizardDlg::kPages)
            wizard.OnCommand(kNext);
    }
}

TEST_F(Wizard, RightToLeftMirrorsEveryControlOfEveryPage)
{
    const auto walk = [&](bool rightToLeft) {
        // Constructed before the dialog and destroyed after it, so the dialog spends its whole
        // life under the requested direction.
        const Direction direction(services, rightToLeft);
        CWizardDlg wizard(record, 0);
        wizard.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        EXPECT_EQ(wizard.layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // One map per page, from control id to rectangle; the ids let the same control be matched
        // between the two walks.
        std::vector<std::map<std::uint32_t, QRect>> pages;
        for (int page = 1; page <= CWizardDlg::kPages; ++page) {
            pages.push_back(placedControls(wizard));
            if (rightToLeft)
                support::screenshot(wizard, u"glimmet-wizard-rtl-%1"_qs.arg(page));
            if (page < CWizardDlg::kPages)
                wizard.OnCommand(kNext);
        }
        return std::pair(pages, wizard.rect());
    };
    const auto [leftToRight, window] = walk(false);
    const auto [rightToLeft, mirroredWindow] = walk(true);
    // Mirrored positions are measured against one window rectangle: in a width of 400, a control
    // at 10 that is 30 wide belongs at 400 - 10 - 30 = 360. Windows of different sizes would make
    // that comparison meaningless.
    ASSERT_EQ(window, mirroredWindow);
    for (std::size_t page = 0; page < leftToRight.size(); ++page)
        expectMirrored(leftToRight[page], rightToLeft[page], window, u"page %1"_qs.arg(page + 1));
}

TEST_F(Wizard, ReturnGoesOnFromPageToPageAndEndsOnTheLast)
{
    CWizardDlg wizard(record, 0);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    // Return on the focused Next, then on a box of the page, which leaves Next the default.
    for (int page = 1; page <= 4; ++page) {
        QWidget* focused = page == 2 ? control(wizard, 1030) : QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << page;
        QTest::keyClick(focused, Qt::Key_Return);
        // Polls because the page may turn only after the key event. Failure is fatal here, as the
        // next key would otherwise go to the wrong page.
        ASSERT_TRUE(support::waitUntil([&] { return wizard.CurrentPage() == page + 1; })) << page;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(support::waitUntil([&] { return wizard.result() == ostrel::IDOK; }));
}

TEST_F(Wizard, TheBrowseButtonShowsItsWholeSkinBesideTheFolder)
{
    // Starting with 3 instead of 0 has the folder controls on show at once, without any Next.
    CWizardDlg wizard(record, 3);
    wizard.show();
    QWidget* browse = control(wizard, 1047);
    QWidget* help = control(wizard, 133);
    QWidget* folder = control(wizard, 1116);
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(folder, nullptr);
    support::screenshot(wizard, u"glimmet-wizard-folder"_qs);
    // Both buttons draw the same skin, at its own size; a narrower button cuts it.
    EXPECT_GE(browse->width(), help->width());
    EXPECT_GE(browse->height(), help->height());
    // right() is the last column inside the folder field, so a field at 10 that is 100 wide ends
    // at 109 and the button may start at 110.
    EXPECT_LT(folder->geometry().right(), browse->geometry().left());
    EXPECT_NEAR(browse->geometry().center().y(), folder->geometry().center().y(), 1);
}

TEST_F(Wizard, AHiddenWelcomeStartsOnTheKindsWithFourSteps)
{
    services.Settings().SetHideWelcome(true);
    CWizardDlg wizard(record, 0);
    wizard.show();
    // Page numbers stay fixed while steps count only the pages shown: page 2 is step 1 of 4, and
    // with nothing before it Back is disabled.
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_EQ(stepLabel(wizard), u"Step 1 of 4");
    EXPECT_FALSE(wizard.IsCommandEnabled(kBack));
}

TEST_F(Wizard, HidingTheWelcomeOnLeavingItCountsFourStepsInTheLabelAndTheBar)
{
    CWizardDlg wizard(record, 0);
    wizard.show();
    ASSERT_EQ(wizard.StepBar()->GetStepCount(), 5);
    for (auto* button : wizard.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == u"Do not show this page again")
            click(button);
    wizard.OnCommand(kNext);
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_EQ(stepLabel(wizard), u"Step 1 of 4");
    EXPECT_EQ(wizard.StepBar()->GetStepCount(), 4);
    // The bar counts from zero and the label from one, so "Step 1 of 4" goes with 0 and, after the
    // next command, "Step 2 of 4" with 1.
    EXPECT_EQ(wizard.StepBar()->GetCurrentStep(), 0);
    EXPECT_FALSE(wizard.IsCommandEnabled(kBack));
    wizard.OnCommand(kNext);
    EXPECT_EQ(stepLabel(wizard), u"Step 2 of 4");
    EXPECT_EQ(wizard.StepBar()->GetCurrentStep(), 1);
}

TEST_F(Wizard, TheCaptionsCloseButtonCancels)
{
    CWizardDlg wizard(record, 0);
    wizard.show();
    ostrel::sendSkinMessage(&wizard, ostrel::WM_COMMAND,
                            ostrel::CZeltCaptionButtonCtrl::kCloseCommand);
    EXPECT_TRUE(support::waitUntil([&] { return wizard.result() == ostrel::IDCANCEL; }));
}

TEST_F(Wizard, CancelLeavesTheRecordButKeepsAHiddenWelcome)
{
    record.SetImages(true);
    CWizardDlg wizard(record, 0);
    wizard.show();
    QAbstractButton* hide = nullptr;
    for (auto* button : wizard.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == u"Do not show this page again")
            hide = button;
    ASSERT_NE(hide, nullptr);
    click(hide);
    // Makes sure the click landed; otherwise the setting checked at the end would fail for an
    // unrelated reason.
    ASSERT_TRUE(hide->isChecked());
    wizard.OnCommand(kNext);
    for (auto* button : wizard.findChildren<QAbstractButton*>())
        if (button->isVisible() && (button->text() == u"Images" || button->text() == u"Videos"))
            click(button);
    // The boxes showed the stored kinds, so each click clears one.
    EXPECT_FALSE(wizard.IsCommandEnabled(kNext));
    wizard.OnCommand(kCancel);
    EXPECT_EQ(wizard.result(), ostrel::IDCANCEL);
    // Both changes were made in the same cancelled run: the cleared Images box is dropped, while
    // the hidden welcome is kept in the settings.
    EXPECT_TRUE(record.GetImages());
    EXPECT_TRUE(services.Settings().GetHideWelcome());
}

} // namespace

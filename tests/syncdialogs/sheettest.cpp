// The skinned property sheet and its pages on the test language library's page templates:
// wizard steps and their caption, pages that refuse to be shown or left, the settings sheet's
// tabs, OK and Cancel, child dialogs of a page, and keeping the sheet on the screen.

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include "ostrel/core/zeltlib.h"

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace syncdialogs;

namespace {

// Drives a property sheet through its public calls, button presses and key events, then reads
// counters on the pages to see which hooks ran. The fixture owns three pages and the environment,
// while the sheets are locals of the test bodies, so the pages outlive the sheets that point at
// them. Page flags are read at the moment of the call, which lets a test change a page's mind
// while the sheet runs. Modal tests must queue their callbacks before DoModal, because that call
// does not return until the sheet has ended.
constexpr std::uint32_t kFirst = 20600, kSecond = 20601, kThird = 20602;
constexpr std::uint32_t kEdit = 1100;

/// A page that counts what the sheet asks of it, refuses when told to, and keeps its edit's
/// text as its value.
class TestPage : public CKavrelPropertyPage
{
public:
    explicit TestPage(std::uint32_t id)
        : CKavrelPropertyPage(id)
    {}

    bool acceptActivation = true;
    bool acceptLeaving = true;
    bool acceptApply = true;
    bool refuseNext = false;
    int activations = 0;
    int kills = 0;
    int initialisations = 0;
    int applied = 0;
    int cancelled = 0;
    // Holds the edit's text between exchanges, so a test can read it after the page was left.
    QString value;

    bool OnInitDialog() override
    {
        ++initialisations;
        return CKavrelPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override
    {
        ++activations;
        // The base class runs first, so its activation work is done even for a page that then
        // refuses.
        return CKavrelPropertyPage::OnSetActive() && acceptActivation;
    }
    bool OnKillActive() override
    {
        // Counted before the answer, so a refused attempt to leave raises the number too.
        ++kills;
        // The flag is tested first: a page that will not be left does not reach the base class at
        // all.
        return acceptLeaving && CKavrelPropertyPage::OnKillActive();
    }
    int OnWizardNext() override
    {
        // kWizardStay is returned without calling the base class, so refusing Next has no side
        // effect of its own.
        return refuseNext ? kWizardStay : CKavrelPropertyPage::OnWizardNext();
    }
    bool OnApply() override
    {
        ++applied;
        // The count goes up whatever the answer, so one refused and one accepted OK leave it at 2.
        return acceptApply;
    }
    void OnCancel() override
    {
        ++cancelled;
        CKavrelPropertyPage::OnCancel();
    }

protected:
    void RegisterControls() override
    {
        AddStaticText(1101, 1);
        AddCheckButton(1102);
        AddButton(1103, 34005);
    }
    bool DoDataExchange(bool save) override
    {
        // The page's template must hold a line edit under this id, since the result of the cast is
        // used unchecked.
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kEdit));
        if (save)
            value = edit->text();
        else
            edit->setText(value);
        return true;
    }
};

// A plain dialog on template 20516 that registers no controls; the tests need it just to be
// opened, centred and closed.
class ChildDialog : public CKavrelDialog
{
public:
    explicit ChildDialog(QWidget* owner = nullptr)
        : CKavrelDialog(20516, owner)
    {}

protected:
    void RegisterControls() override {}
};

const platform::ResourceModule* testModule(const char* name)
{
    // The path starts at the executable's folder rather than the working directory, so the test
    // libraries must lie beside the test program.
    return platform::ResourceModule::load(QCoreApplication::applicationDirPath() + u'/'
                                          + QString::fromLatin1(name));
}

QString captionOf(const CKavrelPropertySheet& sheet)
{
    auto* label = qobject_cast<QLabel*>(sheet.GetDlgItem(CKavrelPropertySheet::kStepCaptionId));
    // A sheet without the label gives an empty text, which fails the comparison with a step
    // caption instead of crashing.
    return label ? label->text() : QString();
}

bool isEnabled(const CKavrelPropertySheet& sheet, std::uint32_t id)
{
    QWidget* button = sheet.GetDlgItem(id);
    // isVisibleTo asks whether the button would show if the sheet's window did, so this also works
    // on a sheet that was created and not yet shown. A missing button, a greyed one and a hidden
    // one all answer false.
    return button && button->isEnabled() && button->isVisibleTo(sheet.window());
}

class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's pages are members and so are constructed before this runs; they must not
        // need the environment until a sheet creates them.
        environment.SetResourceLibraries(testModule("SyncDialogsTest_eng.zrl"),
                                         testModule("SyncDialogsTest_Kavrel.zrg"));
        ASSERT_TRUE(environment.GetLanguageLibrary());
        SetEnvironmentControl(&environment);
    }
    void TearDown() override
    {
        support::dropWaitingAnswers();
        // The global pointer is cleared here because the environment it points at is a member and
        // dies with the fixture just after.
        SetEnvironmentControl(nullptr);
    }

    // The order gives the pages the indices 0, 1 and 2 that SetActivePage takes.
    void addAll(CKavrelPropertySheet& sheet)
    {
        AddPageToSheet(sheet, &first);
        AddPageToSheet(sheet, &second);
        AddPageToSheet(sheet, &third);
    }

    // Declared ahead of the pages so that it is destroyed after them.
    syncmodel::CEnvironmentControl environment;
    TestPage first{kFirst}, second{kSecond}, third{kThird};
};

} // namespace

TEST_F(PropertySheetTest, WizardCaptionCountsTheStepsUpAndDown)
{
    CKavrelPropertySheet sheet(nullptr, 20004);
    sheet.SetWizardMode();
    addAll(sheet);
    sheet.SetStepCount(3);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(captionOf(sheet), u"Step 1 of 3"_qs);
    EXPECT_EQ(sheet.GetCurrentStep(), 1);
    // The bar and its caption end at the header's right margin.
    const QWidget* bar = sheet.GetDlgItem(CKavrelPropertySheet::kStepProgressId);
    const QWidget* caption = sheet.GetDlgItem(CKavrelPropertySheet::kStepCaptionId);
    ASSERT_TRUE(bar && caption);
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge: a
    // bar at x 100 and 200 wide has right() 299 and ends at 300. The header's margin is 20 pixels.
    EXPECT_EQ(bar->geometry().right() + 1, sheet.window()->width() - 20);
    EXPECT_EQ(caption->geometry().right(), bar->geometry().right());
    // The page stands below the header band; only the active page has a window.
    EXPECT_EQ(first.window()->mapTo(sheet.window(), QPoint(0, 0)).y(),
              CKavrelPropertySheet::kWizardPageTop);
    // A page gets its window when it is first activated, so a null window proves that the second
    // page has not been visited.
    EXPECT_EQ(second.window(), nullptr);
    support::screenshot(*sheet.window(), u"syncdialogs-wizard"_qs);

    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(captionOf(sheet), u"Step 2 of 3"_qs);
    EXPECT_EQ(sheet.GetCurrentStep(), 2);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(captionOf(sheet), u"Step 1 of 3"_qs);
    EXPECT_EQ(sheet.GetCurrentStep(), 1);
    // Coming back to the first page reuses its window; a second OnInitDialog here would mean that
    // its controls had been built again.
    EXPECT_EQ(first.initialisations, 1);

    // A page that will not be left keeps the wizard and its step bar where they are.
    first.acceptLeaving = false;
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(sheet.GetCurrentStep(), 1);
    first.acceptLeaving = true;

    // A page that refuses Next is not asked to be left, and keeps what its controls hold.
    first.refuseNext = true;
    // Remembered because earlier moves have already raised the count; what matters is that this
    // press adds nothing.
    const int kills = first.kills;
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(first.kills, kills);
    first.refuseNext = false;

    // A page that refuses to be shown is passed over, in either direction.
    second.acceptActivation = false;
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &third);
    // From the third page Back has to skip the second as well, which still refuses, and so lands
    // on the first.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &first);

    sheet.PressButton(CKavrelPropertySheet::ID_WIZFINISH);
    // The dialog's result is the id of the button that ended it, not a plain accepted or rejected.
    EXPECT_EQ(sheet.window()->result(), CKavrelPropertySheet::ID_WIZFINISH);
}

TEST_F(PropertySheetTest, ARightToLeftWizardHasItsStepBarAtTheHeadersLeft)
{
    const QString suiteKey = environment.GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    // The language must be in the registry before the second environment is built, as that is
    // where it finds that it runs in Arabic.
    platform::Registry::machine().setValue(suiteKey, u"Current Language"_qs, u"ara"_qs);
    syncmodel::CEnvironmentControl arabic;
    arabic.SetResourceLibraries(testModule("SyncDialogsTest_eng.zrl"),
                                testModule("SyncDialogsTest_Kavrel.zrg"));
    ASSERT_TRUE(arabic.IsRTL());
    // Replaces the fixture's environment for the sheet below, which looks it up through the global
    // pointer.
    SetEnvironmentControl(&arabic);
    // As the sync programs lay themselves out in Arabic: the process and the skin library.
    ApplyRightToLeftLayout(arabic);
    ostrel::CZeltLib::SetLayout(1);
    {
        // The inner scope destroys the sheet while the mirrored layout and the Arabic environment
        // are still in force.
        CKavrelPropertySheet sheet(nullptr, 20004);
        sheet.SetWizardMode();
        addAll(sheet);
        sheet.SetStepCount(3);
        ASSERT_TRUE(sheet.Create());
        const QWidget* bar = sheet.GetDlgItem(CKavrelPropertySheet::kStepProgressId);
        const QWidget* caption = sheet.GetDlgItem(CKavrelPropertySheet::kStepCaptionId);
        ASSERT_TRUE(bar && caption);
        // The same 20 pixels that the left-to-right wizard leaves at the right, now measured from
        // the left edge.
        EXPECT_EQ(bar->geometry().left(), 20) << "at the header's leading margin";
        EXPECT_EQ(caption->geometry().left(), bar->geometry().left());
        support::screenshot(*sheet.window(), u"syncdialogs-wizard-right-to-left"_qs);
    }
    // Both layout settings belong to the process and would carry over into later tests. The global
    // pointer has to leave the Arabic environment too, because that is a local and ends with this
    // function.
    ostrel::CZeltLib::SetLayout(0);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    SetEnvironmentControl(&environment);
}

TEST_F(PropertySheetTest, PagesSetTheWizardButtonsInTheOrderTheyAsked)
{
    CKavrelPropertySheet sheet(nullptr);
    sheet.SetWizardMode();
    addAll(sheet);
    ASSERT_TRUE(sheet.Create());
    // The initialisation's 0 arrives first and is overtaken by what the page posts after it.
    support::processPendingEvents();
    EXPECT_FALSE(isEnabled(sheet, CKavrelPropertySheet::ID_WIZNEXT));
    // The request is posted rather than carried out at once, hence the wait that follows.
    first.NotifySheet(PSWIZB_NEXT);
    ASSERT_TRUE(
        support::waitUntil([&] { return isEnabled(sheet, CKavrelPropertySheet::ID_WIZNEXT); }));
    // The flags are the whole wanted state and not an addition to it: buttons left out of the mask
    // are off.
    EXPECT_FALSE(isEnabled(sheet, CKavrelPropertySheet::ID_WIZBACK));
    EXPECT_FALSE(isEnabled(sheet, CKavrelPropertySheet::ID_WIZFINISH));

    first.NotifySheet(PSWIZB_BACK | PSWIZB_FINISH);
    ASSERT_TRUE(
        support::waitUntil([&] { return isEnabled(sheet, CKavrelPropertySheet::ID_WIZFINISH); }));
    EXPECT_TRUE(isEnabled(sheet, CKavrelPropertySheet::ID_WIZBACK));
    // Asking for Finish without Next hides Next rather than greying it.
    EXPECT_FALSE(sheet.GetDlgItem(CKavrelPropertySheet::ID_WIZNEXT)->isVisibleTo(sheet.window()));
}

TEST_F(PropertySheetTest, TheFocusStaysOnNextSoThatEnterNeverEndsTheWizard)
{
    CKavrelPropertySheet sheet(nullptr);
    sheet.SetWizardMode();
    addAll(sheet);
    ASSERT_TRUE(sheet.Create());
    sheet.window()->show();
    sheet.window()->activateWindow();
    // Qt reports a focus widget only for an active window, so the checks below mean nothing until
    // the sheet has been activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.window()));
    first.NotifySheet(PSWIZB_NEXT);
    ASSERT_TRUE(
        support::waitUntil([&] { return isEnabled(sheet, CKavrelPropertySheet::ID_WIZNEXT); }));
    QWidget* next = sheet.GetDlgItem(CKavrelPropertySheet::ID_WIZNEXT);
    next->setFocus();

    // The next page greys Next while it starts, then offers it again.
    QTest::mouseClick(next, Qt::LeftButton);
    // Lets what the second page posted while starting arrive before the test's own request;
    // otherwise the later message could grey Next again.
    support::processPendingEvents();
    ASSERT_EQ(sheet.GetActivePage(), &second);
    second.NotifySheet(PSWIZB_BACK | PSWIZB_NEXT);
    // Qt moves the focus off a button that is disabled, so the sheet has to bring it back to Next
    // once the button is offered again.
    ASSERT_TRUE(support::waitUntil([&] { return QApplication::focusWidget() == next; }))
        << "the focus is on control " << ostrel::controlId(QApplication::focusWidget());
    // The key goes to whatever holds the focus, as it would for a user, so focus resting on Cancel
    // would end the wizard and show up in the sum of cancelled pages.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(support::waitUntil([&] { return sheet.GetActivePage() == &third; }));
    EXPECT_EQ(first.cancelled + second.cancelled + third.cancelled, 0);

    // The last page hides Next: Finish takes the focus.
    third.NotifySheet(PSWIZB_BACK | PSWIZB_FINISH);
    QWidget* finish = sheet.GetDlgItem(CKavrelPropertySheet::ID_WIZFINISH);
    EXPECT_TRUE(support::waitUntil([&] { return QApplication::focusWidget() == finish; }))
        << "the focus is on control " << ostrel::controlId(QApplication::focusWidget());
}

TEST_F(PropertySheetTest, PagesComeAndGoWhileTheWizardRuns)
{
    CKavrelPropertySheet sheet(nullptr);
    sheet.SetWizardMode();
    AddPageToSheet(sheet, &first);
    // The second page is left out, so Next leads from the first straight to the third.
    AddPageToSheet(sheet, &third);
    ASSERT_TRUE(sheet.Create());
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    ASSERT_EQ(sheet.GetActivePage(), &third);
    // Going back first means that the page removed next is not the active one.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);

    // Removed and added again, a page gets a new window and is initialised afresh.
    RemovePageIfPresent(sheet, &third);
    EXPECT_EQ(third.window(), nullptr);
    // Removing a page that is no longer there changes nothing: the count stays at 1.
    RemovePageIfPresent(sheet, &third);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    AddPageToSheet(sheet, &second);
    AddPageToSheet(sheet, &third);
    sheet.SetStepCount(3);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &third);
    // One initialisation for the visit before the removal and one for the new window after it.
    EXPECT_EQ(third.initialisations, 2);
    EXPECT_EQ(captionOf(sheet), u"Step 3 of 3"_qs);
}

TEST_F(PropertySheetTest, SettingsSheetKeepsAPageThatRefusesAndAppliesEveryShownPage)
{
    CKavrelPropertySheet sheet(nullptr, 20004);
    addAll(sheet);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.window()->windowTitle(), u"Advanced Settings"_qs);
    // Without wizard mode there are no steps, so the caption text is empty and its label does not
    // exist.
    EXPECT_EQ(sheet.UpdateStepCaption(), QString());
    EXPECT_EQ(sheet.GetDlgItem(CKavrelPropertySheet::kStepCaptionId), nullptr);
    EXPECT_NE(sheet.GetDlgItem(CKavrelControlConverter::kOk), nullptr);
    EXPECT_EQ(sheet.GetDlgItem(CKavrelControlConverter::kNext), nullptr);
    support::screenshot(*sheet.window(), u"syncdialogs-settings"_qs);

    // The edit's text reaches the page's value when the page is left.
    qobject_cast<QLineEdit*>(first.GetDlgItem(kEdit))->setText(u"typed"_qs);
    // Jumping from index 0 to 2 leaves the second page without a window, which is why OK does not
    // ask it later.
    ASSERT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(first.value, u"typed"_qs);
    EXPECT_EQ(second.window(), nullptr);

    third.acceptLeaving = false;
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.GetActivePage(), &third);
    third.acceptLeaving = true;

    // OK asks every page that was shown; one that refuses is shown and keeps the sheet open.
    first.acceptApply = false;
    sheet.PressButton(CKavrelControlConverter::kOk);
    EXPECT_EQ(sheet.GetActivePage(), &first);
    // A result of 0 means that the sheet has not been ended, since IDOK is 1.
    EXPECT_TRUE(sheet.window()->result() == 0);
    first.acceptApply = true;
    sheet.PressButton(CKavrelControlConverter::kOk);
    EXPECT_EQ(sheet.window()->result(), IDOK);
    // The first press stops at the first page's refusal and does not get to the third; the second
    // press asks both. That makes 2 for the first page, 1 for the third and 0 for the second,
    // which was not shown.
    EXPECT_EQ(first.applied, 2);
    EXPECT_EQ(second.applied, 0);
    EXPECT_EQ(third.applied, 1);
}

TEST_F(PropertySheetTest, SettingsSheetShowsEveryTabsWholeCaption)
{
    TestPage long1{kFirst}, long2{kSecond}, long3{kThird};
    // The extra pages reuse the ids of the fixture's pages and differ in the second number given
    // to Construct, so six tabs need just three templates.
    long1.Construct(kFirst, 20610);
    long2.Construct(kSecond, 20611);
    long3.Construct(kThird, 20612);
    CKavrelPropertySheet sheet(nullptr, 20004);
    addAll(sheet);
    for (TestPage* page : {&long1, &long2, &long3})
        AddPageToSheet(sheet, page);
    ASSERT_TRUE(sheet.Create());
    support::screenshot(*sheet.window(), u"syncdialogs-settings-six-tabs"_qs);

    const ostrel::CZeltTabCtrl& tabs = sheet.GetTabControl();
    ASSERT_EQ(tabs.GetItemCount(), 6);
    const QFontMetrics metrics(QGuiApplication::font());
    // Tabs may wrap into several rows, so the lowest bottom edge among them is kept, measured
    // inside the strip.
    int stripBottom = 0;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        QString text;
        QRect item;
        ASSERT_TRUE(tabs.GetItem(i, text) && tabs.GetItemRect(i, item));
        EXPECT_GE(item.width(), metrics.horizontalAdvance(text)) << text.toStdString();
        EXPECT_LE(item.right(), tabs.GetHWND()->width()) << text.toStdString();
        stripBottom = std::max(stripBottom, item.bottom());
    }

    // The pages start below the lowest row and keep their whole height.
    const auto* pages = sheet.window()->findChild<QStackedWidget*>(u"pages"_qs);
    ASSERT_NE(pages, nullptr);
    const QWidget* strip = tabs.GetHWND();
    // The strip's own y is added because the item rectangles are relative to the strip while the
    // pages are placed in the sheet.
    EXPECT_GE(pages->y(), strip->y() + stripBottom);
    // The tab control reaches behind the pages and encloses them, and must itself end above the OK
    // button.
    EXPECT_LE(pages->geometry().bottom(), strip->geometry().bottom());
    EXPECT_LE(strip->geometry().bottom(),
              sheet.GetDlgItem(CKavrelControlConverter::kOk)->geometry().top());
}

TEST_F(PropertySheetTest, DisabledChildrenStayDisabledOnEveryActivation)
{
    CKavrelPropertySheet sheet(nullptr);
    addAll(sheet);
    // Called before the page has a window, so the page has to remember the state and put it on its
    // controls when it is activated.
    second.ApplyToChildren(false);
    EXPECT_FALSE(second.GetChildrenEnabled());
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(second.GetDlgItem(kEdit)->isEnabled());
    // Enabled by hand so that the last check can pass only if the new activation disables the edit
    // again.
    second.GetDlgItem(kEdit)->setEnabled(true);
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(second.GetDlgItem(kEdit)->isEnabled());
}

TEST_F(PropertySheetTest, CancellingTheSheetClosesThePagesChildDialogFirst)
{
    CKavrelPropertySheet sheet(nullptr);
    addAll(sheet);
    ChildDialog child, another;
    int secondChild = 0;
    int childResult = 0;
    // The callbacks nest. The first runs inside the sheet's loop and blocks in RunChildDialog; the
    // second then runs inside the child's loop, so they must be queued in this order.
    support::whenModal([&](QDialog& window) {
        EXPECT_EQ(&window, sheet.window());
        childResult = first.RunChildDialog(&child);
    });
    support::whenModal([&](QDialog& window) {
        EXPECT_EQ(&window, child.window());
        // A page runs one child at a time; the second shows nothing.
        secondChild = first.RunChildDialog(&another);
        // Cancel arrives while the child's loop is still running. The child has to end first so
        // that RunChildDialog can return IDCANCEL, and after it DoModal does the same.
        sheet.PressButton(CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(secondChild, -1);
    EXPECT_EQ(childResult, IDCANCEL);
    EXPECT_EQ(another.window(), nullptr);
    EXPECT_EQ(first.cancelled, 1);
    // Only the page that was shown hears of the cancel.
    EXPECT_EQ(second.cancelled, 0);
    EXPECT_EQ(first.GetRunningChildDialog(), nullptr);
}

TEST_F(PropertySheetTest, EscapeInAPageCancelsTheSheet)
{
    CKavrelPropertySheet sheet(nullptr);
    addAll(sheet);
    ASSERT_TRUE(sheet.Create());
    QTest::keyClick(first.GetDlgItem(kEdit), Qt::Key_Escape);
    EXPECT_EQ(sheet.window()->result(), IDCANCEL);
    EXPECT_EQ(first.cancelled, 1);
    // The page is still in place, so Escape ended the sheet as a whole and did not merely close
    // the page.
    EXPECT_TRUE(first.window()->isVisibleTo(sheet.window()));
}

TEST_F(PropertySheetTest, ASheetThatSomethingElseEndsAnswersCancel)
{
    CKavrelPropertySheet settings(nullptr);
    AddPageToSheet(settings, &first);
    CKavrelPropertySheet wizard(nullptr);
    wizard.SetWizardMode();
    AddPageToSheet(wizard, &second);
    for (CKavrelPropertySheet* sheet : {&settings, &wizard}) {
        SCOPED_TRACE(sheet == &wizard ? "wizard" : "settings");
        support::whenModal([&](QDialog& window) {
            EXPECT_EQ(&window, sheet->window());
            // QDialog::reject leaves the result 0, which is neither IDOK nor IDCANCEL; DoModal has
            // to turn it into IDCANCEL.
            window.reject();
        });
        EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    }
    // Ending the settings sheet this way must not store anything, so the page is not asked to
    // apply.
    EXPECT_EQ(first.applied, 0);
}

TEST_F(PropertySheetTest, ReturnInAPagePressesOk)
{
    CKavrelPropertySheet sheet(nullptr);
    addAll(sheet);
    ASSERT_TRUE(sheet.Create());
    // The edit does not use up the key: it reaches the sheet and works as OK.
    QTest::keyClick(first.GetDlgItem(kEdit), Qt::Key_Return);
    EXPECT_EQ(sheet.window()->result(), IDOK);
    EXPECT_EQ(first.cancelled, 0);
}

TEST_F(PropertySheetTest, CancellingAPageClosesTheSheetThatItRuns)
{
    CKavrelPropertySheet wizard(nullptr);
    wizard.SetWizardMode();
    AddPageToSheet(wizard, &first);
    CKavrelPropertySheet advanced(nullptr, 20004);
    AddPageToSheet(advanced, &second);
    int advancedResult = 0;
    support::whenModal([&](QDialog&) { advancedResult = first.RunChildSheet(&advanced); });
    support::whenModal([&](QDialog& window) {
        EXPECT_EQ(&window, advanced.window());
        // The page is already running a sheet, so a second request is turned down at once with -1
        // instead of starting another loop.
        EXPECT_EQ(first.RunChildSheet(&advanced), -1);
        wizard.PressButton(CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(advancedResult, IDCANCEL);
    EXPECT_EQ(second.cancelled, 1);
    // The nested sheet's window still exists after its run has ended, and it has to be hidden.
    EXPECT_FALSE(advanced.window()->isVisible());
}

TEST_F(PropertySheetTest, SheetIsMovedBackInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 700);
    struct Case
    {
        QRect sheet;
        bool moved;
        QPoint topLeft;
    };
    // The last column is what comes back. A moved sheet keeps one pixel clear of the edge it
    // crossed: 300 wide in an area of 1000 gives x 699, since 699 + 300 = 999, and one that starts
    // left of or above the area goes to 1.
    const Case cases[] = {
        // Bottom below the work area: one pixel above its bottom edge.
        {QRect(100, 600, 300, 200), true, QPoint(100, 499)},
        // Bottom exactly on the bottom edge, which lies outside: up by one pixel.
        {QRect(100, 500, 300, 200), true, QPoint(100, 499)},
        {QRect(100, 100, 300, 200), false, QPoint(100, 100)},
        {QRect(-50, -20, 300, 200), true, QPoint(1, 1)},
        {QRect(800, 100, 300, 200), true, QPoint(699, 100)},
    };
    for (const Case& c : cases) {
        // A copy, because the call moves the rectangle in place; only its position may change, not
        // its size.
        QRect sheet = c.sheet;
        EXPECT_EQ(CKavrelPropertySheet::PlaceInsideWorkArea(sheet, work), c.moved) << c.sheet.x();
        EXPECT_EQ(sheet.topLeft(), c.topLeft) << c.sheet.x() << ',' << c.sheet.y();
        EXPECT_EQ(sheet.size(), c.sheet.size());
    }
}

/// Where each dialog was when it was first shown.
class ShownAt : public QObject
{
public:
    // On the application object the filter sees the events of all widgets, including dialogs that
    // do not exist yet. Qt drops the filter when this object is destroyed.
    ShownAt() { QCoreApplication::instance()->installEventFilter(this); }

    std::map<const QObject*, QRect> at;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // try_emplace keeps the first entry, so a later show of the same dialog does not overwrite
        // where it first appeared.
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            at.try_emplace(watched, static_cast<QWidget*>(watched)->frameGeometry());
        // The event is only observed; returning true would keep it from the dialog.
        return false;
    }
};

// A window that the toolkit moves only once it is on screen can open its drop-down lists where
// it was before: sheets and dialogs are in the middle of their owner when they show.
TEST_F(PropertySheetTest, SheetsAndDialogsShowInTheMiddleOfTheirOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 560, 440);
    owner.show();
    const QPoint middle = owner.frameGeometry().center();
    ShownAt shown;

    CKavrelPropertySheet sheet(&owner);
    addAll(sheet);
    support::whenModal([&](QDialog& window) {
        EXPECT_EQ(shown.at[&window].center(), middle);
        // Compares the place at the show event with the place now, so a sheet centred only after
        // it appeared fails even though it ends up in the right spot.
        EXPECT_EQ(window.frameGeometry(), shown.at[&window]) << "moved after it showed";
        sheet.PressButton(CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);

    ChildDialog dialog(&owner);
    support::whenModal([&](QDialog& window) {
        EXPECT_EQ(shown.at[&window].center(), middle);
        window.reject();
    });
    dialog.DoModal();
}

TEST_F(PropertySheetTest, PageWithoutTemplateOrSheetIsNotShown)
{
    CKavrelPropertySheet empty(nullptr);
    // With no page to show, DoModal returns -1 at once, so no callback is queued to close it.
    EXPECT_EQ(empty.DoModal(), -1);
    TestPage missing(4711);
    EXPECT_FALSE(missing.Create(nullptr));
    EXPECT_EQ(missing.RunChildDialog(nullptr), -1);
    // 0x80004005 is E_FAIL; the cast is needed because the value does not fit a signed 32-bit
    // literal.
    EXPECT_EQ(missing.PrepareSetup(0, 0), std::int32_t(0x80004005));
    EXPECT_EQ(missing.GetDataTypeMask(), 0);
}

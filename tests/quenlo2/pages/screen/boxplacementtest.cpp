// The program's own message box on an X screen with a window manager: a question that a page
// asks stands over the sheet that holds the page, wherever the user has moved the sheet.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/datatype/datatypepage.h"
#include "quenlo2/pages/pagecollection.h"

#include "support/modal.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace quenlo2;
using syncdialogs::CKavrelPropertyPage;
using syncdialogs::CKavrelPropertySheet;

namespace {

/// A template of the language library without controls that act.
constexpr std::uint32_t kPlainTemplate = 20527;

/// The PC application's page that the data type page looks for in its slot.
class EnginePage : public CKavrelPropertyPage
{
public:
    EnginePage()
        : CKavrelPropertyPage(kPlainTemplate)
    {}

protected:
    void RegisterControls() override {}
};

/// Clicks the middle of the widget with the pointer, given within its own window so that the
/// click lands wherever the window manager put the window.
bool click(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    return support::clickInWindow(QString::number(window->winId()), middle);
}

class BoxesOnScreen : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        syncdialogs::UseSkinnedMessageBoxes(GetEnvironmentControl());
        setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
        setups.m_dwDeviceDataTypes = 0xDF;
        setups.m_dwPcDataTypes = 0xDF;
        setups.m_SynchSetup.ModifyDataTypes(0xFF, 0);
    }
};

} // namespace

TEST_F(BoxesOnScreen, APagesQuestionStandsOverItsSheetWhereverTheSheetWasMoved)
{
    CPageCollection pages;
    auto* engine = new EnginePage;
    pages.Set(CPageCollection::kOutlookSlot, std::unique_ptr<CKavrelPropertyPage>(engine));
    CDataTypePage page(&pages, CDataTypePage::kSettingsTemplate);
    page.SetSetupCollection(&setups);
    CKavrelPropertySheet sheet(nullptr, 20002);
    syncdialogs::AddPageToSheet(sheet, &page);
    syncdialogs::AddPageToSheet(sheet, engine);

    const QPoint moved(200, 120);
    bool asked = false;
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        window.move(moved);
        ASSERT_TRUE(support::waitUntilPlaced(window))
            << "the window manager did not move the sheet to where it was moved";
        EXPECT_EQ(window.frameGeometry().topLeft(), moved);
        ASSERT_TRUE(click(page.GetDlgItem(CDataTypePage::kResetButton)));
        // The question is shown and answered while this waits.
        EXPECT_TRUE(support::waitUntil([&] { return asked; }))
            << "no question came after the click on the page's reset button";
    });
    QRect question;
    QRect held;
    support::offerModalWidgets([&](QWidget& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::qWait(300);
        question = box.frameGeometry();
        held = sheet.window()->frameGeometry();
        support::saveScreen(u"quenlo2-screen-reset-question-over-sheet"_qs);
        asked = true;
        // Yes: the reset is confirmed, which ends the sheet.
        QTest::keyClick(&box, Qt::Key_Return);
        return true;
    });

    EXPECT_EQ(sheet.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_TRUE(page.IsResetConfirmed());
    ASSERT_TRUE(question.isValid());
    EXPECT_LE((question.center() - held.center()).manhattanLength(), 4)
        << "box at " << question.x() << "," << question.y() << ", sheet at " << held.x() << ","
        << held.y();
    // Not merely the middle of the screen, where a box without an owner stands.
    const QPoint screenMiddle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_GT((question.center() - screenMiddle).manhattanLength(), 100);
}

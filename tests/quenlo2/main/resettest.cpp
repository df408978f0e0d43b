// The main window's reset of the partnership: saved, the next run of each enabled kind of data is
// a full one; not saved, the user is told which file and why, and nothing reads as reset.

#include "mainwindowfixture.h"

#include "quenlo2/config/kavrelconfig.h"

#include "ostrel/skin/skinmessages.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/permissions.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"

#include <QLabel>

using namespace quenlo2;
using namespace mainwindowtest;

namespace {

constexpr std::uint16_t kEveryType = 0xFFFF;
constexpr std::uint16_t kAppointmentsAndContacts = 0x0011;
const QString kLastRun = u"20270101T120000Z"_qs;

class Reset : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        makePartnership();
        CKavrelConfig* configuration = m_dialog.GetSynchHelper()->GetConfiguration();
        m_profile = configuration->SettingsFilePath();
        configuration->ReleaseSynchroniser();
        writeProfile([](syncmodel::CSynchSetup& setup) {
            for (int type = 0; type <= syncmodel::kNotes; ++type)
                setup.SetDataTypeEnabled(type, 0);
            synchtest::enableTwoTypes(setup);
            setup.SetLastSynchronisedDate(kLastRun);
            setup.GetResynchFlags()->ModifyNewShadow(0, kEveryType);
        });
    }

    /// Answers the next message box with OK, once `texts` has its texts.
    static void answerTheNextMessage(QString& texts)
    {
        support::whenModal([&texts](QDialog& box) {
            EXPECT_TRUE(support::waitUntil([&] { return box.isActiveWindow(); }));
            for (const QLabel* label : box.findChildren<QLabel*>())
                texts += label->text() + u'\n';
            support::screenshot(box, u"quenlo2-reset-not-saved"_qs);
            ostrel::postSkinMessage(&box, ostrel::WM_COMMAND, ostrel::commandParameter(1));
        });
    }
};

} // namespace

TEST_F(Reset, AResetThatCannotBeSavedIsToldWithTheFileAndWhyAndChangesNothing)
{
    syncdialogs::UseSkinnedMessageBoxes(GetEnvironmentControl());
    const QByteArray before = support::readFile(m_profile);
    ASSERT_FALSE(before.isEmpty());

    // Another program made the file immutable: it is read, and its new version refused.
    const support::Immutable held(m_profile);
    ASSERT_TRUE(held.made());
    QString told;
    answerTheNextMessage(told);
    m_dialog.RunCommand(Dlg::kCommandResetPartnership);
    EXPECT_TRUE(told.contains(m_profile) && told.contains(u"could not be reset"_qs)
                && told.contains(u"because the file may not be changed"_qs)
                && told.contains(u"then reset the partnership again"_qs))
        << told.toStdString();
    EXPECT_EQ(support::readFile(m_profile), before) << "the settings were changed all the same";
    EXPECT_EQ(m_dialog.GetState() & Dlg::STATE_CONFIGURING, 0);

    QString toldAgain;
    answerTheNextMessage(toldAgain);
    EXPECT_LT(m_dialog.ResetPartnership(), 0) << "the automation's reset answers the failure";
    EXPECT_EQ(toldAgain, told);
}

TEST_F(Reset, ASavedResetAsksEveryEnabledTypeForAFullRunAndForgetsTheLastRun)
{
    EXPECT_EQ(m_dialog.ResetPartnership(), 0);
    syncmodel::CSynchSetup setup;
    readProfile(setup);
    EXPECT_EQ(setup.GetResynchFlags()->GetNewShadow(), kAppointmentsAndContacts);
    EXPECT_TRUE(setup.GetLastSynchronisedDate().isEmpty());
}

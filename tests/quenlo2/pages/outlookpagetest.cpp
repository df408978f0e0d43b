// The Outlook page in a wizard: the profiles listed with the default one chosen, another
// profile taken with its default folders, one without them refused, and a computer without a
// profile told to set Outlook up.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/outlook/outlookpage.h"

#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include "mapiprofiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

class OutlookPageInWizard : public pagestest::PagesTest
{
protected:
    /// The page in a wizard as the PC application page leaves it, its boxes recorded;
    /// `interactive` as the box that finishes with the usual settings.
    void openPage(int interactive)
    {
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                messages << text;
                return 1;
            });
        setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
        page = std::make_unique<COutlookPage>();
        page->SetSetupCollection(&setups);
        ASSERT_EQ(page->PrepareSetup(12, interactive), syncmodel::S_OK);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, page.get());
        syncdialogs::AddPageToSheet(sheet, &next);
    }

    QComboBox* combo() const
    {
        return qobject_cast<QComboBox*>(page->GetDlgItem(COutlookPage::kProfileCombo));
    }
    void choose(const QString& profile)
    {
        combo()->setCurrentIndex(combo()->findText(profile));
        emit combo()->activated(combo()->currentIndex());
    }

    std::unique_ptr<COutlookPage> page;
    COutlookPage next;
    CKavrelPropertySheet sheet{nullptr, 20004};
    QStringList messages;
};

class OutlookPage : public OutlookPageInWizard
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        ASSERT_TRUE(pagestest::vmapi({u"create"_qs, u"Home"_qs}));
        ASSERT_TRUE(pagestest::vmapi({u"create"_qs, u"Work"_qs, u"--default"_qs}));
        ASSERT_TRUE(pagestest::vmapi({u"create"_qs, u"Old"_qs}));
        ASSERT_TRUE(pagestest::dropDefaultFolder(u"Old"_qs, u"contacts"_qs));
        openPage(1);
    }
};

class OutlookPageWithoutProfiles : public OutlookPageInWizard
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        openPage(0);
    }
};

} // namespace

TEST_F(OutlookPage, TheDefaultProfileIsShownAndAnotherIsTakenWithItsFolders)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(combo()->count(), 3);
    EXPECT_EQ(combo()->currentText(), u"Work"_qs);
    support::screenshot(*sheet.window(), u"quenlo2-page-outlook"_qs);

    choose(u"Home"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(setups.GetOutlook2Setup()->GetProfile(), u"Home"_qs);
    EXPECT_EQ(setups.GetOutlook2Setup()->GetFolderCount(), 9);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
}

TEST_F(OutlookPage, AProfileWithoutANeededFolderIsRefused)
{
    ASSERT_TRUE(sheet.Create());
    choose(u"Old"_qs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"cannot be used"_qs)) << messages.first().toStdString();
    EXPECT_EQ(setups.GetOutlook2Setup()->GetProfile(), u"Work"_qs);
    EXPECT_EQ(setups.GetOutlook2Setup()->GetFolderCount(), 0);

    // The stored profile has lost its folders: the page is not left until it has them again.
    messages.clear();
    combo()->setCurrentIndex(combo()->findText(u"Work"_qs));
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), page.get());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"Advanced"_qs));

    // Without contacts, the profile that lacks only them can be used.
    messages.clear();
    setups.m_SynchSetup.ModifyDataTypes(0, 0x10);
    choose(u"Old"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(setups.GetOutlook2Setup()->GetProfile(), u"Old"_qs);
}

TEST_F(OutlookPageWithoutProfiles, NextAndAdvancedSayThatOutlookIsToBeSetUp)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(combo()->count(), 0);

    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), page.get());
    auto* advanced =
        qobject_cast<QAbstractButton*>(page->GetDlgItem(COutlookPage::kAdvancedButton));
    ASSERT_NE(advanced, nullptr);
    advanced->click();
    QCoreApplication::sendPostedEvents();

    // Both name the missing profile, where they sent the user to folders that cannot exist.
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    for (const QString& message : messages) {
        EXPECT_TRUE(message.contains(u"Outlook is set up"_qs)) << message.toStdString();
        EXPECT_FALSE(message.contains(u"Advanced"_qs)) << message.toStdString();
    }
}

// The SyncML page of the advanced settings: the credentials, the masked password, and the
// server address only for testers.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/advancedsheet.h"
#include "quenlo2/pages/advsyncmlpage.h"
#include "quenlo2/pages/finalpage.h"

#include "platform/registry.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDialog>
#include <QLineEdit>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// Drives the page through the controls of a settings sheet and compares what they show with what
// the record holds afterwards. A test calls show() before it touches a control, because what the
// controls show depends on a level and a record that must be in place by then. Values go from the
// record in setups to the edits, and come back when OK is pressed or OnApply() is called. The page
// works on that record by pointer, so the tests read results straight from setups.
class SyncMLPage : public pagestest::PagesTest
{
protected:
    /// A page in a settings sheet of its own, with the tester's level given.
    void show(std::uint32_t testingLevel)
    {
        // The level is read once by an environment, so each test has its own.
        syncmodel::CEnvironmentControl& program = GetEnvironmentControl();
        platform::Registry::user().setNumber(program.GetSettingsKey(), u"TestingLevel"_qs,
                                             testingLevel);
        environment.SetResourceLibraries(program.GetLanguageLibrary(), program.GetThemeLibrary());
        syncdialogs::SetEnvironmentControl(&environment);
        setups.SetDeviceProtocol(kProtocolSyncML);
        syncmodel::CSyncMLSetup* record = setups.GetSyncMLSetup();
        record->SetAuthUserName(u"kim"_qs);
        record->SetAuthPassword(u"secret"_qs);
        record->SetServerLocURI(u"http://sync.example/"_qs);
        // The setters above count as changes too; clearing the mark here lets a later IsModified()
        // speak for the page alone.
        record->ClearModified();
        page.SetSetupCollection(&setups);
        syncdialogs::AddPageToSheet(sheet, &page);
        ASSERT_TRUE(sheet.Create());
    }

    QLineEdit* edit(std::uint32_t id) { return qobject_cast<QLineEdit*>(page.GetDlgItem(id)); }

    syncmodel::CEnvironmentControl environment;
    CAdvSyncMLPage page;
    // Members are destroyed in reverse order, so the sheet goes before the page whose address it
    // was given.
    CKavrelPropertySheet sheet{nullptr, 20004};
};

} // namespace

TEST_F(SyncMLPage, UsersSeeTheCredentialsButNotTheServer)
{
    // One below the 4096 with which the other tests get the server field, so the two levels pin
    // the boundary from both sides.
    show(4095);
    EXPECT_EQ(edit(CAdvSyncMLPage::kUserEdit)->text(), u"kim"_qs);
    EXPECT_EQ(edit(CAdvSyncMLPage::kPasswordEdit)->echoMode(), QLineEdit::Password);
    // isVisibleTo() tells whether the edit would show if the window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(edit(CAdvSyncMLPage::kServerEdit)->isVisibleTo(sheet.window()));
    EXPECT_TRUE(edit(CAdvSyncMLPage::kServerEdit)->text().isEmpty());
    support::screenshot(*sheet.window(), u"quenlo2-advanced-syncml"_qs);

    // OK with nothing edited must not write: the hidden edit is empty, and storing its text would
    // wipe the address.
    sheet.PressButton(syncdialogs::CKavrelControlConverter::kOk);
    EXPECT_FALSE(setups.GetSyncMLSetup()->IsModified());
    EXPECT_EQ(setups.GetSyncMLSetup()->GetServerLocURI(), u"http://sync.example/"_qs);
}

TEST_F(SyncMLPage, TestersEditTheServerToo)
{
    show(4096);
    QLineEdit* server = edit(CAdvSyncMLPage::kServerEdit);
    ASSERT_TRUE(server->isVisibleTo(sheet.window()));
    EXPECT_EQ(page.GetDlgItemText(CAdvSyncMLPage::kServerLabel), u"Server URI"_qs);
    EXPECT_EQ(server->text(), u"http://sync.example/"_qs);
    // Here the empty text is a tester's own choice in a visible field, so it has to reach the
    // record, unlike the empty text of the hidden field.
    server->clear();
    edit(CAdvSyncMLPage::kPasswordEdit)->setText(u"other"_qs);
    sheet.PressButton(syncdialogs::CKavrelControlConverter::kOk);
    EXPECT_TRUE(setups.GetSyncMLSetup()->GetServerLocURI().isEmpty());
    EXPECT_EQ(setups.GetSyncMLSetup()->GetAuthPassword(), u"other"_qs);
}

TEST_F(SyncMLPage, ATextLongerThanTheRecordHoldsIsRefusedAndTheOldOneKept)
{
    QStringList shown;
    GetEnvironmentControl().SetMessageBoxHook(
        [&](QWidget*, const QString& text, const QString&, int) {
            shown.append(text);
            return 1;
        });
    show(4096);
    const struct
    {
        std::uint32_t edit;
        QString (syncmodel::CSyncMLSetup::*stored)() const;
        QString kept;
    } cases[] = {
        {CAdvSyncMLPage::kUserEdit, &syncmodel::CSyncMLSetup::GetAuthUserName, u"kim"_qs},
        {CAdvSyncMLPage::kPasswordEdit, &syncmodel::CSyncMLSetup::GetAuthPassword, u"secret"_qs},
        {CAdvSyncMLPage::kServerEdit, &syncmodel::CSyncMLSetup::GetServerLocURI,
         u"http://sync.example/"_qs},
    };
    for (const auto& entry : cases) {
        shown.clear();
        // 256 characters are one more than the 255 that the message names; the refusal must leave
        // the stored text whole, not cut to fit.
        edit(entry.edit)->setText(QString(256, u'x'));
        EXPECT_FALSE(page.OnApply());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(u"255"_qs)) << shown.first().toStdString();
        EXPECT_EQ((setups.GetSyncMLSetup()->*entry.stored)(), entry.kept);
        // Exactly 255 pass. This also leaves a valid text behind, so the next case is refused for
        // its own field and not for this one.
        edit(entry.edit)->setText(QString(255, u'y'));
        EXPECT_TRUE(page.OnApply());
        EXPECT_EQ((setups.GetSyncMLSetup()->*entry.stored)(), QString(255, u'y'));
    }
    // The hook refers to the local list, so it is taken out before the list goes.
    GetEnvironmentControl().SetMessageBoxHook({});
}

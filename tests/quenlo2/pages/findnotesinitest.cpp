// The notes.ini finder: it shows the path that failed, and OK writes the one chosen into the
// registry value of the runtime's start, only where that key exists.

#include "pagesfixture.h"

#include "quenlo2/dialogs/findnotesinidlg.h"

#include "platform/registry.h"
#include "support/modal.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

using namespace quenlo2;

namespace {

const QString kKey = u"Software\\Kavrel\\Quenlo\\Settings"_qs;
const QString kValue = u"NotesIni"_qs;

class FindNotesIni : public pagestest::PagesTest
{
protected:
    /// Runs the dialog on the failed path; the answer types `chosen` and presses `button`.
    int run(const QString& failed, const QString& chosen, int button)
    {
        CFindNotesIniDlg dialog(nullptr);
        dialog.SetIniPath(failed);
        dialog.SetRegistryLocation(platform::Registry::user(), kKey, kValue);
        support::whenModal([&](QDialog& window) {
            auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CFindNotesIniDlg::kPathEdit));
            shown = edit->text();
            support::screenshot(window, u"quenlo2-find-notes-ini"_qs);
            edit->setText(chosen);
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(std::uint32_t(button)))->click();
        });
        return dialog.DoModal();
    }

    QString shown;
};

} // namespace

TEST_F(FindNotesIni, OkWritesTheChosenPathAndCancelNothing)
{
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.setString(kKey, kValue, u"/old/notes.ini"_qs));
    EXPECT_EQ(run(u"/old/notes.ini"_qs, u"/new/notes.ini"_qs, syncdialogs::IDCANCEL),
              syncdialogs::IDCANCEL);
    EXPECT_EQ(shown, u"/old/notes.ini"_qs);
    EXPECT_EQ(user.string(kKey, kValue), u"/old/notes.ini"_qs);
    EXPECT_EQ(run(u"/old/notes.ini"_qs, u"/new/notes.ini"_qs, syncdialogs::IDOK),
              syncdialogs::IDOK);
    EXPECT_EQ(user.string(kKey, kValue), u"/new/notes.ini"_qs);
    // An empty choice is stored empty: the runtime then starts from its own notes.ini.
    EXPECT_EQ(run(u"/new/notes.ini"_qs, QString(), syncdialogs::IDOK), syncdialogs::IDOK);
    EXPECT_EQ(user.string(kKey, kValue), QString());
}

TEST_F(FindNotesIni, WithoutTheKeyOrWithAnOverlongPathNothingIsWritten)
{
    const platform::Registry user = platform::Registry::user();
    user.removeKey(kKey);
    EXPECT_EQ(run(QString(), u"/new/notes.ini"_qs, syncdialogs::IDOK), syncdialogs::IDOK);
    EXPECT_FALSE(user.hasKey(kKey));
    ASSERT_TRUE(user.setString(kKey, kValue, u"/old/notes.ini"_qs));
    run(QString(), QString(1024, u'a'), syncdialogs::IDOK);
    EXPECT_EQ(user.string(kKey, kValue), u"/old/notes.ini"_qs);
}

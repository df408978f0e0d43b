// Quenlo2's main window with a phone that has no partnership yet, on an X screen with a
// notification area: Synchronise runs the program's own wizard, clicked through with xdotool for
// the Windows contacts, and the run that follows Finish brings the phone's contacts to the
// desktop's Contacts folder and the desktop's own contact to the phone. The settings file's
// streams are read by python3-olefile.

#include "wizardclicks.h"

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/run/synchhelper.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kWindowsContactsName = 20162;

/// Lists the streams of a compound file as olefile reads them.
constexpr const char* kStreamListing = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in sorted(ole.listdir(streams=True, storages=False)):
    print('/'.join(path))
)";

/// The contacts of the desktop's Contacts folder, as its own dump tool reads them.
QJsonArray desktopContacts()
{
    const support::Finished dump = support::run(
        u"vcontacts"_qs, {u"dump"_qs, platform::knownFolder(platform::Folder::Contacts)});
    return QJsonDocument::fromJson(dump.output).array();
}

/// Whether a contact of the phone's dump holds `text` in one of its fields.
bool phoneHasContactWith(const QJsonArray& contacts, const QString& text)
{
    for (const QJsonValue& contact : contacts) {
        for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray()) {
            if (field.toObject().value(u"value"_qs).toString() == text)
                return true;
        }
    }
    return false;
}

/// The partnership's settings file in the test's root; empty while there is none.
QString settingsFile()
{
    QDirIterator found(support::root(), {u"Quenlo2.SML"_qs}, QDir::Files,
                       QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

class ProgramWizard : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tray.isRunning());
        syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
        const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
        const auto* theme = environment.LoadThemeLibrary(u"Quenlo2"_qs);
        ASSERT_TRUE(language && theme);
        environment.SetResourceLibraries(language, theme);
        syncdialogs::SetEnvironmentControl(&environment);
        SetPartnershipPages(&m_pages);
        environment.SetMessageBoxHook([this](const QString& text, const QString&, int) {
            m_messages.append(text);
            return 1;
        });
    }

    void TearDown() override
    {
        support::dropWaitingAnswers();
        SetPartnershipPages(nullptr);
        GetEnvironmentControl().SetMessageBoxHook({});
        syncdialogs::SetEnvironmentControl(nullptr);
    }

    support::TrayBar m_tray;
    CPartnershipPages m_pages{DataTypePageOfProgram()};
    QStringList m_messages;
};

} // namespace

TEST_F(ProgramWizard, SynchroniseWithoutAPartnershipRunsTheWizardAndThenMovesContactsBothWays)
{
    // Bookmarks are left out by the administrator: this run is about the contacts.
    const QString admin = GetEnvironmentControl().ExpandCompanyProduct(
        u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
    ASSERT_TRUE(
        platform::Registry::machine().setString(admin, u"Harvane_BkmkSupported"_qs, u"0"_qs));
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    phone.seed(3);
    const QString contactsFolder = platform::knownFolder(platform::Folder::Contacts);
    ASSERT_TRUE(QDir().mkpath(contactsFolder));
    ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder, u"1"_qs}).exitCode, 0);
    ASSERT_EQ(desktopContacts().size(), 1);
    CQuenlo2Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    ostrel::postSkinMessage(dialog.window(), CQuenlo2Dlg::WM_CREATE_HELPERS);
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper() != nullptr; }));
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper()->IsConnected(); }));
    QWidget* synchronise = dialog.GetDlgItem(CQuenlo2Dlg::kSynchroniseButton);
    ASSERT_TRUE(support::waitUntil([&] { return synchronise->isEnabled(); }));

    std::vector<int> steps;
    support::whenModal([&](QDialog& wizard) {
        steps = wizardscreen::finishWizard(wizard, u"program"_qs, kWindowsContactsName, m_messages);
    });
    wizardscreen::click(synchronise);
    const bool arrived = support::waitUntil([] { return desktopContacts().size() == 4; }, 120s);
    support::saveScreen(u"quenlo2-screen-program-after-run"_qs);
    ASSERT_TRUE(arrived) << "the phone's contacts did not arrive: "
                         << m_messages.join(u" | "_qs).toStdString();
    EXPECT_GE(steps.size(), 5u);
    ASSERT_TRUE(support::waitUntil([&] { return phone.dump(u"contacts"_qs).size() == 4; }));
    const QJsonArray onThePhone = phone.dump(u"contacts"_qs);
    EXPECT_TRUE(phoneHasContactWith(onThePhone, u"Given1"_qs))
        << "the desktop's contact did not reach the phone";
    EXPECT_TRUE(phoneHasContactWith(onThePhone, u"Family1"_qs));

    const QString settings = settingsFile();
    ASSERT_FALSE(settings.isEmpty());
    const support::Finished listing =
        support::runPython(QString::fromLatin1(kStreamListing), {settings});
    ASSERT_EQ(listing.exitCode, 0) << listing.errors.toStdString();
    EXPECT_GE(QString::fromUtf8(listing.output).split(u'\n', Qt::SkipEmptyParts).size(), 4)
        << listing.output.toStdString();
}

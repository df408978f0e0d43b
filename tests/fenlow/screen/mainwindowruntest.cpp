// Quenlo2's main window on an X screen with a window manager, for a phone whose card is a folder
// and that has no partnership yet: Synchronise runs the wizard, clicked through with the pointer
// for the Windows contacts with its files and folders as they are offered, and the run that
// follows lets FF.Control copy both ways between the documents' Briefcase and the card's. The
// run's log holds a VFILE record for each file copied.

#include "fenlowfixture.h"
#include "wizardclicks.h"

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/pages/datatype/datatypepage.h"
#include "quenlo2/pages/filefolderpage.h"
#include "quenlo2/pages/pimselectionpage.h"
#include "quenlo2/run/synchhelper.h"

#include "logml/logobject.h"
#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace fenlowtest;
using namespace quenlo2;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kWindowsContactsName = 20162;

/// The partnership's settings file in the test's root; empty while there is none.
QString settingsFile()
{
    QDirIterator found(support::root(), {u"Quenlo2.SML"_qs}, QDir::Files,
                       QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

/// Goes through the wizard to Finish with the pointer: the Windows contacts chosen on the first
/// page, "Files and folders" ticked where the data types are chosen, and every other page as it
/// is offered. The pages that were shown, by the ids of their first controls.
QStringList finishWizardWithFiles(QDialog& wizard, const QStringList& messages)
{
    using syncdialogs::CKavrelPropertySheet;
    QStringList shown;
    EXPECT_TRUE(support::waitUntil([&] { return wizard.isActiveWindow(); }));
    auto* list = qobject_cast<QComboBox*>(
        wizardscreen::item(wizard, quenlo2::CPimSelectionPage::kApplicationCombo));
    EXPECT_TRUE(
        wizardscreen::chooseFromList(list, syncdialogs::LoadResourceString(kWindowsContactsName)));
    for (int page = 0; page < 12 && messages.isEmpty(); ++page) {
        support::processPendingEvents();
        if (auto* files = qobject_cast<QAbstractButton*>(
                wizardscreen::item(wizard, quenlo2::CDataTypePage::kFilesBox));
            files && files->isVisible() && !files->isChecked()) {
            support::clickLater(files);
            EXPECT_TRUE(support::waitUntil([&] { return files->isChecked(); }));
            shown << u"data types"_qs;
        }
        if (wizardscreen::item(wizard, quenlo2::CFileFolderPage::kMemoryBox))
            shown << u"files"_qs;
        support::saveScreen(u"fenlow-screen-wizard-"_qs + QString::number(page));
        if (wizardscreen::item(wizard, CKavrelPropertySheet::ID_WIZFINISH)) {
            EXPECT_TRUE(wizardscreen::clickButton(wizard, CKavrelPropertySheet::ID_WIZFINISH));
            return shown;
        }
        const int before = wizardscreen::shownStep(wizard);
        if (!wizardscreen::clickButton(wizard, CKavrelPropertySheet::ID_WIZNEXT)
            || !support::waitUntil([&] { return wizardscreen::shownStep(wizard) == before + 1; }))
            break;
    }
    wizard.reject();
    return shown;
}

/// The VFILE records among the entries of a log file, as the log reader reads it.
QStringList fileEntriesOf(const QString& logFile)
{
    logml::CLogObjectPtrArray log;
    if (logml::ReadLog(support::readFile(logFile), log) != 0)
        return {};
    QStringList records;
    for (int index = 0; index < log.GetSize(); ++index) {
        const logml::CLogObject& entry = *log.GetAt(index);
        if (entry.m_nType >= 2 && entry.m_nType <= 4
            && entry.m_strText1.startsWith(u"BEGIN:VFILE"_qs))
            records.append(entry.m_strText1);
    }
    return records;
}

class MainWindowRun : public FenlowTest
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
        environment.SetMessageBoxHook([this](QWidget*, const QString& text, const QString&, int) {
            m_messages.append(text);
            return 1;
        });
        m_phone->select();
        // Bookmarks are left out by the administrator: this run is about the files.
        const QString admin =
            environment.ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
        ASSERT_TRUE(
            platform::Registry::machine().setString(admin, u"Harvane_BkmkSupported"_qs, u"0"_qs));
        const QString contacts = platform::knownFolder(platform::Folder::Contacts);
        ASSERT_TRUE(QDir().mkpath(contacts));
        ASSERT_EQ(support::run(u"vcontacts"_qs, {u"seed"_qs, contacts, u"1"_qs}).exitCode, 0);
        m_documentsBriefcase =
            platform::knownFolder(platform::Folder::Documents) + u"/Briefcase"_qs;
        ASSERT_TRUE(QDir().mkpath(m_documentsBriefcase));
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
    QString m_documentsBriefcase;
};

} // namespace

TEST_F(MainWindowRun, TheRunAfterTheWizardCopiesTheFilesBothWaysAndTheLogHoldsTheirEntries)
{
    writeTestFile(m_documentsBriefcase + u"/Notes/from the PC.txt"_qs, "pc");
    writeTestFile(m_documentsBriefcase + u"/Größe.txt"_qs, "");
    writeTestFile(phoneFile(u"Photos/from the phone.jpg"_qs), QByteArray(5000, 'j'));

    CQuenlo2Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    ostrel::postSkinMessage(dialog.window(), CQuenlo2Dlg::WM_CREATE_HELPERS);
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper() != nullptr; }));
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper()->IsConnected(); }));
    QWidget* synchronise = dialog.GetDlgItem(CQuenlo2Dlg::kSynchroniseButton);
    ASSERT_TRUE(support::waitUntil([&] { return synchronise->isEnabled(); }));

    QStringList pages;
    support::whenModal([&](QDialog& wizard) { pages = finishWizardWithFiles(wizard, m_messages); });
    support::clickLater(synchronise);
    const bool level = support::waitUntil(
        [&] { return treeDifference(m_documentsBriefcase, phoneFolder()).isEmpty(); }, 120s);
    support::saveScreen(u"fenlow-screen-after-run"_qs);
    ASSERT_TRUE(level) << treeDifference(m_documentsBriefcase, phoneFolder()).toStdString()
                       << m_messages.join(u" | "_qs).toStdString();
    EXPECT_EQ(support::readFile(m_documentsBriefcase + u"/Photos/from the phone.jpg"_qs).size(),
              5000);
    EXPECT_TRUE(pages.contains(u"data types"_qs) && pages.contains(u"files"_qs))
        << pages.join(u", "_qs).toStdString();

    // The run ends once FF.Control has told its end; its log, beside the settings file, holds a
    // VFILE record for each file and folder copied.
    ASSERT_TRUE(support::waitUntil([&] { return !dialog.GetSynchHelper()->IsRunning(); }));
    ASSERT_FALSE(settingsFile().isEmpty());
    const QString logFile = settingsFile() + u".lml"_qs;
    ASSERT_TRUE(support::waitUntil([&] { return fileEntriesOf(logFile).size() == 5; }, 30s))
        << fileEntriesOf(logFile).join(u'\n').toStdString();
    const QStringList lines =
        fileEntriesOf(logFile).join(u'\n').split(QRegularExpression(u"[\r\n]+"_qs));
    for (const char16_t* name :
         {u"NAME:Notes", u"NAME:Notes\\from the PC.txt", u"NAME;CHARSET=UTF-8:Größe.txt",
          u"NAME:Photos", u"NAME:Photos\\from the phone.jpg"})
        EXPECT_TRUE(lines.contains(QString::fromUtf16(name)))
            << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u" | "_qs).toStdString();
}

TEST_F(MainWindowRun, ALargeFolderThatTheUserDeclinesStopsTheRunAndTheWindowSaysSo)
{
    constexpr std::uint32_t kNoButton = 20816;
    writeTestFile(m_documentsBriefcase + u"/big.bin"_qs, QByteArray(10 * 1024 * 1024 + 1, 'x'));

    CQuenlo2Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    ostrel::postSkinMessage(dialog.window(), CQuenlo2Dlg::WM_CREATE_HELPERS);
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper() != nullptr; }));
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper()->IsConnected(); }));
    QWidget* synchronise = dialog.GetDlgItem(CQuenlo2Dlg::kSynchroniseButton);
    ASSERT_TRUE(support::waitUntil([&] { return synchronise->isEnabled(); }));

    support::whenModal([&](QDialog& wizard) { finishWizardWithFiles(wizard, m_messages); });
    // The question comes once the wizard has gone: its box is the one with a No button.
    bool asked = false;
    support::offerModalWidgets([&](QWidget& question) {
        auto* no = qobject_cast<QAbstractButton*>(ostrel::dialogItem(&question, kNoButton));
        if (!no)
            return false;
        asked = true;
        EXPECT_TRUE(support::waitUntil([&] { return question.isActiveWindow(); }));
        support::processPendingEvents();
        support::saveScreen(u"fenlow-screen-large-folder"_qs);
        support::clickLater(no);
        return true;
    });
    support::clickLater(synchronise);
    ASSERT_TRUE(support::waitUntil([&] { return asked; }, 120s))
        << m_messages.join(u" | "_qs).toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return !dialog.GetSynchHelper()->IsRunning(); }, 60s));
    const auto textOf = [&](std::uint32_t id) {
        const auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id));
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(
        support::waitUntil([&] { return !(dialog.m_nState & CQuenlo2Dlg::STATE_SYNCHRONISING); }));
    support::processPendingEvents();
    support::saveScreen(u"fenlow-screen-declined"_qs);
    EXPECT_EQ(textOf(CQuenlo2Dlg::kStatusText), u"Synchronisation stopped"_qs)
        << textOf(CQuenlo2Dlg::kDetailText).toStdString();
    EXPECT_EQ(textOf(CQuenlo2Dlg::kDetailText),
              u"The synchronisation was stopped before it was complete."_qs);
    EXPECT_FALSE(QFileInfo::exists(phoneFile(u"big.bin"_qs)));
}

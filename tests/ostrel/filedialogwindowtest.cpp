/*
 * Drives the file dialog through its functions, its window and its object form, and checks what
 * ends up in the caller's OPENFILENAMEW and on a virtual phone. A dialog call blocks, so a test
 * first queues its answers with whenShown and whenTold, in the order in which the dialog and its
 * message boxes open, and then calls run. The dialog yields just a path; for a phone folder that
 * path lies in the mirror, and the caller writes the file and copies it with CFD_UploadFile. The
 * listener and other settings live in the shared fileDialogState(), which the fixture resets
 * around its tests.
 */
#include "skinfixture.h"
#include "transfers.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/filedialog/filedialoghook.h"
#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/filedialogwindow.h"
#include "ostrel/filedialog/phonefolders.h"
#include "ostrel/filedialog/phonetransfer.h"
#include "ostrel/filedialog/quibfiledialog.h"

#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ostrel;
using ostreltest::transferred;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

/// Waits for the window to show the folder; false when it has none such.
bool shown(CFileDialogWindow& window, const QString& path)
{
    // An empty optional means no answer yet, which a plain bool could not tell from the answer
    // false. After a timeout it stays empty and the result is false.
    std::optional<bool> found;
    window.showFolder(path, [&](bool answer) { found = answer; });
    EXPECT_TRUE(support::waitUntil([&] { return found.has_value(); }));
    return found.value_or(false);
}

/// What the listener heard, and whether it lets a name through.
class RecordingListener : public CQuibFileDialog
{
public:
    RecordingListener()
        : CQuibFileDialog(1)
    {}

    int OnFileNameOK(QWidget*, OFNOTIFYW*) override
    {
        heard.append(u"ok"_qs);
        return acceptNames ? 1 : 0;
    }
    void OnInitDone(QWidget*, OFNOTIFYW*) override { heard.append(u"init"_qs); }
    void OnFolderChange(QWidget*, OFNOTIFYW*) override { heard.append(u"folder"_qs); }
    // Asked about items because of OFN_ENABLEINCLUDENOTIFY; false leaves the item out of the list.
    // The item's pidl is compared here directly with a file name.
    int OnIncludeItem(QWidget*, OFNOTIFYEXW* notify) override { return notify->pidl != hidden; }

    QStringList heard;
    bool acceptNames = true;
    QString hidden;
};

class FileDialogWindow : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        fileDialogState() = {};
        // folderPath() is compared with this as text, so links in the temporary path are resolved
        // first.
        pcFolder = QDir(folder.path()).canonicalPath();
    }

    void TearDown() override
    {
        // An answer left over, such as one for a message box that did not come, would meet a
        // dialog of the next test.
        support::dropWaitingAnswers();
        fileDialogState() = {};
        SkinTest::TearDown();
    }

    /// The next dialog is answered by `answer` once the folder `shown` is on screen. Dialogs
    /// are answered in the order of these calls.
    static void whenShown(const QString& shown, std::function<void(CFileDialogWindow&)> answer)
    {
        // Captured by value, since the answer runs after whenShown has returned and `shown` is a
        // reference to a string of its caller.
        support::whenModal<CFileDialogWindow>([=](CFileDialogWindow& window) {
            ASSERT_TRUE(support::waitUntil([&] { return window.folderPath() == shown; }))
                << window.folderPath().toStdString();
            answer(window);
            // A failed answer must not leave the dialog waiting.
            if (window.isVisible())
                window.reject();
        });
    }

    static bool run(OPENFILENAMEW& record, bool save)
    {
        return save ? CFD_GetSaveFileName(&record) : CFD_GetOpenFileName(&record);
    }

    /// The text of the next message box, which `button` answers.
    static void whenTold(QString& told, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        // `told` is held by reference and is written when the box opens, so it must outlive the
        // dialog call.
        support::whenModal<QMessageBox>([&told, button](QMessageBox& box) {
            told = box.text();
            box.button(button)->click();
        });
    }

    /// Waits for what OK does.
    static void typeAndPressOk(CFileDialogWindow& window, const QString& name)
    {
        window.setControlText(kNameEdit, name);
        static_cast<QPushButton*>(window.control(IDOK))->click();
        // OK is checked asynchronously and may open a message box, whose queued answer runs during
        // this wait. Afterwards the window is either closed or, with the name refused, still
        // visible.
        EXPECT_TRUE(support::waitUntil([&] { return !window.isWaiting(); }));
    }

    QTemporaryDir folder;
    QString pcFolder;
};

TEST_F(FileDialogWindow, ASaveIntoAPhoneFolderGivesItsMirrorPathForTheCopy)
{
    QTemporaryDir card;
    support::VirtualPhone phone({u"--memory"_qs, u"E="_qs + card.path()});
    phone.putFile(u"E:\\Notes\\old.txt"_qs, "first\n");
    const QString mirrorFolder = GetMirrorRoot() + u'/' + phone.serial() + u"/E/Notes"_qs;
    QDir().mkpath(mirrorFolder);
    CFD_EnablePhoneFolders(1);

    OPENFILENAMEW record;
    record.lpstrInitialDir = mirrorFolder;
    record.lpstrFilter = QStringLiteral("Text (*.txt)\0*.txt\0\0");
    record.Flags = OFN_OVERWRITEPROMPT;
    // The leading dot is dropped when the record is prepared, so that `new` becomes new.txt and
    // not new..txt.
    record.lpstrDefExt = u".txt"_qs;

    QString question;
    whenShown(mirrorFolder, [&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return window.queryItem(u"old.txt"_qs) == 1; }));
        EXPECT_EQ(window.queryItem(u"Notes"_qs), 0);
        EXPECT_TRUE(window.queryCanAdd());
        EXPECT_EQ(window.windowTitle(), u"Save As"_qs);
        EXPECT_EQ(window.controlText(kLookInLabel), u"Save &in:"_qs);
        EXPECT_EQ(window.controlText(IDOK), u"&Save"_qs);
        support::screenshot(window, u"ostrel-filedialog-save-phone"_qs);

        // old.txt is on the phone, so the overwrite question comes up and is answered with No.
        // `new` must raise no question, for a second box would find no queued answer.
        typeAndPressOk(window, u"old.txt"_qs);
        EXPECT_TRUE(window.isVisible()) << "No keeps the dialog open";
        typeAndPressOk(window, u"new"_qs);
    });
    whenTold(question, QMessageBox::No);
    ASSERT_TRUE(run(record, true));
    EXPECT_EQ(question.section(u' ', 0, 0), u"old.txt"_qs);
    EXPECT_EQ(record.lpstrFile, mirrorFolder + u"/new.txt"_qs);

    const QByteArray contents = QByteArray("a line of the new file\n").repeated(300);
    writeFile(record.lpstrFile, contents);
    ASSERT_EQ(transferred(CFD_UploadFile, record.lpstrFile), 0);
    // With the PC's copy gone, the file read next must have come from the phone.
    ASSERT_TRUE(QFile::remove(record.lpstrFile));
    ASSERT_EQ(transferred(CFD_DownloadFile, record.lpstrFile), 0);
    EXPECT_EQ(readFile(record.lpstrFile), readFile(card.path() + u"/Notes/new.txt"_qs));
    EXPECT_EQ(phone.fileContents(u"E:\\Notes\\new.txt"_qs), contents);
}

TEST_F(FileDialogWindow, ANameThatWouldLeaveTheMirrorIsNotCopied)
{
    QTemporaryDir card;
    support::VirtualPhone phone({u"--memory"_qs, u"E="_qs + card.path()});
    phone.putFile(u"E:\\Notes\\plain.txt"_qs, "plain\n");
    // Written straight into the folder behind the phone's drive, where the backslashes are
    // ordinary characters of one file name; in a phone path they would be separators and climb two
    // folders up.
    writeFile(card.path() + u"/Notes/..\\..\\x"_qs, "escape\n");
    const QString mirrorFolder = GetMirrorRoot() + u'/' + phone.serial() + u"/E/Notes"_qs;
    QDir().mkpath(mirrorFolder);
    CFD_EnablePhoneFolders(1);

    OPENFILENAMEW record;
    record.lpstrInitialDir = mirrorFolder;
    whenShown(mirrorFolder, [&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return window.queryItem(u"plain.txt"_qs) == 1; }));
        EXPECT_EQ(window.queryItem(u"..\\..\\x"_qs), 0) << "the phone offers no such name";
        typeAndPressOk(window, u"..\\..\\x"_qs);
    });
    ASSERT_TRUE(run(record, true));
    ASSERT_EQ(record.lpstrFile, mirrorFolder + u"/..\\..\\x"_qs);

    // The texts on the two sides differ, so a copy in either direction would change one of them.
    writeFile(record.lpstrFile, "from the PC\n");
    EXPECT_EQ(transferred(CFD_UploadFile, record.lpstrFile), kTransferFailed);
    EXPECT_EQ(transferred(CFD_DownloadFile, record.lpstrFile), kTransferFailed);
    EXPECT_EQ(readFile(card.path() + u"/Notes/..\\..\\x"_qs), QByteArray("escape\n"));
    EXPECT_EQ(readFile(record.lpstrFile), QByteArray("from the PC\n"));
    EXPECT_FALSE(QFileInfo::exists(card.path() + u"/x"_qs));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(GetMirrorRoot()).path() + u"/x"_qs));
}

TEST_F(FileDialogWindow, TheLengthCheckCountsTheFolderAndTheDefaultExtension)
{
    struct Case
    {
        // Characters that the caller's maximum leaves beyond the folder path.
        int spare;
        QString name;
        QString refusal;
    };
    // The folder, a separator and the name must leave two characters of the caller's maximum.
    // The default extension counts where the name lacks it.
    const Case cases[] = {
        {14, u"abcdefgh.txt"_qs, u"The name abcdefgh.txt is too long: 11 characters"_qs},
        {14, u"abcdefg.TXT"_qs, {}},
        {14, u"abcdefgh"_qs, u"The name abcdefgh is too long: 11 characters"_qs},
        {14, u"abcdefg"_qs, {}},
        {3, u"a"_qs, u"The name a cannot be used here."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " with " + std::to_string(c.spare));
        OPENFILENAMEW record;
        record.lpstrInitialDir = pcFolder;
        // With 14 spare, one goes to the separator and two stay free, which leaves 11. abcdefgh
        // becomes abcdefgh.txt, 12 characters, and is refused; abcdefg.txt has 11 and fits. An
        // extension of .TXT counts as txt, so nothing is added to it. With 3 spare no room is left
        // for a name, and the message is a different one.
        record.nMaxFile = int(pcFolder.size()) + c.spare;
        record.lpstrDefExt = u"txt"_qs;
        QString told;
        whenShown(pcFolder, [&](CFileDialogWindow& window) {
            typeAndPressOk(window, c.name);
            if (window.isVisible())
                window.reject();
        });
        // An accepted name opens no box, so this answer may stay unused; it is dropped after the
        // run, before it can reach a dialog of the next case.
        whenTold(told);
        EXPECT_EQ(run(record, true), c.refusal.isEmpty());
        support::dropWaitingAnswers();
        EXPECT_TRUE(told.startsWith(c.refusal)) << told.toStdString();
    }
}

TEST_F(FileDialogWindow, ADataLayerFolderThatForbidsAddingRefusesEveryName)
{
    const QString root = pcFolder + u"/Phone data"_qs;
    ASSERT_EQ(support::run(u"kavrel-reg"_qs,
                           {u"set"_qs, u"HKCU\\Software\\Harvane\\DataLayer"_qs, u"Root"_qs, root})
                  .exitCode,
              0);
    writeFile(root + u"/Inbox/folder.xml"_qs,
              "<Folder><Name>Messages</Name><Forbidden>DAR</Forbidden></Folder>");
    writeFile(root + u"/Sent/folder.xml"_qs,
              "<Folder><Name>Messages</Name><Forbidden>DR</Forbidden></Folder>");

    OPENFILENAMEW refused;
    refused.lpstrInitialDir = pcFolder;
    QString told;
    whenShown(pcFolder, [&](CFileDialogWindow& window) {
        // The dialog opens in pcFolder and is then led to the data-layer folder, so the check must
        // go by the folder now shown, not by lpstrInitialDir.
        ASSERT_TRUE(shown(window, root + u"/Inbox"_qs));
        typeAndPressOk(window, u"note.vmg"_qs);
        EXPECT_TRUE(window.isVisible());
        window.reject();
    });
    whenTold(told);
    EXPECT_FALSE(run(refused, true));
    EXPECT_EQ(told, Ostrel_LoadString(17));

    OPENFILENAMEW accepted;
    accepted.lpstrInitialDir = pcFolder;
    whenShown(pcFolder, [&](CFileDialogWindow& window) {
        ASSERT_TRUE(shown(window, root + u"/Sent"_qs));
        typeAndPressOk(window, u"note.vmg"_qs);
    });
    EXPECT_TRUE(run(accepted, true));
    EXPECT_EQ(accepted.lpstrFile, root + u"/Sent/note.vmg"_qs);

    // A wildcard does not filter a data-layer folder; it is no name there either.
    OPENFILENAMEW wildcard;
    wildcard.lpstrInitialDir = pcFolder;
    QString refusal;
    whenShown(pcFolder, [&](CFileDialogWindow& window) {
        ASSERT_TRUE(shown(window, root + u"/Sent"_qs));
        typeAndPressOk(window, u"*.vmg"_qs);
        EXPECT_TRUE(window.isVisible());
        window.reject();
    });
    whenTold(refusal);
    EXPECT_FALSE(run(wildcard, true));
    EXPECT_EQ(refusal, u"The name *.vmg cannot be used here."_qs);
}

TEST_F(FileDialogWindow, TheExtensionFollowsTheChosenType)
{
    OPENFILENAMEW record;
    record.lpstrInitialDir = pcFolder;
    record.lpstrFilter = QStringLiteral("Text\0*.txt\0Logs\0*.log;*.old\0All\0*.*\0\0");
    whenShown(pcFolder, [&](CFileDialogWindow& window) {
        auto* type = static_cast<QComboBox*>(window.control(kTypeBox));
        ASSERT_EQ(type->count(), 3);
        window.setControlText(kNameEdit, u"report.txt"_qs);
        type->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test sends it itself.
        emit type->activated(1);
        // Of `*.log;*.old` the first pattern gives the extension, so report.txt becomes
        // report.log. `*.*` names none, and the name then stays as it is.
        EXPECT_EQ(window.spec(), u"report.log"_qs);
        type->setCurrentIndex(2);
        emit type->activated(2);
        EXPECT_EQ(window.spec(), u"report.log"_qs);
        window.reject();
    });
    EXPECT_FALSE(run(record, true));
    // The index in the record counts from 1, so box entry 2 is filter 3. It is written back even
    // though the dialog was cancelled.
    EXPECT_EQ(record.nFilterIndex, 3u);
}

TEST_F(FileDialogWindow, AnOpenDialogChecksThatTheFilesExist)
{
    writeFile(pcFolder + u"/a.txt"_qs, "a");
    writeFile(pcFolder + u"/b.txt"_qs, "b");
    OPENFILENAMEW record;
    record.lpstrInitialDir = pcFolder;
    record.Flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    QString told;
    whenShown(pcFolder, [&](CFileDialogWindow& window) {
        auto* ok = window.control(IDOK);
        EXPECT_FALSE(ok->isEnabled()) << "nothing typed or selected";
        // Names in quotes are split into several. One missing file, c.txt, is enough to refuse the
        // whole choice.
        typeAndPressOk(window, u"\"a.txt\" \"c.txt\""_qs);
        EXPECT_TRUE(window.isVisible());
        typeAndPressOk(window, u"\"a.txt\" \"b.txt\""_qs);
    });
    whenTold(told);
    ASSERT_TRUE(run(record, false));
    EXPECT_TRUE(told.startsWith(u"c.txt\n"_qs)) << told.toStdString();
    // With several files the result is the folder followed by the bare names, with a null
    // character after each part, in place of full paths.
    EXPECT_EQ(record.lpstrFile,
              pcFolder + QChar(0) + u"a.txt"_qs + QChar(0) + u"b.txt"_qs + QChar(0));
    EXPECT_EQ(record.Flags & OFN_FILEMUSTEXIST, 0u) << "the dialog's own check stands for it";
}

TEST_F(FileDialogWindow, TheListenerHearsTheDialogAndCanRefuseAName)
{
    writeFile(pcFolder + u"/shown.txt"_qs, "a");
    writeFile(pcFolder + u"/hidden.txt"_qs, "b");
    OPENFILENAMEW record;
    record.lpstrInitialDir = pcFolder;
    record.Flags = OFN_ENABLEINCLUDENOTIFY;
    {
        // Nothing hands the listener over before the run, so making it is what registers it. The
        // inner block lets it die before the last check.
        RecordingListener listener;
        listener.acceptNames = false;
        listener.hidden = u"hidden.txt"_qs;
        whenShown(pcFolder, [&](CFileDialogWindow& window) {
            ASSERT_TRUE(support::waitUntil([&] { return listener.heard.contains(u"init"_qs); }));
            // The list may fill after the window opens; without this wait the hidden file could be
            // missing merely because nothing has been read yet.
            ASSERT_TRUE(support::waitUntil([&] { return window.queryItem(u"shown.txt"_qs) == 1; }));
            auto* list = window.control(kViewHost)->findChild<QAbstractItemView*>();
            ASSERT_NE(list, nullptr);
            QStringList names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                names.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
            EXPECT_EQ(names, QStringList{u"shown.txt"_qs});
            typeAndPressOk(window, u"kept.txt"_qs);
            EXPECT_TRUE(window.isVisible());
            window.reject();
        });
        EXPECT_FALSE(run(record, true));
        EXPECT_TRUE(listener.heard.contains(u"folder"_qs));
        EXPECT_EQ(listener.heard.count(u"ok"_qs), 1);

        CQuibFileDialog other(1);
        // `other` is the later local, so it is destroyed first, while the listener is still set.
        // Once both are gone the pointer must be null, or it would refer to a dead object.
        CFD_SetListener(&listener);
    }
    EXPECT_EQ(fileDialogState().listener, nullptr) << "any dialog's end removes the listener";
}

TEST_F(FileDialogWindow, ADataLayerRootSetLaterIsSeen)
{
    const QString outside = pcFolder + u"/Elsewhere"_qs;
    writeFile(outside + u"/folder.xml"_qs, "<Folder><Name>Contacts</Name></Folder>");
    // No root has been set here, and without one a description counts wherever it lies. Once a
    // root is set, the same path is outside it.
    EXPECT_EQ(CFD_GetFolderType(outside + u"/a.vcf"_qs), CFD_FOLDER_CONTACTS);

    const QString root = pcFolder + u"/Phone data"_qs;
    ASSERT_EQ(support::run(u"kavrel-reg"_qs,
                           {u"set"_qs, u"HKCU\\Software\\Kavrel\\DataLayer"_qs, u"Root"_qs, root})
                  .exitCode,
              0);
    EXPECT_EQ(CFD_GetFolderType(outside + u"/a.vcf"_qs), CFD_FOLDER_OTHER)
        << "a path outside the root is no data-layer folder";
}

TEST_F(FileDialogWindow, TheSystemVersionDecidesTheOldSystemsBranches)
{
    struct Case
    {
        QString version;
        QString file;
        bool noValidate;
        bool windows2000;
    };
    const Case cases[] = {
        {u"6.1.7601 Service Pack 1"_qs, u"report.txt"_qs, false, false},
        {u"6.0.6002 Service Pack 2"_qs, u"report"_qs, true, false},
        {u"5.0.2195"_qs, u"report.txt"_qs, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        // Each case starts from fresh state, so that windows2000 comes from this call alone.
        fileDialogState() = {};
        ASSERT_EQ(support::run(u"kavrel-reg"_qs, {u"set"_qs, u"HKLM\\Software\\Kavrel"_qs,
                                                  u"SystemVersion"_qs, c.version})
                      .exitCode,
                  0);
        OPENFILENAMEW record;
        record.lpstrFile = u"report.txt"_qs;
        prepareFileDialogRecord(record, false);
        // With 6.0 the name loses its extension and OFN_NOVALIDATE goes on. 5.0 leaves the record
        // alone in these two points and sets a flag in the shared state instead; 6.1 does neither.
        EXPECT_EQ(record.lpstrFile, c.file);
        EXPECT_EQ(bool(record.Flags & OFN_NOVALIDATE), c.noValidate);
        EXPECT_EQ(fileDialogState().windows2000, c.windows2000);
    }
}

// Runs without the fixture, so it resets the shared state itself at the end.
TEST(FileDialogRecord, ARunPreparesTheCallersRecord)
{
    OPENFILENAMEW record;
    record.lpstrDefExt = u".txt"_qs;
    record.Flags = OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;
    record.lpstrInitialDir = u"/tmp"_qs;
    record.lpstrFile = u"/home/someone/report.txt"_qs;
    prepareFileDialogRecord(record, true);
    EXPECT_EQ(record.lpstrDefExt, u"txt"_qs);
    // The flag is taken out of the record, and the wish for a prompt is kept in the shared state.
    EXPECT_EQ(record.Flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_TRUE(fileDialogState().overwritePrompt);
    EXPECT_EQ(record.lpstrFile, u"report.txt"_qs);
    EXPECT_EQ(record.Flags & (OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING),
              OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING);

    EXPECT_EQ(CFileDialogHook::splitSpec(u"\"a.txt\" \"b.txt\""_qs),
              (QStringList{u"a.txt"_qs, u"b.txt"_qs}));
    // Without quotes a space belongs to the name, so this is one file and not two.
    EXPECT_EQ(CFileDialogHook::splitSpec(u"my file.txt"_qs), QStringList{u"my file.txt"_qs});
    const QString filter = QStringLiteral("Text\0*.txt\0All\0*.*\0\0");
    EXPECT_EQ(CFileDialogHook::filterPattern(filter, 1), u"*.txt"_qs);
    EXPECT_EQ(CFileDialogHook::filterPattern(filter, 2), u"*.*"_qs);
    // Filters count from 1; with two pairs, index 3 is past the end and gives an empty pattern.
    EXPECT_EQ(CFileDialogHook::filterPattern(filter, 3), QString());
    fileDialogState() = {};
}

TEST_F(FileDialogWindow, AFolderInTheMirrorOpensOnThePhoneOrAtThePhones)
{
    const QString mirrorFolder = GetMirrorRoot() + u"/351234567890123/E/Images"_qs;
    QDir().mkpath(mirrorFolder);
    const QString phones = QString::fromUtf16(kPhoneShellPrefix);
    for (const std::uint32_t setting : {0u, 1u}) {
        CFD_EnablePhoneFolders(setting);
        OPENFILENAMEW record;
        record.lpstrInitialDir = mirrorFolder;
        prepareFileDialogRecord(record, false);
        // With phone folders on, the mirror path turns into the phone's own path, with E as E:.
        // With them off, the rest of the path is dropped and the shell prefix alone remains.
        EXPECT_EQ(record.lpstrInitialDir,
                  setting ? phones + u"\\351234567890123\\E:\\Images"_qs : phones);
    }
}

TEST_F(FileDialogWindow, TheObjectDialogSplitsItsFilterAndTitlesItsChoice)
{
    writeFile(pcFolder + u"/b.c.txt"_qs, "x");
    // The object form takes its filter with bars, ended by two; it must reach the type box as two
    // entries.
    CQuibFileDialog dialog(1, u"txt"_qs, pcFolder + u"/b.c.txt"_qs, 0,
                           u"Text (*.txt)|*.txt|All (*.*)|*.*||"_qs);
    dialog.m_ofn.lpstrInitialDir = pcFolder;
    support::whenModal<CFileDialogWindow>([&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return window.folderPath() == pcFolder; }));
        EXPECT_EQ(static_cast<QComboBox*>(window.control(kTypeBox))->count(), 2);
        EXPECT_EQ(window.spec(), u"b.c.txt"_qs);
        support::screenshot(window, u"ostrel-filedialog-open-pc"_qs);
        static_cast<QPushButton*>(window.control(IDOK))->click();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), pcFolder + u"/b.c.txt"_qs);
    // The last dot decides: b.c.txt gives the title b.c and the extension txt.
    EXPECT_EQ(dialog.GetFileNameTitle(), u"b.c"_qs);
    EXPECT_EQ(dialog.GetFileExt(), u"txt"_qs);
    EXPECT_EQ(dialog.GetFileName(), u"b.c.txt"_qs);

    // 64 characters before the extension are too many for a title: it comes back empty, while the
    // dialog itself still succeeds.
    const QString longName = QString(64, u'n') + u".txt"_qs;
    writeFile(pcFolder + u'/' + longName, "x");
    CQuibFileDialog longer(1, {}, pcFolder + u'/' + longName);
    longer.m_ofn.lpstrInitialDir = pcFolder;
    support::whenModal<CFileDialogWindow>([&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return window.folderPath() == pcFolder; }));
        static_cast<QPushButton*>(window.control(IDOK))->click();
    });
    ASSERT_EQ(longer.DoModal(), IDOK);
    EXPECT_EQ(longer.GetFileNameTitle(), QString());
}

} // namespace

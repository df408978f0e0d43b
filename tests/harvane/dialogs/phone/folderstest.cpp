/*
 * Tests the folder model and the folder dialog against a virtual phone whose folders are backed by
 * real directories on this computer. Scans and folder creation finish later, so the tests wait on
 * a signal or a condition before they look at the result. Where a test needs an exact sequence, it
 * calls doFolderFound itself, as if the phone had reported a folder. The dialog tests start
 * through OpenDialog, which returns once the first scan is over.
 */
#include "harvane/devices/device.h"
#include "harvane/dialogs/folders/orrickdialog.h"
#include "harvane/dialogs/folders/phonedirectorymodel.h"
#include "phone/api/codes.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace harvane;

namespace {

/// A virtual phone with a few folders, and its device object.
struct FolderPhone
{
    FolderPhone()
    {
        // Files are put only to make their folders exist. The folders are not created in
        // alphabetical order, so the order of creation cannot pass for a sorted list.
        phone.putFile(u"C:\\Data\\Images\\a.jpg"_qs, "jpeg");
        phone.putFile(u"C:\\Data\\zeta\\b.txt"_qs, "b");
        phone.putFile(u"C:\\Data\\Alpha\\c.txt"_qs, "c");
        phone.putFile(u"C:\\Data\\beta\\d.txt"_qs, "d");
    }

    // The phone has to be declared before the device: members are initialised in this order, and
    // the device is built from the phone's serial.
    support::VirtualPhone phone;
    std::unique_ptr<QellDevice> device =
        std::make_unique<QellDevice>(phone.serial(), u"Virtual"_qs, u"V-1"_qs, u"Kavrel"_qs);
};

QStringList childNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.index(row, 0, parent).data().toString());
    return names;
}

// Finds the first child whose text starts with the prefix, as a drive may carry a label behind its
// letter, such as "Z: (Card)". Without a match the index is invalid.
QModelIndex childNamed(const QAbstractItemModel& model, const QModelIndex& parent,
                       const QString& prefix)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data().toString().startsWith(prefix))
            return child;
    }
    return {};
}

/// A dialog on the phone, with the first scan over.
struct OpenDialog
{
    explicit OpenDialog(FolderPhone& folders, const QString& start = u"C:\\Data\\Images\\"_qs)
    {
        dialog.setStartPath(start);
        EXPECT_TRUE(dialog.setDevice(QPointer<QellDevice>(folders.device.get())));
        dialog.show();
        // Setting the device leaves the dialog busy with its scan. The tests read the preselected
        // folder straight after this, so the wait must not be left out.
        EXPECT_TRUE(support::waitUntil([this] { return !dialog.busy; }));
    }

    // Asked for anew at each call, because the selection moves during a test, to a new entry or
    // back to its parent.
    QModelIndex current() const { return dialog.treeView->currentIndex(); }

    QellOrrickDialog dialog{nullptr};
};

} // namespace

TEST(PhoneFolders, ListsTheDrivesAndTheirFoldersSortedAndOnce)
{
    FolderPhone folders;
    QellPhoneDirectoryModel model(nullptr);
    model.setDevice(QPointer<QellDevice>(folders.device.get()));
    model.selectPath = u"C:\\Data\\"_qs;
    // The spy is set up before populate, so that the signal cannot be missed.
    QSignalSpy populated(&model, &QellPhoneDirectoryModel::Sig_populated);
    ASSERT_TRUE(model.populate());
    ASSERT_TRUE(populated.wait(10000));

    const QModelIndex drive = childNamed(model, {}, u"C:"_qs);
    ASSERT_TRUE(drive.isValid()) << childNames(model, {}).join(u", ").toStdString();
    EXPECT_FALSE(model.parent(drive).isValid());
    // Paths in the model start with two backslashes and have no closing one, unlike the form used
    // for settings, such as C:\Data\.
    EXPECT_EQ(drive.data(QellPhoneDirectoryModel::PathRole).toString(), u"\\\\C:"_qs);

    // The first scan lists the drives and their folders; a folder is listed when it is opened.
    const QModelIndex data = childNamed(model, drive, u"Data"_qs);
    ASSERT_TRUE(data.isValid());
    EXPECT_EQ(model.rowCount(data), 0);
    // Expanding the drive lists one level further down: Data gains its subfolders although it has
    // not been expanded itself.
    model.doExpandFolder(drive);
    ASSERT_TRUE(support::waitUntil([&] { return childNamed(model, data, u"zeta"_qs).isValid(); }));
    const QStringList names = childNames(model, data);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    EXPECT_EQ(names, sorted);
    EXPECT_LT(names.indexOf(u"Alpha"_qs), names.indexOf(u"beta"_qs));

    // A folder reported again stays one; one that differs in letter case is another name.
    model.doFolderFound(u"\\\\C:\\Data\\"_qs, u"\\\\C:\\Data\\beta"_qs, {}, false);
    // The parent is found with and without a closing backslash. Beta is expected last, behind
    // zeta, so a folder reported on its own is appended and not sorted in.
    model.doFolderFound(u"\\\\C:\\Data"_qs, u"\\\\C:\\Data\\Beta"_qs, {}, false);
    EXPECT_EQ(childNames(model, data), names + QStringList{u"Beta"_qs});

    // Two backslashes alone stand for the root, so this adds a drive. Its label is trimmed and put
    // in brackets, and as a read-only drive it gets no flag for editing or dropping.
    model.doFolderFound(u"\\\\"_qs, u"\\\\Z:"_qs, u" Card "_qs, true);
    const QModelIndex card = childNamed(model, {}, u"Z:"_qs);
    EXPECT_EQ(card.data().toString(), u"Z: (Card)"_qs);
    EXPECT_TRUE(card.data(QellPhoneDirectoryModel::ReadOnlyRole).toBool());
    EXPECT_EQ(model.flags(card), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // A label given for a folder is not shown; the folder keeps the name from its path.
    model.doFolderFound(u"\\\\C:\\Data"_qs, u"\\\\C:\\Data\\Named"_qs, u"Label"_qs, false);
    EXPECT_EQ(childNamed(model, data, u"Named"_qs).data().toString(), u"Named"_qs);
}

TEST(PhoneFolders, NewEntriesTakeTheNextFreeNumber)
{
    FolderPhone folders;
    QellPhoneDirectoryModel model(nullptr);
    model.setDevice(QPointer<QellDevice>(folders.device.get()));
    ASSERT_TRUE(model.populate());
    model.doFolderFound(u"\\\\"_qs, u"\\\\C:"_qs, {}, false);
    const QModelIndex drive = childNamed(model, {}, u"C:"_qs);
    // This existing name differs from the suggested one only in letter case and so does not take
    // it: the three new entries get no number, 1 and 2.
    model.doFolderFound(u"\\\\C:"_qs, u"\\\\C:\\[new folder]"_qs, {}, false);
    for (int entry = 0; entry < 3; ++entry) {
        ASSERT_TRUE(model.insertRows(0, 1, drive));
        // The row asked for was 0, yet the new entry is looked for at the end, where insertRows
        // puts it.
        const QModelIndex added = model.index(model.rowCount(drive) - 1, 0, drive);
        EXPECT_TRUE(model.flags(added) & Qt::ItemIsEditable);
    }
    EXPECT_EQ(childNames(model, drive), QStringList({u"[new folder]"_qs, u"[New Folder]"_qs,
                                                     u"[New Folder]1"_qs, u"[New Folder]2"_qs}));
    // An invalid parent is the root, where only drives stand, so no folder can be added there.
    EXPECT_FALSE(model.insertRows(0, 1, {}));
}

TEST(PhoneFolderDialog, PreselectsTheStartFolderAndGivesItBackInTheSettingsForm)
{
    FolderPhone folders;
    // The start path has a small drive letter while the phone's drive is C:, so the preselection
    // must not depend on its case. The path given back is compared in lower case for the same
    // reason.
    OpenDialog open(folders, u"c:\\Data\\Images\\"_qs);
    EXPECT_EQ(open.current().data().toString(), u"Images"_qs);
    EXPECT_TRUE(open.dialog.treeView->isExpanded(open.current().parent()));
    EXPECT_TRUE(open.dialog.buttonAccept->isEnabled());
    EXPECT_EQ(open.dialog.appLabel->text(), u"[Browse phone location]"_qs);

    open.dialog.buttonAccept->click();
    EXPECT_EQ(open.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(open.dialog.selectedPath().toLower(), u"c:\\data\\images\\"_qs);
}

TEST(PhoneFolderDialog, CreatesANamedFolderOnThePhone)
{
    FolderPhone folders;
    OpenDialog open(folders, u"C:\\Data\\"_qs);
    ASSERT_EQ(open.current().data().toString(), u"Data"_qs);
    open.dialog.buttonNewFolder->click();
    auto* editor = open.dialog.treeView->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // Selecting the suggested name first makes the typed text replace it; otherwise the two would
    // be joined.
    editor->selectAll();
    QTest::keyClicks(editor, u"Fotos \u00c4"_qs);
    QTest::keyClick(editor, Qt::Key_Return);

    // The folder is made on the phone some time after the key press, so the directory behind it is
    // polled. The letter outside ASCII checks that such a name arrives unchanged.
    EXPECT_TRUE(support::waitUntil(
        [&] { return QFileInfo(folders.phone.pcPath(u"C:\\Data\\Fotos \u00c4"_qs)).isDir(); }));
    EXPECT_EQ(open.current().data(QellPhoneDirectoryModel::PathRole).toString(),
              u"\\\\C:\\Data\\Fotos \u00c4"_qs);
    open.dialog.buttonAccept->click();
    EXPECT_EQ(open.dialog.selectedPath(), u"C:\\Data\\Fotos \u00c4\\"_qs);
}

TEST(PhoneFolderDialog, ARefusedOrDottedNameTakesTheEntryAwayAndSelectsItsParent)
{
    FolderPhone folders;
    OpenDialog open(folders, u"C:\\Data\\"_qs);
    const QModelIndex data = open.current();
    const QAbstractItemModel& model = *open.dialog.treeView->model();

    // The failure has to be arranged before the name is entered, as that is what sends the
    // request.
    folders.phone.failCall(u"SARVCreateFolder"_qs, phone::ESARV_MEMORY_FULL);
    open.dialog.buttonNewFolder->click();
    auto* editor = open.dialog.treeView->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"Refused"_qs);
    // The view takes the name once the key has been handled.
    QTest::keyClick(editor, Qt::Key_Return);
    support::processPendingEvents();
    // The entry first takes the typed name, before the phone has answered. Only the refusal
    // removes it, which is what the following wait is for.
    EXPECT_TRUE(childNamed(model, data, u"Refused"_qs).isValid());
    EXPECT_TRUE(
        support::waitUntil([&] { return !childNamed(model, data, u"Refused"_qs).isValid(); }));
    EXPECT_EQ(open.current(), data);
    EXPECT_FALSE(QFileInfo::exists(folders.phone.pcPath(u"C:\\Data\\Refused"_qs)));
    // Taken after the refused entry has gone, so it is the list that the second removal must lead
    // back to.
    const QStringList namesBefore = childNames(model, data);

    // A name with a leading dot is never asked for; its entry goes as a refused one does.
    auto& folderModel = static_cast<QellPhoneDirectoryModel&>(*open.dialog.treeView->model());
    // The entry is added through the model and not the button, so no editor opens and the name can
    // be passed directly.
    ASSERT_TRUE(folderModel.insertRows(0, 1, data));
    const QModelIndex entry = folderModel.index(folderModel.rowCount(data) - 1, 0, data);
    EXPECT_FALSE(folderModel.requestCreateFolder(entry, u".hidden"_qs));
    // The spy starts after the insertion, so only the selection made by the removal is counted.
    // The rejected request alone does not remove the entry; removeNewFolder does, and it names the
    // parent as the folder to select.
    QSignalSpy selected(&folderModel, &QellPhoneDirectoryModel::Sig_doSelect);
    folderModel.removeNewFolder(entry);
    EXPECT_EQ(childNames(model, data), namesBefore);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().toModelIndex(), data);
}

/*
 * Drives the name dialog, the name edit and the thumbnail button as a user would, with key events,
 * a context menu and drag data. Child widgets are found by object name, so those names are part of
 * what the tests fix. Except for the name edit in the paste test, the tests never call show
 * themselves, which affects how visibility can be asked. The paste test also writes to the
 * application's clipboard.
 */
#include "rostik/editor/fullnamedlg.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/thumbnailbutton.h"
#include "support/printers.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>

namespace {

QPixmap picture(int width, int height, Qt::GlobalColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

TEST(FullNameDialog, GivesBackAnUneditedPartWholeAndAnEditedOneAsTyped)
{
    CFullNameDlg dialog;
    const QString title = u"Professorin"_qs + u"XX"_qs; // 13 characters; the field takes 10
    const QString last(60, u'L');
    // The title and the last name are given longer than a field may show, so the dialog has to
    // keep the originals beside its edits.
    dialog.init(title, u"Ann"_qs, u"Q"_qs, last, u"Jr"_qs, true);

    auto* first = dialog.findChild<QLineEdit*>(u"fNameEdit"_qs);
    // With the old text selected, the typed keys replace "Ann" instead of being added to it.
    first->selectAll();
    QTest::keyClicks(first, u"Anna"_qs);

    QString gotTitle, gotFirst, gotMiddle, gotLast, gotSuffix;
    dialog.getNames(gotTitle, gotFirst, gotMiddle, gotLast, gotSuffix);
    // All 13 characters come back although the field holds 10, so an untouched part cannot simply
    // be read from its edit.
    EXPECT_EQ(gotTitle, title);
    EXPECT_EQ(gotLast, last);
    EXPECT_EQ(gotFirst, u"Anna"_qs);
    EXPECT_EQ(gotMiddle, u"Q"_qs);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(u"titleEdit"_qs)->text().size(), 10);
    support::screenshot(dialog, u"full-name-dialog"_qs);
}

TEST(FullNameDialog, HoldsEachRowUnderItsNamesWithAColon)
{
    // One row per name part: label, colon and edit. Renaming a widget in the dialog means changing
    // this table as well.
    const std::array<std::array<const char*, 3>, 5> rows = {{
        {"titleLabel", "colonLabel_1", "titleEdit"},
        {"fNameLabel", "colonLabel_2", "fNameEdit"},
        {"middleLabel", "colonLabel_3", "middleEdit"},
        {"lNameLabel", "colonLabel_4", "lNameEdit"},
        {"suffixLabel", "colonLabel_5", "suffixEdit"},
    }};
    CFullNameDlg dialog;
    dialog.init({}, {}, {}, {}, {}, true);
    EXPECT_EQ(dialog.objectName(), u"fullNameDlgClass"_qs);
    for (const auto& [labelName, colonName, editName] : rows) {
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(labelName));
        const auto* colon = dialog.findChild<QLabel*>(QString::fromLatin1(colonName));
        const auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(editName));
        // Stops the test here when a name is missing, since the next lines dereference the
        // pointers.
        ASSERT_TRUE(label && colon && edit) << labelName;
        EXPECT_EQ(label->buddy(), edit) << labelName;
        EXPECT_EQ(colon->text(), u":"_qs) << colonName;
    }
}

TEST(FullNameDialog, OffersOnlyCloseWhenNotEditable)
{
    CFullNameDlg dialog;
    dialog.init({}, u"Ann"_qs, {}, {}, {}, false);
    // The dialog is not shown, so isVisible would be false for every button. isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(u"okButton"_qs)->isHidden());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(u"cancelButton"_qs)->isHidden());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(u"closeButton"_qs)->isHidden());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(u"fNameEdit"_qs)->isEnabled());
}

TEST(NameEdit, ShowsItsHintUntilAKeyIsPressed)
{
    CNameEdit edit;
    edit.setText(u"First name"_qs);
    EXPECT_TRUE(edit.enteredText().isEmpty());
    // Shift types no character, yet it is enough to take the hint away, which leaves the edit
    // empty.
    QTest::keyClick(&edit, Qt::Key_Shift);
    EXPECT_TRUE(edit.text().isEmpty());
    QTest::keyClicks(&edit, u"Jo"_qs);
    EXPECT_EQ(edit.enteredText(), u"Jo"_qs);
    // Entered text is black in the active group, but the disabled group must keep the
    // application's colour or a locked edit would look editable.
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    // A locked editor shows its names as locked too.
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Text),
              QApplication::palette(&edit).color(QPalette::Disabled, QPalette::Text));
}

TEST(NameEdit, PastingFromItsContextMenuReplacesTheHint)
{
    QApplication::clipboard()->setText(u"Johanna"_qs);
    CNameEdit edit;
    edit.setText(u"First name"_qs);
    edit.show();
    // The menu's Paste goes to the edit's own paste, which leaves the hint first.
    QTimer::singleShot(0, [&] {
        // Runs from the event loop after the context menu event below was sent, when the menu is
        // the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // Matches the start because Qt may add the shortcut to the text of the action after a
            // tab.
            if (action->text().startsWith(u"&Paste"_qs))
                paste = action;
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    // Gives the event loop time to fire the timer, which triggers the paste and closes the menu.
    QTest::qWait(50);

    EXPECT_EQ(edit.enteredText(), u"Johanna"_qs);
    EXPECT_EQ(edit.text(), u"Johanna"_qs);
}

TEST(ThumbnailButton, KeepsItsDragFileInTheTemporaryFolderWhateverTheName)
{
    CThumbnailButton button;
    ASSERT_TRUE(button.setThumbnail(picture(80, 60, Qt::red), false));
    // The folders in the template must have no effect on where the file lands; the check below
    // wants it directly in the temporary folder.
    button.setDragFileTemplate(u"../../evil/Ann Lee XXXXXX.png"_qs);
    const std::unique_ptr<QMimeData> first(button.createMimeData());
    ASSERT_EQ(first->urls().size(), 1);
    const QFileInfo file(first->urls().first().toLocalFile());
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(file.exists());

    // Asking for new drag data removes the earlier file, even though the first QMimeData object is
    // still alive and names it.
    const std::unique_ptr<QMimeData> second(button.createMimeData());
    EXPECT_FALSE(QFileInfo::exists(file.filePath())) << "only the newest drag file stays";
    EXPECT_TRUE(QFileInfo::exists(second->urls().first().toLocalFile()));
}

TEST(ThumbnailButton, TellsWhatAClickDoesByPictureAndConnection)
{
    CThumbnailButton button;
    button.setDeviceConnected(false);
    EXPECT_EQ(button.toolTip(), u"Connect a device to add a thumbnail"_qs);
    // A picture changes the wording from add to change, while the missing device keeps the button
    // disabled.
    button.setThumbnail(picture(10, 10, Qt::blue), false);
    EXPECT_EQ(button.toolTip(), u"Connect a device to change the thumbnail"_qs);
    EXPECT_FALSE(button.isEnabled());
    button.setDeviceConnected(true);
    EXPECT_EQ(button.toolTip(), u"Click to change the thumbnail"_qs);
    // A null pixmap takes the picture away again, so the text goes back to adding one.
    button.setThumbnail({}, false);
    EXPECT_EQ(button.toolTip(), u"Click to add a thumbnail"_qs);
}

} // namespace

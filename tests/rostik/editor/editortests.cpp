/*
 * Drives a contact editor with key presses, clicks and drops, then checks its form, its title and
 * the contact it stores. The fixture's `open` builds the editor, and the tests then reach the
 * widgets through `form()` and `at()`, so `open` has to run first. Saved values are read back from
 * the editor's own item, not from a phone. Answers to modal windows are registered before the step
 * that raises them, because those windows appear from inside the event loop. Other tests pin
 * object names, grid cells and the texts visible on each page, since code outside the form looks
 * widgets up by name.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/editor/contactstextedit.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactlistview.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/qtmessages.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBox>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The identity that `open` gives the editor. Disconnection and connection calls carry an identity
// too, and one that differs from the editor's must leave it unlocked.
const QString kImei = u"356000000000001"_qs;

QPixmap filled(int width, int height, Qt::GlobalColor colour)
{
    // A new QPixmap has undefined contents; the fill is what lets a test compare a single pixel
    // with the colour.
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// Googletest builds a fresh fixture for each test, so no editor carries over from one to the next.
// `editor` is null until `open` runs, and `form()` and `at()` dereference it unchecked.
class EditorTest : public ::testing::Test
{
protected:
    // The phone is set before the contact, and a second call replaces the editor, so widget
    // pointers taken from the earlier one are then dead. Several tests pass a temporary contact,
    // whose address is good only until the `open` statement ends.
    void open(const CContactItem& contact, bool connected = true)
    {
        editor = std::make_unique<CContactEditor>();
        editor->setPhoneInfo(kImei, u"Sandpiper"_qs, connected, true, true);
        editor->setContact(&contact);
    }

    /// Saves as the window-modal editor does, which only stores the form into its copy.
    const CContactItem& storeByModalSave()
    {
        // The modality has to be set before the slot runs, because it selects the kind of save.
        editor->setWindowModality(Qt::WindowModal);
        // The slot is looked up by name at run time: renaming it still compiles and shows up here
        // as a false return.
        EXPECT_TRUE(QMetaObject::invokeMethod(editor.get(), "on_saveButton_clicked"));
        EXPECT_TRUE(editor->isSaved());
        // The reference leads to the item behind the editor's pointer, so callers must finish with
        // it before the editor is replaced or destroyed.
        return *editor->contactItem();
    }

    const CContactEditorForm& form() const { return editor->form(); }
    const LocationFields& at(Location where) const { return form().location(where); }

    std::unique_ptr<CContactEditor> editor;
};

TEST_F(EditorTest, TheSimplePageEditsTheLocationThatHoldsTheValue)
{
    CContactItem contact;
    contact.SetLastName(u"Lee"_qs);
    contact.SetHomeMobile(u"555"_qs);
    // The address given under 257 comes up in the Business fields, as the city check below shows,
    // so the simple page has to pick Business here although General is also on offer.
    contact.SetPostalAddressParts(257, {}, {}, u"1 Quay"_qs, u"Leith"_qs, {}, {}, {});
    open(contact);

    EXPECT_EQ(form().simple.mobile->text(), u"555"_qs);
    // The key lands at the end of the text, so 555 becomes 5551. The edit must go to Home, which
    // held the number, and not create a second one in General.
    QTest::keyClicks(form().simple.mobile, u"1"_qs);
    EXPECT_EQ(at(Location::Home).mobile->text(), u"5551"_qs);
    EXPECT_TRUE(at(Location::General).mobile->text().isEmpty());
    EXPECT_TRUE(editor->isWindowModified());

    EXPECT_EQ(form().simple.city->text(), u"Leith"_qs);
    QTest::keyClicks(form().simple.city, u"s"_qs);
    EXPECT_EQ(at(Location::Business).city->text(), u"Leiths"_qs);
    // A value typed into General afterwards does not take over the simple page: it still shows
    // Leiths, from Business, and not Perth.
    QTest::keyClicks(at(Location::General).city, u"Perth"_qs);
    EXPECT_EQ(form().simple.city->text(), u"Leiths"_qs);
}

// With both locations filled, General wins on the simple page. Once it is emptied the page falls
// back to Home, and later typing goes there too: 2 becomes 23.
TEST_F(EditorTest, ClearingTheGeneralValueShowsTheHomeOneOnTheSimplePage)
{
    CContactItem contact;
    contact.SetGeneralMobile(u"1"_qs);
    contact.SetHomeMobile(u"2"_qs);
    open(contact);
    EXPECT_EQ(form().simple.mobile->text(), u"1"_qs);
    // Selecting the whole text first lets a single Delete empty the field.
    at(Location::General).mobile->selectAll();
    QTest::keyClick(at(Location::General).mobile, Qt::Key_Delete);
    EXPECT_EQ(form().simple.mobile->text(), u"2"_qs);
    QTest::keyClicks(form().simple.mobile, u"3"_qs);
    EXPECT_EQ(at(Location::Home).mobile->text(), u"23"_qs);
}

TEST_F(EditorTest, SavingKeepsThePictureBytesAndOtherFieldsThatWereNotTouched)
{
    CContactItem contact;
    contact.SetFirstName(u"Ann"_qs);
    contact.SetHomeMobile(u"555"_qs);
    contact.SetThumbnail(filled(40, 48, Qt::darkGreen));
    contact.SetField(2, 36, u"car 777"_qs); // a number that the editor has no field for
    contact.SetFilePath(u"card.vcf"_qs);
    // The encoded bytes are compared, not the pixels, so a save that decoded the picture and
    // encoded it again could fail even if it looked the same. They are taken before the editor
    // sees the contact.
    const QByteArray pictureBytes = contact.GetField(1, 10).picture().bytes();
    // Without this check, two empty byte arrays would compare equal below and the test would prove
    // nothing.
    ASSERT_FALSE(pictureBytes.isEmpty());
    open(contact);

    // One real edit makes the save meaningful; everything else must come through unchanged,
    // including the field at (2, 36) that has no widget.
    QTest::keyClicks(form().simple.mobile, u"9"_qs);
    const CContactItem& stored = storeByModalSave();
    EXPECT_EQ(stored.GetHomeMobile(), u"5559"_qs);
    EXPECT_TRUE(stored.GetGeneralMobile().isEmpty());
    EXPECT_EQ(stored.GetFirstName(), u"Ann"_qs);
    EXPECT_EQ(stored.GetField(1, 10).picture().bytes(), pictureBytes);
    EXPECT_EQ(stored.GetField(2, 36).text(), u"car 777"_qs);
}

TEST_F(EditorTest, NumbersThatTheUserDoesNotTouchKeepTheirSpacesAndThoseHeEditsLoseThem)
{
    CContactItem contact;
    contact.SetFirstName(u"Ann"_qs);
    contact.SetHomeMobile(u"+7 495 123 4567"_qs);
    contact.SetBusinessFax(u"+44 (20) 7946-0018"_qs);
    open(contact);
    EXPECT_EQ(form().simple.mobile->text(), u"+7 495 123 4567"_qs);
    EXPECT_EQ(at(Location::Business).fax->text(), u"+44 (20) 7946-0018"_qs);
    support::screenshot(*editor, "contacteditor-numbers-as-stored");

    // Editing the first name modifies the form while the mobile number is merely displayed.
    // Showing a number on two pages must not count as editing it, or its spaces would be lost on
    // saving.
    QTest::keyClicks(form().fnameEdit, u"a"_qs);
    // An edited number is stored without spaces, brackets and hyphens but keeps its leading plus:
    // "+44 (20) 7946-0018" with a 9 typed after it becomes "+4420794600189".
    QTest::keyClicks(at(Location::Business).fax, u"9"_qs);
    const CContactItem& stored = storeByModalSave();
    EXPECT_EQ(stored.GetHomeMobile(), u"+7 495 123 4567"_qs);
    EXPECT_EQ(stored.GetBusinessFax(), u"+4420794600189"_qs);
}

TEST_F(EditorTest, NotesAndStreetsKeepTheirLinesAndMarkup)
{
    CContactItem contact;
    contact.SetNotes(u"<b>one</b>\rtwo"_qs);
    contact.SetFilePath(u"card.vcf"_qs);
    open(contact);
    // The contact separates lines with a carriage return and the widget with a line feed, so the
    // text is converted both ways. The tags must appear as plain characters; if they were read as
    // rich text, `toPlainText` would drop them.
    EXPECT_EQ(form().commonNotesEdit->toPlainText(), u"<b>one</b>\ntwo"_qs);
    QTest::keyClicks(at(Location::Home).street, u"Flat 2"_qs);
    // Return starts a new line in the street field, and that line break is stored as a carriage
    // return, as in the notes.
    QTest::keyClick(at(Location::Home).street, Qt::Key_Return);
    QTest::keyClicks(at(Location::Home).street, u"Rose Street"_qs);

    const CContactItem& stored = storeByModalSave();
    EXPECT_EQ(stored.GetNotes(), u"<b>one</b>\rtwo"_qs);
    EXPECT_EQ(stored.GetHomeAddress().street(), u"Flat 2\rRose Street"_qs);
}

/// The Qt warnings that `step` prints, one a line.
QString warningsWhile(const std::function<void()>& step)
{
    // The collector must exist before the step runs, or the step's messages would be missed.
    const support::QtMessages messages;
    step();
    // Joining an empty list gives an empty string, which is why callers compare the result with
    // `QString()`.
    return messages.warnings().join(u'\n');
}

TEST_F(EditorTest, TheTitleFollowsTheNameAndAnEmptyFormIsUnmodified)
{
    open(CContactItem());
    EXPECT_EQ(editor->windowTitle(), u"New Contact - Sandpiper"_qs);
    // Qt can warn about a modified window whose title lacks the `[*]` placeholder. The title here
    // has none, so the test also demands that becoming modified prints nothing.
    EXPECT_EQ(warningsWhile([&] { QTest::keyClicks(form().fnameEdit, u"x"_qs); }), QString());
    EXPECT_EQ(editor->windowTitle(), u"x - Sandpiper"_qs);
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_TRUE(form().saveButton->isEnabled());
    // Backspace returns the field to its first content. The modified state must therefore depend
    // on whether the form differs from what was loaded, not on whether a key was ever pressed.
    QTest::keyClick(form().fnameEdit, Qt::Key_Backspace);
    EXPECT_FALSE(editor->isWindowModified());
    EXPECT_FALSE(form().saveButton->isEnabled());
}

// Here the form changes while the window is still hidden, so the modified state is already set
// when `show` creates the native window, a moment at which Qt may print the placeholder warning. A
// number is no name, so the title stays "New Contact".
TEST_F(EditorTest, AnEditorGivenANumberBeforeItShowsIsModifiedWithoutAMarkInItsTitle)
{
    open(CContactItem());
    EXPECT_EQ(warningsWhile([&] {
                  editor->setMobileNumber(u"+15550100"_qs);
                  editor->show();
              }),
              QString());
    EXPECT_EQ(editor->windowTitle(), u"New Contact - Sandpiper"_qs);
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_TRUE(form().saveButton->isEnabled());
}

TEST_F(EditorTest, DisconnectingWarnsOnceAboutUnsavedChangesAndLocksTheFields)
{
    CContactItem contact;
    contact.SetFirstName(u"Ann"_qs);
    open(contact);
    // The warning concerns unsaved changes, so there has to be one before the phone goes.
    QTest::keyClicks(form().commonCompanyEdit, u"Acme"_qs);

    int warnings = 0;
    bool saveOfferedBehindTheBox = true;
    // Samples the save button while the box is still open, which proves that the form is locked
    // before the user is told and not after the box closes. The captures are references to locals
    // of this test.
    const auto countWarning = [&](CCommonMessageBox& box) {
        ++warnings;
        saveOfferedBehindTheBox = form().saveButton->isEnabled();
        box.done(CCommonMessageBox::Ok);
    };
    support::whenModal<CCommonMessageBox>(countWarning);
    // The identity is not the editor's, so the call must neither lock the fields nor raise a box.
    editor->onPhoneDisconnected(u"another phone"_qs);
    EXPECT_TRUE(form().commonCompanyEdit->isEnabled());
    // The box is the first window shown over the hidden, modified editor, once the
    // disconnection has returned: the workspace tells of it while it changes phones.
    EXPECT_EQ(warningsWhile([&] {
                  // The second call repeats the first and must not add a second box. The count is
                  // still 0 straight after both, because the box waits for the event loop, which
                  // `waitUntil` then runs.
                  editor->onPhoneDisconnected(kImei);
                  editor->onPhoneDisconnected(kImei);
                  EXPECT_EQ(warnings, 0);
                  EXPECT_TRUE(support::waitUntil([&] { return warnings == 1; }));
              }),
              QString());
    // Gives a second box, had one been queued, the chance to appear before the count is checked
    // again.
    support::processPendingEvents();
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(saveOfferedBehindTheBox);
    EXPECT_FALSE(form().commonCompanyEdit->isEnabled());
    EXPECT_FALSE(form().saveButton->isEnabled());
    EXPECT_EQ(form().saveButton->toolTip(), u"Connect a device to save changes to this contact"_qs);
    // Locking the form does not discard the edit, so reconnecting can offer Save again.
    EXPECT_TRUE(editor->isWindowModified());

    editor->onPhoneConnected(kImei);
    EXPECT_TRUE(form().saveButton->isEnabled());

    // Back before the warning could be shown: nothing to warn of.
    support::whenModal<CCommonMessageBox>(countWarning);
    // Both calls come before the event loop runs, so by the time the queued warning would be due
    // the phone is back and the count stays at 1.
    editor->onPhoneDisconnected(kImei);
    editor->onPhoneConnected(kImei);
    support::processPendingEvents();
    EXPECT_EQ(warnings, 1);
    // The answer registered above was not used. It refers to locals of this test, so it must not
    // stay registered after the test ends.
    support::dropWaitingAnswers();
}

TEST_F(EditorTest, LosingAPhoneThatStaysPluggedInAdvisesToSelectItNotToConnectIt)
{
    struct Case
    {
        // False means that the phone is merely no longer selected but still attached; true means
        // that it is gone from the computer as well.
        bool unplugged;
        QString advice;
    };
    for (const Case& c : {Case{false, u"Select the phone \"Sandpiper\" again to save changes to "
                                      u"this contact"_qs},
                          Case{true, u"Connect a device to save changes to this contact"_qs}}) {
        support::VirtualPhone phone;
        CContactItem contact;
        contact.SetFirstName(u"Ann"_qs);
        open(contact);
        // Replaces the identity that `open` set with the virtual phone's serial, so that the
        // disconnection below names the editor's own phone.
        editor->setPhoneInfo(phone.serial(), u"Sandpiper"_qs, true, true, true);
        QTest::keyClicks(form().commonCompanyEdit, u"Acme"_qs);
        // Unplugging comes before the disconnection call, because the advice depends on whether
        // the phone is still attached at that point.
        if (c.unplugged)
            phone.unplug();

        QString told;
        support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
            // The text is gathered from all labels of the box, so the check does not depend on
            // which of them holds the advice. It also makes `told` non-empty, which is the signal
            // awaited below.
            for (const QLabel* label : box.findChildren<QLabel*>())
                told += label->text();
            if (!c.unplugged)
                support::screenshot(box, "contacteditor-phone-not-selected");
            box.done(CCommonMessageBox::Ok);
        });
        editor->onPhoneDisconnected(phone.serial());
        // Still empty here: the box must not open inside the disconnection call itself.
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        ASSERT_TRUE(support::waitUntil([&] { return !told.isEmpty(); }));
        EXPECT_TRUE(told.contains(c.advice)) << told.toStdString();
        EXPECT_EQ(form().saveButton->toolTip(), c.advice);
        EXPECT_FALSE(form().saveButton->isEnabled());

        editor->onPhoneConnected(phone.serial());
        EXPECT_TRUE(form().saveButton->isEnabled());
        EXPECT_EQ(form().saveButton->toolTip(), u"Save contact"_qs);
    }
}

TEST_F(EditorTest, TheAdviceFollowsItsPhoneUnpluggedAndPluggedInWhileAnotherIsSelected)
{
    const QString connectToSave = u"Connect a device to save changes to this contact"_qs;
    const QString selectToSave =
        u"Select the phone \"Sandpiper\" again to save changes to this contact"_qs;
    support::VirtualPhone phone;
    CContactItem contact;
    contact.SetFirstName(u"Ann"_qs);
    const std::uint8_t uid[] = {7};
    contact.SetUid(CUid(1, uid));
    open(contact);
    editor->setPhoneInfo(phone.serial(), u"Sandpiper"_qs, true, true, true);
    editor->show();
    // Nothing has been edited, so no warning box is expected and no answer is registered.
    editor->onPhoneDisconnected(phone.serial());
    ASSERT_EQ(form().saveButton->toolTip(), selectToSave);

    // No call reaches the editor between this and the new tooltip: it has to notice the unplugging
    // by itself, hence the wait.
    phone.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return form().saveButton->toolTip() == connectToSave; }));
    EXPECT_EQ(form().deleteButton->toolTip(), u"Connect a device to delete this contact"_qs);
    EXPECT_FALSE(form().saveButton->isEnabled());
    support::screenshot(*editor, "contacteditor-phone-unplugged");

    // Plugging the phone in only turns the advice back to selecting it. It takes
    // `onPhoneConnected` to restore the ordinary tooltip and enable deletion.
    phone.plug();
    ASSERT_TRUE(support::waitUntil([&] { return form().saveButton->toolTip() == selectToSave; }));
    EXPECT_EQ(form().deleteButton->toolTip(),
              u"Select the phone \"Sandpiper\" again to delete this contact"_qs);

    editor->onPhoneConnected(phone.serial());
    EXPECT_EQ(form().saveButton->toolTip(), u"Save contact"_qs);
    EXPECT_TRUE(form().deleteButton->isEnabled());
}

TEST_F(EditorTest, ADroppedPictureReachesBothButtonsWhereverTheFocusIs)
{
    open(CContactItem());
    editor->show();
    QApplication::setActiveWindow(editor.get());
    // Puts the focus on the advanced page's button while the drop goes to the simple page's one,
    // so a handler that followed the focus or the visible page would be caught.
    form().toolBox->setCurrentIndex(1);
    form().commonThumbnailButton->setFocus();

    // The drag events keep only a pointer to this object, so it must outlive both of them.
    QMimeData data;
    data.setImageData(filled(20, 20, Qt::magenta).toImage());
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
    // The events are sent straight to the widget, in the order a real drag has: a widget first
    // accepts the enter and then receives the drop.
    QCoreApplication::sendEvent(form().thumbnailButton, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form().thumbnailButton, &drop);

    for (CThumbnailButton* button : {form().thumbnailButton, form().commonThumbnailButton}) {
        const QImage shown = button->thumbnail().toImage();
        ASSERT_FALSE(shown.isNull());
        // The 20 by 20 picture is shown at 80 by 80, so the pixel at (40, 40) lies in the middle
        // of the scaled image.
        EXPECT_EQ(shown.size(), QSize(80, 80));
        EXPECT_EQ(shown.pixelColor(40, 40), QColor(Qt::magenta));
    }
    EXPECT_TRUE(editor->isWindowModified());
}

TEST_F(EditorTest, ADroppedFileThatIsNoPictureChangesNothing)
{
    open(CContactItem());
    QTemporaryDir folder;
    const QString fake = folder.filePath(u"photo.jpg"_qs);
    QFile file(fake);
    file.open(QIODevice::WriteOnly);
    file.write("no picture here");
    // Closing flushes the text to disk, so the drop finds a file with content that is no image,
    // whatever its suffix says.
    file.close();
    // Two ways to fail: the first file has a picture's suffix but no picture in it, the second has
    // a text suffix and does not even exist. Neither may change a button or mark the form as
    // modified.
    for (const QString& path : {fake, folder.filePath(u"notes.txt"_qs)}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form().thumbnailButton, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form().thumbnailButton, &drop);
    }
    EXPECT_TRUE(form().thumbnailButton->thumbnail().isNull());
    EXPECT_TRUE(form().commonThumbnailButton->thumbnail().isNull());
    EXPECT_FALSE(editor->isWindowModified());
}

/// Styles and translations find the address tabs' widgets by their names, cell by cell.
TEST_F(EditorTest, TheAddressTabsHoldTheirWidgetsUnderTheirNames)
{
    struct Tab
    {
        const char* prefix;
        const char* grid;
        const char* layout;
        const char* emptyLabel;
        std::array<int, 15> colons; ///< By row; row 7 has no colon label.
    };
    // In `colons`, 0 stands for the name without a number and -1 fills the row that is skipped.
    // The numbers follow no formula, so each one is listed.
    const Tab tabs[] = {
        {"general",
         "gridLayout2",
         "vboxLayout6",
         "generalPoBoxLabel_4",
         {0, 3, 4, 5, 6, 7, 8, -1, 9, 48, 10, 49, 50, 51, 52}},
        {"home",
         "gridLayout3",
         "vboxLayout7",
         "homePoBoxLabel_2",
         {11, 12, 13, 14, 15, 16, 17, -1, 54, 55, 53, 56, 57, 58, 59}},
        {"business",
         "gridLayout4",
         "vboxLayout8",
         "businessPoBoxLabel_3",
         {18, 19, 20, 21, 22, 23, 24, -1, 61, 62, 60, 63, 64, 65, 66}},
    };
    // The index is the grid row, shared by the three tabs. The null entry at row 7 marks the row
    // that holds only the empty label.
    const char* parts[] = {"Mobile",     "Phone",       "Email", "Fax",       "VideoCall",
                           "WebAddress", "VOIPAddress", nullptr, "Extension", "Street",
                           "PoBox",      "PostalCode",  "City",  "State",     "Country"};
    open(CContactItem());

    // A missing cell and a cell without a widget both give an empty string, so a wrong layout
    // fails a comparison instead of crashing.
    const auto nameAt = [](const QGridLayout* grid, int row, int column) {
        const QLayoutItem* cell = grid->itemAtPosition(row, column);
        return cell && cell->widget() ? cell->widget()->objectName() : QString();
    };
    for (const Tab& tab : tabs) {
        const QString prefix = QString::fromLatin1(tab.prefix);
        const auto* page = editor->findChild<QWidget*>(prefix + u"Tab"_qs);
        ASSERT_NE(page, nullptr) << tab.prefix;
        EXPECT_EQ(page->layout()->objectName(), QString::fromLatin1(tab.layout));
        const auto* grid = page->findChild<QGridLayout*>(QString::fromLatin1(tab.grid));
        ASSERT_NE(grid, nullptr) << tab.grid;
        EXPECT_EQ(nameAt(grid, 7, 0), QString::fromLatin1(tab.emptyLabel));
        for (int row = 0; row < 15; ++row) {
            if (!parts[row])
                continue;
            const QString part = prefix + QString::fromLatin1(parts[row]);
            const int colon = tab.colons[std::size_t(row)];
            // On the General tab, row 0 expects "colonLabel" and row 1, with the number 3, expects
            // "colonLabel_3" beside "generalPhoneLabel".
            const QString colonName =
                colon == 0 ? u"colonLabel"_qs : u"colonLabel_%1"_qs.arg(colon);
            EXPECT_EQ(nameAt(grid, row, 0), part + u"Label"_qs);
            EXPECT_EQ(nameAt(grid, row, 1), colonName) << part.toStdString();
            EXPECT_EQ(nameAt(grid, row, 3), part + u"Edit"_qs);
        }
    }
}

/// The slots, the style and the colon rule find the Simple and Common grids' widgets by name.
TEST_F(EditorTest, TheSimpleAndCommonGridsHoldTheirWidgetsUnderTheirNames)
{
    // An empty `colon` or `field` means that the cell must hold no named widget, since `nameAt`
    // returns an empty string for it; row 7 of the simple grid uses this.
    struct Row
    {
        int row;
        const char* label;
        const char* colon;
        const char* field;
    };
    const Row simpleRows[] = {
        {0, "nameButton", "colonLabel_40", "nameFrame"},
        {1, "jobTitleLabel", "colonLabel_38", "titleEdit"},
        {2, "companyLabel", "colonLabel_37", "companyEdit"},
        {3, "mobileLabel", "colonLabel_33", "mobileEdit"},
        {4, "phoneLabel", "colonLabel_34", "phoneEdit"},
        {5, "emailLabel", "colonLabel_36", "emailEdit"},
        {6, "faxLabel", "colonLabel_35", "faxEdit"},
        {7, "faxLabel_2", "", ""},
        {8, "extensionLabel", "colonLabel_42", "extensionEdit"},
        {9, "streetLabel", "colonLabel_43", "streetEdit"},
        {10, "poBoxLabel", "colonLabel_41", "poBoxEdit"},
        {11, "postalCodeLabel", "colonLabel_44", "postalCodeEdit"},
        {12, "cityLabel", "colonLabel_45", "cityEdit"},
        {13, "stateLabel", "colonLabel_46", "stateEdit"},
        {14, "countryLabel", "colonLabel_47", "countryEdit"},
    };
    const Row commonRows[] = {
        {0, "commonNameButton", "colonLabel_39", "commonNameFrame"},
        {1, "commonJobTitleLabel", "colonLabel_26", "commonTitleEdit"},
        {2, "commonCompanyLabel", "colonLabel_27", "commonCompanyEdit"},
        {3, "birthdayLabel", "colonLabel_28", "commonBirthdayFrame"},
        {4, "sipLabel", "colonLabel_25", "commonSipEdit"},
        {5, "pushToTalkLabel", "colonLabel_30", "commonPushToTalkEdit"},
        {6, "shareViewLabel", "colonLabel_29", "commonShareViewEdit"},
        {7, "userIDLabel", "colonLabel_31", "commonUserIDEdit"},
        {8, "notesLabel", "colonLabel_32", "commonNotesEdit"},
    };
    open(CContactItem());

    const auto nameAt = [](const QGridLayout* grid, int row, int column) {
        const QLayoutItem* cell = grid->itemAtPosition(row, column);
        return cell && cell->widget() ? cell->widget()->objectName() : QString();
    };
    // The generic parameter takes arrays of different lengths by reference. A failed ASSERT leaves
    // just this lambda, so the other grid is still checked.
    const auto checkGrid = [&](const char* gridName, const auto& rows) {
        const auto* grid = editor->findChild<QGridLayout*>(QString::fromLatin1(gridName));
        ASSERT_NE(grid, nullptr) << gridName;
        for (const Row& row : rows) {
            EXPECT_EQ(nameAt(grid, row.row, 0), QString::fromLatin1(row.label));
            EXPECT_EQ(nameAt(grid, row.row, 1), QString::fromLatin1(row.colon)) << row.label;
            EXPECT_EQ(nameAt(grid, row.row, 3), QString::fromLatin1(row.field)) << row.label;
        }
    };
    checkGrid("gridLayout", simpleRows);
    checkGrid("gridLayout1", commonRows);

    // Every colon label of the five grids reads ":"; the empty rows stay empty.
    const QList<QLabel*> colons = editor->findChildren<QLabel*>(
        QRegularExpression(u"^colonLabel"_qs, QRegularExpression::CaseInsensitiveOption));
    // Three address tabs with 14 colons each make 42, the simple grid adds 14 and the common grid
    // 9, which gives 65. A new row in any grid changes this number.
    EXPECT_EQ(colons.size(), 65);
    for (const QLabel* colon : colons)
        EXPECT_EQ(colon->text(), u":"_qs) << colon->objectName().toStdString();
    for (const char* empty :
         {"faxLabel_2", "generalPoBoxLabel_4", "homePoBoxLabel_2", "businessPoBoxLabel_3"})
        EXPECT_TRUE(editor->findChild<QLabel*>(QString::fromLatin1(empty))->text().isEmpty());

    // The name frames hold their four fields, the birthday frame its box and date.
    const std::pair<const char*, std::vector<const char*>> frames[] = {
        {"nameFrame",
         {"fnameEdit", "fNameProncunciationEdit", "lnameEdit", "lNameProncunciationEdit"}},
        {"commonNameFrame",
         {"commonFNameEdit", "commonFNameProncunciationEdit", "commonLNameEdit",
          "commonLNameProncunciationEdit"}},
        {"commonBirthdayFrame", {"commonBirthdayCheckBox", "commonBirthdayEdit"}},
    };
    for (const auto& [frameName, fields] : frames) {
        const auto* frame = editor->findChild<QFrame*>(QString::fromLatin1(frameName));
        ASSERT_NE(frame, nullptr) << frameName;
        // The search starts at the frame, so a field of the right name placed elsewhere in the
        // editor still fails.
        for (const char* field : fields)
            EXPECT_NE(frame->findChild<QWidget*>(QString::fromLatin1(field)), nullptr) << field;
    }
}

/// Pages, bars and layouts outside the grids, each once and of its class.
TEST_F(EditorTest, ThePagesBarsAndLayoutsHaveTheirNames)
{
    const std::pair<const char*, const char*> named[] = {
        {"toolBox", "QToolBox"},
        {"simplePage", "QWidget"},
        {"advancedPage", "QWidget"},
        {"tabSimple", "CSimpleTab"},
        {"tab", "QWidget"},
        {"tabWidget", "QTabWidget"},
        {"commonTab", "QWidget"},
        {"verticalLayout", "QWidget"},
        {"generalTab", "QWidget"},
        {"homeTab", "QWidget"},
        {"businessTab", "QWidget"},
        {"frame", "QFrame"},
        {"helpButton", "QPushButton"},
        {"callButton", "QPushButton"},
        {"deleteButton", "QPushButton"},
        {"saveButton", "QPushButton"},
        {"closeButton", "QPushButton"},
        {"thumbnailButton", "CThumbnailButton"},
        {"commonThumbnailButton", "CThumbnailButton"},
        {"verticalLayout_2", "QVBoxLayout"},
        {"vboxLayout", "QVBoxLayout"},
        {"vboxLayout1", "QVBoxLayout"},
        {"vboxLayout2", "QVBoxLayout"},
        {"vboxLayout3", "QVBoxLayout"},
        {"vboxLayout4", "QVBoxLayout"},
        {"vboxLayout5", "QVBoxLayout"},
        {"vboxLayout6", "QVBoxLayout"},
        {"vboxLayout7", "QVBoxLayout"},
        {"vboxLayout8", "QVBoxLayout"},
        {"hboxLayout", "QHBoxLayout"},
        {"hboxLayout1", "QHBoxLayout"},
        {"hboxLayout2", "QHBoxLayout"},
        {"hboxLayout3", "QHBoxLayout"},
        {"hboxLayout4", "QHBoxLayout"},
        {"hboxLayout5", "QHBoxLayout"},
        {"_2", "QHBoxLayout"},
    };
    open(CContactItem());
    EXPECT_EQ(editor->objectName(), u"ContactEditorClass"_qs);
    for (const auto& [name, className] : named) {
        // Layouts are QObjects too, so one search covers widgets and layouts. A duplicate name
        // fails just like a missing one, because a lookup by name could then return the wrong
        // object.
        const QList<QObject*> found = editor->findChildren<QObject*>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        // The class name must match exactly; a QFrame would not pass for a QWidget.
        // "verticalLayout" is indeed a plain widget despite its name.
        EXPECT_STREQ(found.front()->metaObject()->className(), className) << name;
    }
}

/// The texts that the editor shows now: of each field that the user can see, as it stands.
QStringList shownTexts(const QWidget& editor)
{
    QStringList texts;
    for (const QWidget* widget : editor.findChildren<QWidget*>()) {
        // `isVisibleTo` drops fields on hidden pages, and the empty region drops those that are
        // clipped away entirely. A window that has not been shown has no visible region, so the
        // editor must be shown first.
        if (!widget->isVisibleTo(&editor) || widget->visibleRegion().isEmpty())
            continue;
        // The line edit inside a spin box is a child widget too, so a date is listed twice: once
        // by the field and once by its line.
        if (const auto* line = qobject_cast<const QLineEdit*>(widget))
            texts << line->text();
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
            texts << plain->toPlainText();
        else if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
            texts << rich->toPlainText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            texts << spin->text();
    }
    // A null string equals an empty one in Qt, so this removes every blank field and the expected
    // lists need to name only filled ones.
    texts.removeAll(QString());
    return texts;
}

TEST_F(EditorTest, ShowsThePagesOfAFullContact)
{
    CContactItem contact;
    contact.SetFirstName(u"Ann"_qs);
    contact.SetLastName(u"Lee"_qs);
    contact.SetCompany(u"Acme Shipping"_qs);
    contact.SetJobTitle(u"Harbour master"_qs);
    contact.SetGeneralMobile(u"+447700900123"_qs);
    contact.SetHomePhone(u"01315550000"_qs);
    contact.SetGeneralEmail(u"ann@example.com"_qs);
    contact.SetBirthday(QDate(1980, 5, 17));
    contact.SetNotes(u"Two\rlines"_qs);
    contact.SetPostalAddressParts(256, {}, {}, u"1 Quay"_qs, u"Leith"_qs, {}, u"EH6"_qs,
                                  u"Scotland"_qs);
    contact.SetThumbnail(filled(80, 96, Qt::darkCyan));
    open(contact);
    // `expandedTo` takes the larger value in each direction, so the window is at least 593 by 574
    // and grows if the layout asks for more. Fields clipped by a smaller window would be left out
    // of the shown texts.
    editor->resize(editor->sizeHint().expandedTo({593, 574}));
    editor->show();
    // Uses the field's own display format, so the expected text does not depend on the system's
    // locale.
    const QString birthday =
        QDate(1980, 5, 17).toString(form().commonBirthdayEdit->displayFormat());
    const QStringList address{u"1 Quay"_qs, u"EH6"_qs, u"Leith"_qs, u"Scotland"_qs};
    // Each page shows the contact's values that belong on it, and nothing else; the date is
    // shown by its field and the field's line.
    const struct
    {
        int page;
        int tab;
        QStringList shown;
    } pages[] = {
        {0, 0,
         QStringList{u"Ann"_qs, u"Lee"_qs, u"Harbour master"_qs, u"Acme Shipping"_qs,
                     u"+447700900123"_qs, u"01315550000"_qs, u"ann@example.com"_qs}
             + address},
        {1,
         0,
         {u"Ann"_qs, u"Lee"_qs, u"Harbour master"_qs, u"Acme Shipping"_qs, birthday, birthday,
          u"Two\nlines"_qs}},
        {1, 1, QStringList{u"+447700900123"_qs, u"ann@example.com"_qs} + address},
        {1, 2, {u"01315550000"_qs}},
        {1, 3, {}},
    };
    for (const auto& page : pages) {
        // Names the failing page in the output: page 1 with tab 2 is traced as 12.
        SCOPED_TRACE(page.page * 10 + page.tab);
        form().toolBox->setCurrentIndex(page.page);
        form().tabWidget->setCurrentIndex(page.tab);
        support::screenshot(*editor, page.page == 0 ? u"editor-simple"_qs
                                                    : u"editor-advanced-%1"_qs.arg(page.tab));
        QStringList shown = shownTexts(*editor);
        QStringList expected = page.shown;
        // The texts come in the order of the widget tree, so both lists are sorted. Duplicates
        // still count: the birthday has to appear exactly twice on the common tab.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

/// A picture on a phone, chosen in the editor's file dialog by typing its path.
class PhonePicture : public EditorTest
{
protected:
    // The members are built before this body runs, so `phone` is ready to take the file although
    // it is declared further down.
    PhonePicture()
    {
        QBuffer png;
        // The picture is encoded in memory, and the buffer must be open for writing before `save`
        // can use it.
        png.open(QIODevice::WriteOnly);
        filled(64, 64, Qt::darkBlue).save(&png, "PNG");
        phone.putFile(uR"(C:\Data\face.png)"_qs, png.data());
        open(CContactItem());
        editor->show();
    }

    /// Clicks the picture button; `inDialog` plays the user of the file dialog.
    void choosePicture(const std::function<void(QDialog&)>& inDialog)
    {
        support::whenModal<QDialog>([&](QDialog& dialog) {
            auto* const field = dialog.findChild<QLineEdit*>();
            ASSERT_TRUE(field);
            // In the dialog the phone's file is addressed as a path that starts with the serial
            // and uses forward slashes, while the phone itself knows it with backslashes.
            field->setText(u"//"_qs + phone.serial() + u"/C:/Data/face.png"_qs);
            QTest::keyClick(field, Qt::Key_Return);
            inDialog(dialog);
        });
        // The click comes last because the handler must already be waiting when the dialog opens.
        QTest::mouseClick(form().thumbnailButton, Qt::LeftButton);
    }

    support::VirtualPhone phone;
};

TEST_F(PhonePicture, IsReadWhileTheFileDialogWaitsAndThenShows)
{
    choosePicture([](QDialog& dialog) {
        // The dialog stays open while the file is read and closes by itself, so the wait runs the
        // event loop until then.
        EXPECT_TRUE(support::waitUntil([&] { return !dialog.isVisible(); }));
    });
    for (CThumbnailButton* button : {form().thumbnailButton, form().commonThumbnailButton})
        EXPECT_EQ(button->thumbnail().toImage().pixelColor(40, 40), QColor(Qt::darkBlue));
    EXPECT_TRUE(editor->isWindowModified());
    support::screenshot(*editor, "contacteditor-phonepicture");
}

TEST_F(PhonePicture, CancelWhileItIsReadKeepsTheEditorAsItWas)
{
    // The fault makes the file read hang, so Cancel is certain to arrive while the read is
    // unfinished.
    phone.fault({u"hang"_qs, u"--function"_qs, u"SARVReadFile"_qs});
    bool boxShown = false;
    choosePicture([&](QDialog& dialog) {
        // An open handle on the phone shows that reading has begun; cancelling earlier would test
        // something else.
        ASSERT_TRUE(support::waitUntil([&] { return phone.openHandleCount() > 0; }));
        // No box is expected. This handler records one if it appears and dismisses it, so that the
        // test fails on `boxShown` instead of getting stuck.
        support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
            boxShown = true;
            box.reject();
        });
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == u"Cancel"_qs || button->accessibleName() == u"Cancel"_qs)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // Checked right after the click, without waiting: Cancel must close the dialog although
        // the read still hangs.
        EXPECT_FALSE(dialog.isVisible());
    });
    // The cancelled read must also give its file handle back to the phone, which may take a few
    // turns of the event loop.
    EXPECT_TRUE(support::waitUntil([&] { return phone.openHandleCount() == 0; }));
    support::processPendingEvents();
    // The box handler is still registered and refers to `boxShown`, so it has to go before that
    // local does.
    support::dropWaitingAnswers();
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(form().thumbnailButton->thumbnail().isNull());
    EXPECT_FALSE(editor->isWindowModified());
}

} // namespace

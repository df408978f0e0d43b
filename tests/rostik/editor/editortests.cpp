#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/editor/contactstextedit.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactlistview.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/qtmessages.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QGridLayout>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

const QString kImei = u"356000000000001"_qs;

QPixmap filled(int width, int height, Qt::GlobalColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

class EditorTest : public ::testing::Test
{
protected:
    void open(const CContactItem& contact, bool connected = true)
    {
        editor = std::make_unique<CContactEditor>();
        editor->setPhoneInfo(kImei, u"Sandpiper"_qs, connected, true, true);
        editor->setContact(&contact);
    }

    /// Saves as the window-modal editor does, which only stores the form into its copy.
    const CContactItem& storeByModalSave()
    {
        editor->setWindowModality(Qt::WindowModal);
        EXPECT_TRUE(QMetaObject::invokeMethod(editor.get(), "on_saveButton_clicked"));
        EXPECT_TRUE(editor->isSaved());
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
    contact.SetPostalAddressParts(257, {}, {}, u"1 Quay"_qs, u"Leith"_qs, {}, {}, {});
    open(contact);

    EXPECT_EQ(form().simple.mobile->text(), u"555"_qs);
    QTest::keyClicks(form().simple.mobile, u"1"_qs);
    EXPECT_EQ(at(Location::Home).mobile->text(), u"5551"_qs);
    EXPECT_TRUE(at(Location::General).mobile->text().isEmpty());
    EXPECT_TRUE(editor->isWindowModified());

    EXPECT_EQ(form().simple.city->text(), u"Leith"_qs);
    QTest::keyClicks(form().simple.city, u"s"_qs);
    EXPECT_EQ(at(Location::Business).city->text(), u"Leiths"_qs);
    QTest::keyClicks(at(Location::General).city, u"Perth"_qs);
    EXPECT_EQ(form().simple.city->text(), u"Leiths"_qs);
}

TEST_F(EditorTest, ClearingTheGeneralValueShowsTheHomeOneOnTheSimplePage)
{
    CContactItem contact;
    contact.SetGeneralMobile(u"1"_qs);
    contact.SetHomeMobile(u"2"_qs);
    open(contact);
    EXPECT_EQ(form().simple.mobile->text(), u"1"_qs);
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
    const QByteArray pictureBytes = contact.GetField(1, 10).picture().bytes();
    ASSERT_FALSE(pictureBytes.isEmpty());
    open(contact);

    QTest::keyClicks(form().simple.mobile, u"9"_qs);
    const CContactItem& stored = storeByModalSave();
    EXPECT_EQ(stored.GetHomeMobile(), u"5559"_qs);
    EXPECT_TRUE(stored.GetGeneralMobile().isEmpty());
    EXPECT_EQ(stored.GetFirstName(), u"Ann"_qs);
    EXPECT_EQ(stored.GetField(1, 10).picture().bytes(), pictureBytes);
    EXPECT_EQ(stored.GetField(2, 36).text(), u"car 777"_qs);
}

TEST_F(EditorTest, NotesAndStreetsKeepTheirLinesAndMarkup)
{
    CContactItem contact;
    contact.SetNotes(u"<b>one</b>\rtwo"_qs);
    contact.SetFilePath(u"card.vcf"_qs);
    open(contact);
    EXPECT_EQ(form().commonNotesEdit->toPlainText(), u"<b>one</b>\ntwo"_qs);
    QTest::keyClicks(at(Location::Home).street, u"Flat 2"_qs);
    QTest::keyClick(at(Location::Home).street, Qt::Key_Return);
    QTest::keyClicks(at(Location::Home).street, u"Rose Street"_qs);

    const CContactItem& stored = storeByModalSave();
    EXPECT_EQ(stored.GetNotes(), u"<b>one</b>\rtwo"_qs);
    EXPECT_EQ(stored.GetHomeAddress().street(), u"Flat 2\rRose Street"_qs);
}

/// The Qt warnings that `step` prints, one a line.
QString warningsWhile(const std::function<void()>& step)
{
    const support::QtMessages messages;
    step();
    return messages.warnings().join(u'\n');
}

TEST_F(EditorTest, TheTitleFollowsTheNameAndAnEmptyFormIsUnmodified)
{
    open(CContactItem());
    EXPECT_EQ(editor->windowTitle(), u"New Contact - Sandpiper"_qs);
    EXPECT_EQ(warningsWhile([&] { QTest::keyClicks(form().fnameEdit, u"x"_qs); }), QString());
    EXPECT_EQ(editor->windowTitle(), u"x - Sandpiper"_qs);
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_TRUE(form().saveButton->isEnabled());
    QTest::keyClick(form().fnameEdit, Qt::Key_Backspace);
    EXPECT_FALSE(editor->isWindowModified());
    EXPECT_FALSE(form().saveButton->isEnabled());
}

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
    QTest::keyClicks(form().commonCompanyEdit, u"Acme"_qs);

    int warnings = 0;
    bool saveOfferedBehindTheBox = true;
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        ++warnings;
        saveOfferedBehindTheBox = form().saveButton->isEnabled();
        box.done(CCommonMessageBox::Ok);
    });
    editor->onPhoneDisconnected(u"another phone"_qs);
    EXPECT_TRUE(form().commonCompanyEdit->isEnabled());
    // The box is the first window shown over the hidden, modified editor.
    EXPECT_EQ(warningsWhile([&] {
                  editor->onPhoneDisconnected(kImei);
                  editor->onPhoneDisconnected(kImei);
              }),
              QString());
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(saveOfferedBehindTheBox);
    EXPECT_FALSE(form().commonCompanyEdit->isEnabled());
    EXPECT_FALSE(form().saveButton->isEnabled());
    EXPECT_EQ(form().saveButton->toolTip(), u"Connect a device to save changes to this contact"_qs);
    EXPECT_TRUE(editor->isWindowModified());

    editor->onPhoneConnected(kImei);
    EXPECT_TRUE(form().saveButton->isEnabled());
}

TEST_F(EditorTest, ADroppedPictureReachesBothButtonsWhereverTheFocusIs)
{
    open(CContactItem());
    editor->show();
    QApplication::setActiveWindow(editor.get());
    form().toolBox->setCurrentIndex(1);
    form().commonThumbnailButton->setFocus();

    QMimeData data;
    data.setImageData(filled(20, 20, Qt::magenta).toImage());
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form().thumbnailButton, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form().thumbnailButton, &drop);

    for (CThumbnailButton* button : {form().thumbnailButton, form().commonThumbnailButton}) {
        const QImage shown = button->thumbnail().toImage();
        ASSERT_FALSE(shown.isNull());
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
    file.close();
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
    const char* parts[] = {"Mobile",     "Phone",       "Email", "Fax",       "VideoCall",
                           "WebAddress", "VOIPAddress", nullptr, "Extension", "Street",
                           "PoBox",      "PostalCode",  "City",  "State",     "Country"};
    open(CContactItem());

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
            const QString colonName =
                colon == 0 ? u"colonLabel"_qs : u"colonLabel_%1"_qs.arg(colon);
            EXPECT_EQ(nameAt(grid, row, 0), part + u"Label"_qs);
            EXPECT_EQ(nameAt(grid, row, 1), colonName) << part.toStdString();
            EXPECT_EQ(nameAt(grid, row, 3), part + u"Edit"_qs);
        }
    }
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
    editor->resize(editor->sizeHint().expandedTo({593, 574}));
    editor->show();
    support::screenshot(*editor, u"editor-simple"_qs);
    form().toolBox->setCurrentIndex(1);
    for (int tab = 0; tab < 4; ++tab) {
        form().tabWidget->setCurrentIndex(tab);
        support::screenshot(*editor, u"editor-advanced-%1"_qs.arg(tab));
    }
}

} // namespace

/*
 * Takes the contact editor through its life inside the workspace: opening, saving, refused saves
 * and deletes, a lost or exchanged phone, and the closing of editor and window. Tests of
 * EditorFlow start with one contact, Ann, on the phone and in the list. Changes are typed into
 * named fields, and the results are read from the list, from the phone's dump or from an exported
 * card. Several tests also check that a step serves no events: they queue a call or start a timer
 * first and look at when it ran.
 */
#include "palisade/frame/mainframe.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/viewfixture.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/screenshot.h"

#include <gmock/gmock.h>

#include "support/process.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kYes = 0x4000;
// The cast is needed because the value has its top bit set and does not fit a signed 32-bit
// number; as one it is negative.
constexpr std::int32_t kMemoryFull = std::int32_t(0x80300001);

// The text that the editor shows for kMemoryFull, both after a plain save and after a save at
// closing.
const QString kMemoryFullText =
    u"Device memory is full. You have to delete some items before you can save this one."_qs;

// The fixture for tests that need a listed contact to edit.
class EditorFlow : public ContactViewTest
{
protected:
    void SetUp() override
    {
        // Ann is stored before the view starts, so that its first read already lists her in row 0.
        CContactItem ann;
        ann.SetFirstName(u"Ann"_qs);
        ann.SetGeneralMobile(u"+1"_qs);
        ASSERT_EQ(ann.Save(phone->serial()), 0u);
        startWithContacts(1);
        ASSERT_TRUE(waitForIdle());
    }

    /// Opens the editor of the first row, as a double click does.
    QDialog* openFirst() const
    {
        const QModelIndex first = list()->model()->index(0, 0);
        EXPECT_TRUE(
            QMetaObject::invokeMethod(view(), "onDoubleClicked", Q_ARG(QModelIndex, first)));
        // The slot opens the editor before it returns, so nothing is awaited here. If no editor
        // opened this is null, which callers check.
        return editor();
    }

    // Returns the first visible editor among the view's dialogs. When several are open it does not
    // tell them apart, so tests that open more either hide one or count them.
    QDialog* editor() const
    {
        for (QDialog* dialog : view()->findChildren<QDialog*>())
            if (dialog->inherits("CContactEditor") && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    bool modelIsUpdating() const
    {
        // The list shows a proxy with the contacts model behind it. The casts are unchecked and
        // rely on exactly that arrangement.
        auto* filter = static_cast<QAbstractProxyModel*>(list()->model());
        return static_cast<CContactsModel*>(filter->sourceModel())->IsUpdating();
    }

    // Finds a field of the dialog by its object name; null if there is none of that name and type.
    template<typename Widget>
    static Widget* in(QDialog* dialog, const QString& name)
    {
        return dialog->findChild<Widget*>(name);
    }

    // The texts of the answered boxes, in the order in which they appeared.
    QStringList boxes;
};

// Encodes a small plain image in memory. PNG is used so that a photo which the editor converted to
// another format would no longer match.
QByteArray pngPicture()
{
    QImage image(24, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The fields of the phone's first contact, each as compact JSON.
QStringList storedFields(const support::VirtualPhone& phone)
{
    QStringList fields;
    const QJsonArray contacts = phone.dump(u"contacts"_qs);
    // JSON objects keep their keys sorted, so equal fields give equal strings.
    for (const QJsonValue field : contacts.first()[u"fields"_qs].toArray())
        fields << QString::fromUtf8(QJsonDocument(field.toObject()).toJson(QJsonDocument::Compact));
    // The order of the fields does not count, so the lists are compared sorted.
    fields.sort();
    return fields;
}

// Uses the base fixture, because EditorFlow's SetUp would put Ann on the phone, while storedFields
// reads the first contact.
TEST_F(ContactViewTest, ChangingTheMobileOnTheSimplePageLeavesEveryOtherStoredFieldAsItWas)
{
    // Only a home mobile, a number of a kind that the editor has no field for, and a PNG photo.
    phone->importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                 "TEL;CELL;HOME:+15550100\r\n"
                                 "X-KAVREL-FIELD;X-CATEGORY=2;X-SUBTYPE=77:car 777\r\n"
                                 "PHOTO;ENCODING=BASE64;TYPE=PNG:"
                                     + pngPicture().toBase64() + "\r\nEND:VCARD\r\n");
    const QStringList before = storedFields(*phone);
    // One number, one unusual number and the photo. A field lost in the import itself would
    // otherwise go unnoticed in the comparison at the end.
    ASSERT_EQ(before.size(), 3) << before.join(u'\n').toStdString();
    startWithContacts(1);
    ASSERT_TRUE(waitForIdle());

    const QModelIndex first = list()->model()->index(0, 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onDoubleClicked", Q_ARG(QModelIndex, first)));
    QPointer<QDialog> editor;
    for (QDialog* dialog : view()->findChildren<QDialog*>())
        if (dialog->inherits("CContactEditor") && dialog->isVisible())
            editor = dialog;
    ASSERT_TRUE(editor);
    auto* mobile = editor->findChild<QLineEdit*>(u"mobileEdit"_qs);
    ASSERT_EQ(mobile->text(), u"+15550100"_qs);
    // The key goes in at the cursor behind the text, so +15550100 becomes +155501009.
    QTest::keyClicks(mobile, u"9"_qs);
    editor->findChild<QPushButton*>(u"saveButton"_qs)->click();
    ASSERT_TRUE(support::waitUntil([&] { return !editor || !editor->isVisible(); }));

    // Has to match the compact JSON of the dump character for character, including the order of
    // its keys.
    const QString homeMobile = u"{\"category\":2,\"subType\":65,\"value\":\"%1\"}"_qs;
    QStringList expected = before;
    // The one entry that may differ; the other two are expected exactly as they were read before
    // the edit.
    expected.replace(expected.indexOf(homeMobile.arg(u"+15550100"_qs)),
                     homeMobile.arg(u"+155501009"_qs));
    // The changed number may sort differently, and storedFields returns a sorted list.
    expected.sort();
    EXPECT_EQ(storedFields(*phone), expected);
}

TEST_F(EditorFlow, ARefusedDeleteLeavesTheContactListed)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    // Makes the phone refuse the delete with an error code. It is set before the click, which
    // asks, deletes and reports before it returns.
    phone->failItem(std::int32_t(0x80100025));
    answerBox(&boxes, kYes);
    answerBox(&boxes);
    in<QPushButton>(dialog, u"deleteButton"_qs)->click();
    EXPECT_THAT(boxes, ElementsAre(u"Are you sure you want to delete the contact?"_qs,
                                   u"Failed to delete contact."_qs));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowCount(), 1);
    // A model left updating after the refusal would still count as busy.
    EXPECT_FALSE(modelIsUpdating());
}

TEST_F(EditorFlow, AnUnpluggedPhoneLeavesNoContactBehindTheEditorsWarning)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    // The unsaved change is what makes the editor warn when the phone goes away.
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    const QWidget* pane = workspace.window()->findChild<QWidget*>(u"ContactsSubnavigation"_qs);
    ASSERT_TRUE(pane);

    // Stays -1 until the box has been seen, so that 0 rows can be told from no box at all.
    int rowsBehindTheBox = -1;
    QStringList paneBehindTheBox;
    // The list and the pane are read while the warning is up: the contacts have to be gone before
    // it, not after it has been answered.
    support::whenModal<QDialog>([&](QDialog& box) {
        rowsBehindTheBox = rowCount();
        for (const QLabel* label : pane->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                paneBehindTheBox << label->text();
        for (const QLabel* label : box.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                boxes << label->text();
        box.done(0x400);
    });
    phone->unplug();

    EXPECT_TRUE(support::waitUntil([&] { return rowsBehindTheBox >= 0; }));
    EXPECT_THAT(boxes, ElementsAre(u"Connect a device to save changes to this contact"_qs));
    EXPECT_EQ(rowsBehindTheBox, 0);
    EXPECT_THAT(paneBehindTheBox, Contains(u"0 contacts"_qs));
    EXPECT_TRUE(dialog->isWindowModified());
    // The change is kept but cannot be saved while there is no phone to save it to.
    EXPECT_FALSE(in<QPushButton>(dialog, u"saveButton"_qs)->isEnabled());
}

TEST_F(EditorFlow, AnotherPhoneSelectedInsteadLeavesTheEditorUnableToSaveUntilItsOwnIsBack)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    QPushButton* save = in<QPushButton>(dialog, u"saveButton"_qs);
    ASSERT_TRUE(save->isEnabled());

    // This one is unplugged and the workspace goes straight over to another phone. The warning
    // comes once the change of phone has returned: one shown within it would be answered first.
    support::VirtualPhone other;
    phone->unplug();
    answerBox(&boxes);
    // The slot takes the new phone's serial first and then the old one's. The workspace would call
    // it at a change of phone; here the test does so directly.
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onPhoneSelected", Q_ARG(QString, other.serial()),
                                          Q_ARG(QString, phone->serial()), Q_ARG(qint32, 0)));
    // Answers are already arranged, so a box shown inside the call would have left its text here.
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"Connect a device to save changes to this contact"_qs));
    EXPECT_TRUE(dialog->isWindowModified());

    phone->plug();
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onPhoneSelected",
                                          Q_ARG(QString, phone->serial()),
                                          Q_ARG(QString, other.serial()), Q_ARG(qint32, 0)));
    // Enabled as soon as the call has returned, since the editor's own phone is the selected one
    // again.
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(EditorFlow, AFullPhoneKeepsTheEditorOpenAndModifiedAlsoAfterYesAtClosing)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    // Set before the click, so that it is this save which the phone refuses.
    phone->failItem(kMemoryFull);
    answerBox(&boxes);
    in<QPushButton>(dialog, u"saveButton"_qs)->click();
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(kMemoryFullText));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindowModified());
    EXPECT_FALSE(modelIsUpdating());

    // The same at the editor's close, and at the window's, which the editor keeps open.
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "editor");
        boxes.clear();
        phone->failItem(kMemoryFull);
        answerBox(&boxes, kYes);
        // The first box is the question, answered with Yes; this second answer is for the report
        // that the phone is full.
        answerBox(&boxes);
        // Closing is refused at once and the save goes on afterwards, which is why the second box
        // is awaited.
        EXPECT_FALSE(window ? workspace.close() : dialog->close());
        ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 2; }));
        EXPECT_THAT(boxes, ElementsAre(u"Do you want to save the changes?"_qs, kMemoryFullText));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isWindowModified());
        // Gives a close that was merely put off the chance to happen before the window is looked
        // at.
        support::processPendingEvents();
        EXPECT_TRUE(workspace.window());
    }

    // After three refused saves the model still has to be able to read the phone and come to rest.
    invoke("onRefresh");
    EXPECT_TRUE(waitForIdle());
}

TEST_F(EditorFlow, ASavedChangeReachesThePhoneAndTheList)
{
    // Guarded, because the editor may be deleted once it has saved and closed.
    const QPointer<QDialog> dialog = openFirst();
    ASSERT_TRUE(dialog);
    support::screenshot(*dialog, u"editor-from-view"_qs);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    in<QPushButton>(dialog, u"saveButton"_qs)->click();
    EXPECT_TRUE(support::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    EXPECT_TRUE(support::waitUntil([&] {
        const QList<CContactItem*> contacts = listedContacts();
        // The list is polled until it shows the change; each poll owns the contacts it was given
        // and deletes them.
        const bool saved = contacts.size() == 1 && contacts.first()->GetCompany() == u"Acme"_qs;
        qDeleteAll(contacts);
        return saved;
    }));
}

TEST_F(EditorFlow, TheNameButtonShowsEveryPartOfTheName)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    QString first;
    // The name dialog is modal, so what to do in it is arranged before the button is clicked.
    support::whenModal<QDialog>([&](QDialog& names) {
        support::screenshot(names, u"editor-full-name"_qs);
        first = names.findChild<QLineEdit*>(u"fNameEdit"_qs)->text();
        names.findChild<QLineEdit*>(u"titleEdit"_qs)->setText(u"Dr"_qs);
        // setText clears the modified flag, which typing would have set, so it is set by hand to
        // make this count as the user's edit.
        names.findChild<QLineEdit*>(u"titleEdit"_qs)->setModified(true);
        names.accept();
    });
    in<QPushButton>(dialog, u"nameButton"_qs)->click();
    EXPECT_EQ(first, u"Ann"_qs);
    // The title follows the name parts as soon as the dialog is accepted, before the contact is
    // saved.
    EXPECT_TRUE(dialog->windowTitle().startsWith(u"Dr Ann"_qs))
        << dialog->windowTitle().toStdString();
    EXPECT_TRUE(dialog->isWindowModified());
}

TEST_F(EditorFlow, OpensOneEditorForEachContact)
{
    QDialog* first = openFirst();
    ASSERT_TRUE(first);
    openFirst();
    int editors = 0;
    // Hidden editors are counted too, so a second one that was created but not shown would also
    // fail the test.
    for (QDialog* dialog : view()->findChildren<QDialog*>())
        editors += dialog->inherits("CContactEditor") ? 1 : 0;
    EXPECT_EQ(editors, 1);

    // A contact open in an editor is not deleted from the list.
    selectRows({0});
    // Three boxes are due: the question, the notice that the contact is open, and the failure.
    answerBox(&boxes, kYes);
    answerBox(&boxes);
    answerBox(&boxes);
    invoke("onButtonDelete");
    ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 3; }));
    EXPECT_EQ(boxes.at(1), u"Contact is open in Tollard. Close it to enable deleting."_qs);
    EXPECT_EQ(boxes.at(2), u"Failed to delete contact."_qs);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(EditorFlow, AnEditorThatIsNotLetGoKeepsTheWorkspaceOpen)
{
    QDialog* dialog = openFirst();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    answerBox(&boxes, 0x400000); // Cancel
    // Cancel at the editor's question also stops the closing of the window.
    EXPECT_FALSE(workspace.close());
    EXPECT_THAT(boxes, ElementsAre(u"Do you want to save the changes?"_qs));
    EXPECT_TRUE(dialog->isVisible());
}

// Saving the changes on the way out goes on from the event loop; the window closes once the save
// has reached the phone.
TEST_F(EditorFlow, YesAtTheWindowsCloseSavesTheChangeAndThenClosesTheWindow)
{
    const QPointer<QDialog> dialog = openFirst();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(in<QLineEdit>(dialog, u"companyEdit"_qs), u"Acme"_qs);
    answerBox(&boxes, kYes);
    const QPointer<CMainFrame> frame = workspace.frame();
    // False although the answer was Yes: this attempt is refused, and the window closes by itself
    // when the save is done.
    EXPECT_FALSE(workspace.close());
    EXPECT_THAT(boxes, ElementsAre(u"Do you want to save the changes?"_qs));
    // The guarded pointer turns null when the frame is destroyed, which is how the test sees the
    // window go.
    EXPECT_TRUE(support::waitUntil([&] { return !frame; }));
    EXPECT_FALSE(dialog);
    // Read from the phone, as the list has gone with the window.
    EXPECT_TRUE(QJsonDocument(phone->dump(u"contacts"_qs)).toJson().contains("Acme"));
}

// Closing the workspace closes the editors and serves no other events on the way: what was
// waiting to be delivered comes once the window has closed.
TEST_F(EditorFlow, ClosingTheWorkspaceClosesItsEditorsWithoutServingEventsOnTheWay)
{
    const QPointer<QDialog> dialog = openFirst();
    ASSERT_TRUE(dialog);
    std::optional<viewapi::RunState> stateWhenServed;
    // Queued before the close, so it would run at the first event loop turn on the way and record
    // the state of that moment.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            const CMainFrame* frame = workspace.frame();
            // The frame may already be gone when this runs, so null has a state of its own.
            stateWhenServed = frame ? frame->runState() : viewapi::NoMainWindow;
        },
        Qt::QueuedConnection);

    ASSERT_TRUE(workspace.close());
    // Looked at with no further wait: the call was served during close(), after the window had
    // closed but before the frame was gone.
    EXPECT_EQ(stateWhenServed, viewapi::MainWindowClosed);
    EXPECT_FALSE(dialog);
}

// The view's shut-down serves no events either: a timer that it starts on the way runs once the
// window has gone.
TEST_F(EditorFlow, TheViewsShutDownServesNoEventsOnTheWay)
{
    QTimer probe;
    probe.setSingleShot(true);
    probe.setInterval(0);
    std::optional<bool> windowThereWhenServed;
    // Records whether the frame still exists, as a bool; the optional stays empty until the timer
    // has run.
    QObject::connect(&probe, &QTimer::timeout, [&] { windowThereWhenServed = workspace.frame(); });
    // The view says that its services close as it shuts down.
    ASSERT_TRUE(QObject::connect(view(), SIGNAL(serviceClosing(qint32)), &probe, SLOT(start())));

    ASSERT_TRUE(workspace.close());
    // The timer may not have run when close() returns, so it is given the chance here.
    ASSERT_TRUE(support::waitUntil([&] { return windowThereWhenServed.has_value(); }));
    EXPECT_FALSE(*windowThereWhenServed);
}

// Opening an editor and losing the phone serve no events on the way.
TEST_F(EditorFlow, OpeningAnEditorAndLosingThePhoneServeNoEvents)
{
    // The steps run in this order on one view: the phone is lost while the new contact's editor is
    // open.
    const QList<std::pair<const char*, std::function<void()>>> steps{
        {"new contact", [&] { invoke("onButtonNew"); }},
        {"phone lost",
         [&] {
             ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onPhoneDisconnected",
                                                   Q_ARG(QString, phone->serial())));
         }},
    };
    for (const auto& [name, step] : steps) {
        bool served = false;
        QMetaObject::invokeMethod(
            view(), [&] { served = true; }, Qt::QueuedConnection);
        step();
        EXPECT_FALSE(served) << name;
        // Serves the queued call before the round ends, since it refers to this round's `served`.
        // It also proves that the call was really waiting while the step ran.
        support::processPendingEvents();
        EXPECT_TRUE(served) << name;
    }
    // The editor opened by the first step is still there after the phone was lost.
    EXPECT_TRUE(editor());
}

TEST_F(EditorFlow, TheSaveServicesOpenEditorsForANumberAndForCards)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onExecuteService", Q_ARG(qint32, 1201),
                                          Q_ARG(QStringList, QStringList{u"+4912345"_qs})));
    QDialog* number = editor();
    ASSERT_TRUE(number);
    EXPECT_EQ(in<QLineEdit>(number, u"mobileEdit"_qs)->text(), u"+4912345"_qs);
    // Hidden, so that the count below finds the editors of the card files alone.
    number->hide();

    QTemporaryDir folder;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nEND:VCARD\r\n";
    QStringList paths;
    // The three files hold the same card, so the difference can only come from their names: two of
    // the three open an editor.
    for (const QString& name : {u"A.VCF"_qs, u"card"_qs, u"card.txt"_qs}) {
        // Closed at the end of each round, so the card is on disk before the service reads it.
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(card);
        paths << file.fileName();
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onExecuteService", Q_ARG(qint32, 1202),
                                          Q_ARG(QStringList, paths)));
    int cards = 0;
    for (QDialog* dialog : view()->findChildren<QDialog*>()) {
        if (dialog->inherits("CContactEditor") && dialog->isVisible()) {
            ++cards;
            // A card that comes from a file can be saved without any change to it.
            EXPECT_TRUE(in<QPushButton>(dialog, u"saveButton"_qs)->isEnabled());
        }
    }
    EXPECT_EQ(cards, 2);
}

TEST_F(EditorFlow, ANewContactWithEveryKindOfFieldReachesThePhoneAndItsCard)
{
    invoke("onButtonNew");
    const QPointer<QDialog> dialog = editor();
    ASSERT_TRUE(dialog);
    // Works on any widget that takes keys, so the line edits and the notes field are filled the
    // same way. The assertion leaves the lambda, not the test.
    const auto type = [&](const char* name, const QString& text) {
        auto* edit = in<QWidget>(dialog, QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        QTest::keyClicks(edit, text);
    };
    type("fnameEdit", u"Ruth"_qs);
    type("lnameEdit", u"Øster"_qs);
    type("companyEdit", u"Tide & Co"_qs);
    type("generalMobileEdit", u"+4712345678"_qs);
    type("homePhoneEdit", u"+4722334455"_qs);
    type("businessEmailEdit", u"ruth@tide.example"_qs);
    type("generalCityEdit", u"Oslo"_qs);
    type("homeCityEdit", u"Bergen"_qs);
    type("businessCityEdit", u"Tromsø"_qs);
    type("homeStreetEdit", u"Bryggen 1"_qs);
    type("commonNotesEdit", u"first line"_qs);
    // The Return key puts a line break in the notes, so the card has to carry a value of two
    // lines.
    QTest::keyClick(in<QWidget>(dialog, u"commonNotesEdit"_qs), Qt::Key_Return);
    type("commonNotesEdit", u"second line"_qs);
    in<QCheckBox>(dialog, u"commonBirthdayCheckBox"_qs)->setChecked(true);
    in<QDateEdit>(dialog, u"commonBirthdayEdit"_qs)->setDate(QDate(1975, 3, 9));

    QPixmap picture(60, 60);
    picture.fill(Qt::darkRed);
    QMimeData data;
    // The picture comes as image data and not as a file's address, which is the other way to drop
    // one.
    data.setImageData(picture.toImage());
    QWidget* pictureButton = in<QWidget>(dialog, u"commonThumbnailButton"_qs);
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pictureButton, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pictureButton, &drop);

    in<QPushButton>(dialog, u"saveButton"_qs)->click();
    ASSERT_TRUE(support::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    // Ann and the new contact. The list may follow later than the editor's closing, so it is
    // awaited separately.
    ASSERT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));

    std::unique_ptr<CContactItem> saved;
    // The returned contacts belong to the caller: Ruth's is kept in `saved`, the others are
    // deleted here.
    for (CContactItem* contact : listedContacts()) {
        if (contact->GetFirstName() == u"Ruth"_qs)
            saved.reset(contact);
        else
            delete contact;
    }
    ASSERT_TRUE(saved);
    QByteArray card;
    ASSERT_TRUE(saved->ToVersit(card));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ruth.vcf"_qs);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(card);
    file.close();
    // Each print gives one line, in the order checked below. Numbers and cities are sorted, as
    // their order in the card is not fixed, and repr keeps the two-line note on one line.
    const auto read =
        support::runPython(u"import sys, vobject\n"
                           "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                           "print(card.n.value.given, card.n.value.family, card.org.value[0])\n"
                           "print(sorted(t.value for t in card.tel_list))\n"
                           "print(card.email.value)\n"
                           "print(sorted(a.value.city for a in card.adr_list))\n"
                           "print(card.bday.value)\n"
                           "print(repr(card.note.value))\n"
                           "print('photo' in card.contents)\n"_qs,
                           {path});
    const QStringList lines = QString::fromUtf8(read.output).split(u'\n');
    // Guards the indexes up to 6 and shows the parser's errors with the card if reading failed.
    ASSERT_GE(lines.size(), 7) << read.errors.constData() << card.constData();
    EXPECT_EQ(lines[0], u"Ruth Øster Tide & Co"_qs);
    EXPECT_EQ(lines[1], u"['+4712345678', '+4722334455']"_qs);
    EXPECT_EQ(lines[2], u"ruth@tide.example"_qs);
    EXPECT_EQ(lines[3], u"['Bergen', 'Oslo', 'Tromsø']"_qs);
    EXPECT_TRUE(lines[4].startsWith(u"1975"_qs)) << lines[4].toStdString();
    // Both lines of the note are looked for separately, so the test does not fix how the break
    // between them is written.
    EXPECT_TRUE(lines[5].contains(u"first line"_qs) && lines[5].contains(u"second line"_qs));
    EXPECT_EQ(lines[6], u"True"_qs);
    EXPECT_FALSE(saved->GetThumbnail().isNull());
    // The card lines above cover the cities; the street is checked on the contact as it was read
    // back.
    EXPECT_EQ(saved->GetHomeAddress().street(), u"Bryggen 1"_qs);
}

} // namespace

/*
 * Drives the editor in multimedia mode: media dropped, converted and moved between slides, the
 * limits on text and size, business cards, the preview and the layout of the slides. Input comes
 * as button clicks, sent events or calls of the view's actions. Results are read from the model
 * behind the editor, from the boxes shown and, for a saved message, from the octets on the virtual
 * phone. Dialogs are modal, so convertWhenAsked, whenModal and answerBox queue what is to happen
 * in them before the step that opens them, in the order in which they come. Conversions go on
 * after a drop has returned, so the tests wait for their end.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "editorfixture.h"
#include "styleapi/corvix.h"
#include "support/files.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "tessaly/conversion/conversiondialog.h"
#include "tessaly/conversion/conversionprogressdialog.h"
#include "tessaly/editor/content/contentviewmms.h"
#include "tessaly/editor/content/contentviewsms.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/popups/slideduration.h"
#include "tessaly/editor/popups/slidelayout.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/editor/slides/slidesarea.h"
#include "tessaly/editor/slides/slidespanel.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/plugin/messagestextedit.h"

#include "tessaly/slides/draggableslideitem.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slidetextitem.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using editortest::answerBox;
using editortest::card;

namespace {

constexpr int kDrafts = 5;
// 300 × 1024 octets, the limit that the editor's box calls 300 kB. It is compared with the size of
// the whole message, so names, headers and slide markup count as well as the media.
constexpr qint64 kLimit = 307200;

/// Takes the conversion that the option dialog proposes.
void convertWhenAsked()
{
    // One call serves one dialog, so a test that drops two files calls this twice. A dialog
    // without the button is rejected, since one left open would hold the test in its modal loop.
    support::whenModal<AMEE_ConversionDialog>([](AMEE_ConversionDialog& dialog) {
        if (auto* convert = dialog.findChild<QPushButton*>("mp_buttonConvert")) {
            convert->click();
            return;
        }
        ADD_FAILURE() << "the conversion dialog has no Convert button";
        dialog.reject();
    });
}

/// What tshark makes of an encoded message, posted as a WAP request.
QString dissect(const QByteArray& message)
{
    // tshark picks its MMS dissector by the content type of an HTTP request, so the bare message
    // is wrapped in one. Content-Length counts the message alone, without the headers.
    const QByteArray request =
        "POST / HTTP/1.1\r\nContent-Type: application/vnd.wap.mms-message\r\nContent-Length: "
        + QByteArray::number(message.size()) + "\r\n\r\n" + message;
    // text2pcap reads an offset followed by octets in hex. A single line that starts at offset 0
    // makes the whole request one packet.
    const QString dump = support::writeFile("message.hex", "000000 " + request.toHex(' ') + '\n');
    // Puts a TCP header with source port 40000 and destination port 80 before the data. Port 80 is
    // what has tshark read it as HTTP.
    EXPECT_EQ(support::run("text2pcap", {"-T", "40000,80", dump, dump + ".pcap"}).exitCode, 0);
    return support::run("tshark", {"-V", "-O", "mmse,wsp", "-r", dump + ".pcap"}).output;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    // A move has no button of its own, so it carries NoButton and just the buttons held. The last
    // argument is the state after the event, which is why a release passes NoButton there. The
    // pointer on the screen stays where it is.
    QMouseEvent event(type, position, widget->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class MultimediaEditor : public editortest::EditorFixture
{
protected:
    /// Wider than the editor opens, so that a slide can be taller than the slides area.
    MultimediaEditor()
        : EditorFixture({}, QSize(760, 560))
    {}

    // Null while the editor is in text mode, as is message() below. Both look the object up on
    // each call, because a change of mode replaces view and message alike.
    CMEE_ContentViewMMS* view() const
    {
        return qobject_cast<CMEE_ContentViewMMS*>(editor->GetContentView());
    }
    CMessageMMS* message() const { return qobject_cast<CMessageMMS*>(editor->GetMessage()); }
};

TEST_F(MultimediaEditor, DroppedMediaMakeAMultimediaMessageThatIsSavedAndReadBackUnchanged)
{
    open(CMessageUtils::CreateNewSMS(&phone.manager));
    QTest::keyClicks(form().mp_texteditTo, "0401234567");
    auto* sms = qobject_cast<CMEE_ContentViewSMS*>(editor->GetContentView());
    sms->GetTextEdit()->setPlainText("Keeps its text");

    // Both files need converting: a PNG far wider than the 640 pixels checked at the end, and a
    // WAV file that has to become AMR.
    const QString picture = support::makeMedia(
        "large.png", {"-f", "lavfi", "-i", "testsrc=size=1600x1200", "-frames:v", "1"});
    const QString sound = support::makeTone("tone.wav", 3);
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(sound)});

    // One for the picture and one for the sound.
    convertWhenAsked();
    convertWhenAsked();
    QStringList notes;
    answerBox(CCommonMessageBox::Ok, &notes);
    // Drop takes no data of its own and works on what DragEnter has accepted, so the two calls
    // belong together in this order.
    ASSERT_TRUE(sms->DragEnter(&dropped));
    ASSERT_TRUE(sms->Drop());
    // The drop returns before the media are converted, and encoding takes a while, hence the long
    // wait. The note that a text message cannot contain attachments marks the end.
    ASSERT_TRUE(support::waitUntil([&] { return notes.size() == 1; }, std::chrono::minutes(2)));
    EXPECT_TRUE(notes.first().contains("cannot contain attachments"));

    ASSERT_EQ(editor->GetMode(), EMEEModeMMS);
    ASSERT_TRUE(message());
    ASSERT_EQ(message()->GetSlideCount(), 1);
    // The pointer is kept to recognise this slide after the drag, when its position has changed.
    CMessageSlide* first = message()->GetSlide(0);
    EXPECT_EQ(first->GetText(), "Keeps its text");
    EXPECT_TRUE(first->HasImage());
    EXPECT_TRUE(first->HasMusic());
    support::screenshot(*editor, "messageeditor-mms-dropped");

    // Two more slides, the first dragged behind them.
    form().mp_buttonAddSlide->click();
    form().mp_buttonAddSlide->click();
    ASSERT_EQ(message()->GetSlideCount(), 3);
    CMEE_SlidesPanel* panel = view()->GetSlidesPanel();
    const QList<CMEE_Slide*> slides = panel->GetSlides();
    const QPoint from = slides.at(0)->geometry().center();
    const QPoint to = slides.at(2)->geometry().center();
    // One move starts the drag and one lands it: the target is where the pointer is.
    sendMouse(panel, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Qt counts a press as a drag once the pointer has gone startDragDistance() pixels; one more
    // is past the threshold on any setting.
    const QPoint started = from + QPoint(QApplication::startDragDistance() + 1, 0);
    sendMouse(panel, QEvent::MouseMove, started, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Model and panel keep the slides in lists of their own, so the new order is checked in both.
    ASSERT_EQ(message()->GetSlide(2), first);
    EXPECT_EQ(panel->GetSlides().at(2)->GetSlide(), first);

    // The popups work on the current slide, so the dragged one is selected at its new place, index
    // 2.
    panel->SelectSlide(2, false);
    // The popup counts in seconds and the slide in milliseconds, so 5 becomes 5000. done(1) ends
    // the dialog with the value of QDialog::Accepted.
    support::whenModal<CMEE_Popup_SlideDuration>([](CMEE_Popup_SlideDuration& popup) {
        popup.findChild<QSpinBox*>("mp_spinDuration")->setValue(5);
        support::screenshot(popup, "messageeditor-duration-popup");
        popup.done(1);
    });
    form().mp_buttonChangeDuration->click();
    EXPECT_EQ(first->GetDuration(), 5000);
    support::whenModal<CMEE_Popup_SlideLayout>([](CMEE_Popup_SlideLayout& popup) {
        popup.findChild<QRadioButton*>("mp_buttonLayout3")->click();
        support::screenshot(popup, "messageeditor-layout-popup");
        popup.done(1);
    });
    form().mp_buttonChangeLayout->click();
    // The layout is a property of the whole message, unlike the duration, which belongs to one
    // slide.
    EXPECT_EQ(message()->GetLayout(), 3);
    support::screenshot(*editor, "messageeditor-mms-slides");

    qWarning() << "DEBUG encode" << message()->PrepareForSaving() << message()->Encode().size()
               << message()->GetSmilData();
    for (AAttachmentFile* f : message()->GetAllAttachments())
        qWarning() << "DEBUG file" << f->GetFilePath() << f->GetMimeType() << f->GetDataSize()
                   << f->GetKind();
    form().mp_buttonSave->click();
    ASSERT_TRUE(support::waitUntil([&] { return !editor->isVisible(); }));
    // The editor closes and the draft turns up in two separate events, so each has its own wait.
    ASSERT_TRUE(support::waitUntil([&] { return phone.messagesIn(kDrafts).size() == 1; }));
    const QByteArray stored = QByteArray::fromBase64(
        phone.messagesIn(kDrafts).first().toObject().value("data").toString().toLatin1());

    // An outside dissector judges the message first, since the program's own decoder could share a
    // mistake with its encoder. The JPEG and AMR types also prove that PNG and WAV were converted.
    const QString dissected = dissect(stored);
    EXPECT_TRUE(dissected.contains("application/smil")) << dissected.toStdString();
    EXPECT_TRUE(dissected.contains("image/jpeg"));
    EXPECT_TRUE(dissected.contains("audio/amr"));

    // Decode unpacks the message and ParseSmil then makes the slides from its markup, so the
    // slides can be counted after both and in this order.
    CMessageMMS readBack;
    ASSERT_TRUE(readBack.Decode(stored));
    ASSERT_TRUE(readBack.ParseSmil());
    ASSERT_EQ(readBack.GetSlideCount(), 3);
    EXPECT_EQ(readBack.GetLayout(), 3);
    const CMessageSlide* last = readBack.GetSlide(2);
    EXPECT_EQ(last->GetText(), "Keeps its text");
    EXPECT_EQ(last->GetDuration(), 5000);
    ASSERT_TRUE(last->HasImage() && last->HasMusic());

    // Probes the attached data itself, as a declared type alone would not prove a conversion. The
    // source was 1600 pixels wide, so 640 at most means that it was scaled down.
    const support::Probe image = support::probe(
        support::writeFile("attached.jpg", last->GetFile(CMessageSlide::SlotImage)->GetData()));
    EXPECT_LE(image.video.value("width").toInt(), 640);
    EXPECT_GT(image.video.value("width").toInt(), 0);
    const support::Probe music = support::probe(
        support::writeFile("attached.amr", last->GetFile(CMessageSlide::SlotMusic)->GetData()));
    EXPECT_EQ(music.audio.value("codec_name").toString(), "amr_nb");
}

TEST_F(MultimediaEditor, TakesAnItemUpToTheSizeLimitAsTheMessageIsSentAndAsksForOneByteMore)
{
    // Four rounds: both creation modes, each with the item on the current slide and on a new one.
    // SCOPED_TRACE names the round in a failure.
    for (const int mode : {EMMSCreationModeGuided, EMMSCreationModeRestricted}) {
        for (const bool onNewSlide : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", new slide " << onNewSlide);
            open(CMessageUtils::CreateNewMMS(&phone.manager), mode);
            // A new message may open without a slide, and an item for the current slide needs one.
            // Other tests here start with the same step.
            if (message()->GetSlideCount() == 0)
                form().mp_buttonAddSlide->click();
            ASSERT_TRUE(view()->GetCurrentSlide());

            // Adds an item of the given size directly, without a conversion, and so calls
            // ConversionsFinished itself, as the end of a run would. PlaceDropped gives the item a
            // slide of its own.
            const auto place = [&](qint64 octets) {
                view()->GetConversionQueue()->placementMode =
                    onNewSlide ? CMEE_ConversionQueue::PlaceDropped
                               : CMEE_ConversionQueue::PlaceOnCurrentSlide;
                QByteArray bytes(octets, 'x');
                QBuffer data(&bytes);
                const int result = view()->AddContentItem(&data, "a.png", "image/png", 0);
                view()->ConversionsFinished();
                return result;
            };
            // What the message grows by beyond the item's octets, as it is sent.
            const qint64 before = message()->GetSize();
            // An item of one octet shows what comes with it. If the message grows from 500 to 700,
            // the overhead is 199 and the room is 307200 - 500 - 199 = 306501, which fills the
            // message exactly to the limit.
            ASSERT_EQ(place(1), AMEE_ContentView::Added);
            const qint64 overhead = message()->GetSize() - before - 1;
            // Takes the trial item away again, together with the slide made for it. The check
            // after it makes sure that nothing stays behind, or the computed room would be wrong.
            if (onNewSlide)
                view()->GetSlidesPanel()->RemoveSlide(view()->GetSlidesPanel()->GetSlides().last(),
                                                      false);
            else
                view()->ActivateAction_RemoveImageOrVideo();
            ASSERT_EQ(message()->GetSize(), before);
            const qint64 room = kLimit - before - overhead;

            QStringList asked;
            answerBox(CCommonMessageBox::Cancel, &asked);
            // One octet too many brings the question, and Cancel has to leave the message at its
            // old size.
            EXPECT_EQ(place(room + 1), AMEE_ContentView::NotAdded);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.first().contains("The maximum size (300 kB)"));
            EXPECT_EQ(message()->GetSize(), before);

            // The limit itself is still allowed: the item goes in, and the count of questions
            // stays at one.
            EXPECT_EQ(place(room), AMEE_ContentView::Added);
            EXPECT_EQ(asked.size(), 1);
            EXPECT_EQ(message()->GetSize(), kLimit);

            // The list that the queued answers write to ends with this round, so none may stay in
            // the queue. The No that follows is for the question on closing.
            support::dropWaitingAnswers();
            answerBox(CCommonMessageBox::No);
            editor->close();
            editor.reset();
        }
    }
}

TEST_F(MultimediaEditor, CutsTypedTextToWhatTheRestrictedMessageCanSend)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager), EMMSCreationModeRestricted);
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    CMEE_Slide* slide = view()->GetCurrentSlide();
    ASSERT_TRUE(slide);
    // Leaves somewhat less than 1000 octets, since the filler brings its own overhead. The 1000
    // letters below need 2000, so they cannot fit.
    QByteArray filler(kLimit - message()->GetSize() - 1000, 'x');
    QBuffer data(&filler);
    // The last argument gives the kind of item: in these tests 0 goes with a picture, 1 with
    // music, 2 with video and 4 with a vCard.
    ASSERT_EQ(view()->AddContentItem(&data, "filler.vcf", "text/x-vcard", 4),
              AMEE_ContentView::Added);
    slide->GetTextItem()->setFocus();
    support::processPendingEvents();

    // Greek letters take two octets each, and the slide's first text adds a file.
    QStringList told;
    answerBox(CCommonMessageBox::Ok, &told);
    slide->GetTextItem()->setPlainText(QString(1000, QChar(0x03BB)));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains("No more text can be typed."));
    EXPECT_LE(message()->GetSize(), kLimit);
    // One more letter would take two octets, so the size has to end at 307199 or 307200. A smaller
    // one would mean that more was cut than necessary.
    EXPECT_GT(message()->GetSize(), kLimit - 2);
    // The cut has to reach both the field and the model, or the message sent would differ from the
    // one seen.
    EXPECT_EQ(slide->GetTextItem()->toPlainText(), slide->GetSlide()->GetText());
}

TEST_F(MultimediaEditor, RefusesBadInputWithoutRenderingIt)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    // Taken before the bad files, so that equal sizes afterwards show that no part of them was
    // left in the message.
    const int size = message()->GetSize();

    QMimeData document;
    document.setUrls({QUrl::fromLocalFile(support::writeFile("letter.doc", "not for a phone"))});
    // A document type that the editor cannot use is turned down while it is still being dragged,
    // so no drop follows.
    EXPECT_FALSE(view()->DragEnter(&document));

    QMimeData broken;
    // The name and the first two octets are those of a JPEG, so the drag is accepted and the file
    // is refused only after the drop.
    broken.setUrls(
        {QUrl::fromLocalFile(support::writeFile("broken.jpg", "\xFF\xD8 not a picture"))});
    QStringList refused;
    convertWhenAsked();
    answerBox(CCommonMessageBox::Ok, &refused);
    ASSERT_TRUE(view()->DragEnter(&broken));
    ASSERT_TRUE(view()->Drop());
    ASSERT_TRUE(support::waitUntil([&] { return refused.size() == 1; }));
    EXPECT_FALSE(message()->GetSlide(0)->HasImage());
    EXPECT_EQ(message()->GetSize(), size);

    // Tags and entities in the subject are plain text and have to come back exactly as they were
    // set.
    const QString markup = "<b>Bold</b> &amp; <img src=x>";
    form().mp_texteditSubject->setPlainText(markup);
    EXPECT_EQ(form().mp_texteditSubject->toPlainText(), markup);
    form().mp_texteditSubject->insertPlainText("<i>");
    // toHtml() escapes typed angle brackets, so a real tag or bold style in its result would mean
    // that the field had read the text as markup.
    const QString html = form().mp_texteditSubject->document()->toHtml();
    EXPECT_FALSE(html.contains("font-weight:700") || html.contains("<img") || html.contains("<b>"));

    auto* unreadable = new CMessageMMS;
    // The markup breaks off inside a tag, so it cannot be parsed and SetMessage has to return
    // false.
    unreadable->SetSmilData("<smil><body><par><img src=");
    phone.manager.InsertUnsavedMessage(unreadable);
    // A second editor of its own, so that the refused message does not replace the one that the
    // fixture's editor holds.
    CMEE second(&phone.context, 0, nullptr);
    ASSERT_TRUE(second.SetPhone(&phone.phone));
    EXPECT_FALSE(second.SetMessage(unreadable));
    support::dropWaitingAnswers();
    answerBox(CCommonMessageBox::No);
}

TEST_F(MultimediaEditor, ACancelledConversionAddsNothingAndOutlivesItsDialog)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    const int size = message()->GetSize();
    support::Clip clip;
    // Long enough that the conversion is still running when its progress dialog is rejected.
    clip.seconds = 20;
    clip.size = {640, 480};
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(support::makeClip("long.mp4", clip))});

    bool cancelled = false;
    QStringList boxes;
    convertWhenAsked();
    support::whenModal<CMEE_ConversionProgressDialog>([&](CMEE_ConversionProgressDialog& dialog) {
        cancelled = true;
        dialog.reject();
    });
    answerBox(CCommonMessageBox::Ok, &boxes);
    ASSERT_TRUE(view()->DragEnter(&dropped));
    ASSERT_TRUE(view()->Drop());
    // Rejecting the dialog does not mean that the conversion has ended, so its end is waited for
    // separately. The events run after it let a late result show itself.
    ASSERT_TRUE(support::waitUntil([&] { return cancelled; }));
    ASSERT_TRUE(support::waitUntil([&] { return !view()->IsConverting(); }));
    support::processPendingEvents();

    // Cancelling is the user's own choice and not a failure, so no box may report it.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_FALSE(message()->GetSlide(0)->HasVideo());
    EXPECT_EQ(message()->GetSize(), size);
}

/// Chooses the contact of that name in the recipient dialog by Return; false when it is not listed.
bool chooseContact(QDialog& dialog, const QString& name)
{
    // Looks through all item views of the dialog rather than one by name. Empty models are
    // skipped, as the search needs a first row to start from.
    for (QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* rows = list->model();
        if (!rows || rows->rowCount() == 0)
            continue;
        // Searches child rows too, since contacts may be grouped, and stops at the first text that
        // contains the name.
        const QModelIndexList found = rows->match(rows->index(0, 0), Qt::DisplayRole, name, 1,
                                                  Qt::MatchContains | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        // Replaces the selection with the whole row, so that Return acts on this contact alone.
        // The result true means that the name was listed and the key sent, not that the dialog
        // accepted it.
        list->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_Return);
        return true;
    }
    return false;
}

/// The recipients that the dialog shows as chosen.
QString chosenIn(QDialog& dialog)
{
    QStringList texts;
    for (QTextEdit* field : dialog.findChildren<QTextEdit*>())
        texts << field->toPlainText();
    return texts.join('|');
}

TEST_F(MultimediaEditor, ChoosesBusinessCardsAgainAfterTheContactsWereReadAgain)
{
    phone.device.importData("vcf", card("Alice", "Whitlow", {"TEL;CELL:+358401000001"})
                                       + card("Ben", "Okafor", {"TEL;CELL:+358401000002"}));
    // Reads the imported contacts before the editor opens, so that the first dialog already lists
    // both of them.
    ASSERT_TRUE(phone.contacts.Read(CContactManager::ReadContacts));
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    // The cards are told apart by their file paths, which is enough to see later that one has
    // replaced another.
    const auto cards = [&] {
        QStringList names;
        for (AAttachmentFile* file : message()->GetAttachments(AAttachmentFile::KindBusinessCard))
            names << file->GetFilePath();
        return names;
    };

    // The same contact chosen twice gives one card.
    support::whenModal([&](QDialog& dialog) {
        EXPECT_TRUE(chooseContact(dialog, "Alice"));
        EXPECT_TRUE(chooseContact(dialog, "Alice"));
        dialog.accept();
    });
    view()->AddBusinessCard();
    ASSERT_TRUE(support::waitUntil([&] { return cards().size() == 1; }));
    const QStringList first = cards();

    // Reading the contacts again deletes those chosen before; the next choice starts without them.
    ASSERT_TRUE(phone.contacts.Read(CContactManager::ReadContacts));
    QString preselected;
    support::whenModal([&](QDialog& dialog) {
        preselected = chosenIn(dialog);
        EXPECT_TRUE(chooseContact(dialog, "Ben"));
        dialog.accept();
    });
    view()->AddBusinessCard();
    EXPECT_FALSE(preselected.contains("Alice")) << preselected.toStdString();
    // The count alone would prove nothing, as it is 1 already from the first choice. The changed
    // path shows that Ben's card has taken the place of Alice's.
    ASSERT_TRUE(support::waitUntil([&] { return cards().size() == 1 && cards() != first; }))
        << cards().join('|').toStdString() << " after " << first.join('|').toStdString();
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MultimediaEditor, PreviewsTheMessageInTheViewerAndGoesOnEditing)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    // The text is set in the model and the subject in the form's field, so the preview also shows
    // whether the field's content has reached the message.
    message()->SetSlideText(message()->GetSlide(0), "Seen before sending");
    form().mp_texteditSubject->setPlainText("A preview");
    ASSERT_TRUE(form().mp_buttonPreview->isVisible());

    // If the viewer never opened, its checks would not run and the test would pass unnoticed. The
    // flag rules that out.
    bool previewed = false;
    support::whenModal<AMessageDialog>([&](AMessageDialog& viewer) {
        previewed = true;
        // The viewer shows a copy of the editor's message.
        ASSERT_TRUE(viewer.GetMessage());
        EXPECT_EQ(viewer.GetMessage()->GetSubject(), "A preview");
        support::screenshot(viewer, "messageeditor-preview");
        viewer.reject();
    });
    form().mp_buttonPreview->click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(message()->GetSubject(), "A preview");
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MultimediaEditor, DeletesOnlyTheCardCopiesThatWereWrittenForIt)
{
    // The two cards are handed over alike and differ in where they lie: the copy is in the
    // program's temporary folder, the user's own card is not.
    const QString copy = CUtils::GetTempFolder() + "/Written for the editor.vcf";
    const QString own = support::writeFile("My own card.vcf", card("Ann", "Own", {}));
    ASSERT_FALSE(support::writeFile(copy, card("Ben", "Copy", {})).isEmpty());
    // One list of files for each kind of item, with the vCards at index 4, the number used for
    // them in AddContentItem as well.
    QStringList inserted[5];
    inserted[4] = {copy, own};

    convertWhenAsked();
    convertWhenAsked();
    // Made here and not through open, because the files to insert are an argument of the
    // constructor. The phone is set before the message, as in the test of the unreadable one.
    editor = std::make_unique<CMEE>(&phone.context, 0, inserted);
    ASSERT_TRUE(editor->SetPhone(&phone.phone));
    ASSERT_TRUE(editor->SetMessage(CMessageUtils::CreateNewMMS(&phone.manager)));
    EXPECT_EQ(message()->GetAttachments(AAttachmentFile::KindBusinessCard).size(), 2);

    // Answers that the two cards did not need are still in the queue and must not meet a later
    // dialog.
    support::dropWaitingAnswers();
    // The copy is deleted by the end of the editor, so the files are looked at after that.
    editor.reset();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(own));
}

TEST_F(MultimediaEditor, MovesThroughTheGridOfSlidesByKeys)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    while (message()->GetSlideCount() < 7)
        form().mp_buttonAddSlide->click();
    message()->SetLayout(1);
    CMEE_SlidesPanel* panel = view()->GetSlidesPanel();
    // The expected moves hold for three columns only. Seven slides then stand as 0 to 2, 3 to 5,
    // and 6 alone in the last row.
    ASSERT_EQ(panel->ColumnCount(), 3);

    // Down from 3 reaches 6, straight below. From 4 there is nothing below, so the last slide is
    // taken instead. Up goes from 4 to 1, and a move past the first row or the last slide stays
    // where it is.
    const struct
    {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{3, Qt::Key_Down, 6},  {4, Qt::Key_Down, 6}, {6, Qt::Key_Down, 6},
                 {6, Qt::Key_Right, 6}, {4, Qt::Key_Up, 1},   {1, Qt::Key_Up, 1},
                 {5, Qt::Key_Home, 0},  {0, Qt::Key_End, 6},  {2, Qt::Key_Left, 1}};
    for (const auto& each : cases) {
        panel->SelectSlide(each.from, false);
        QTest::keyClick(panel, each.key);
        EXPECT_EQ(panel->IndexOf(panel->GetCurrentSlide()), each.to)
            << each.from << " " << each.key;
    }
}

TEST_F(MultimediaEditor, StopsASlidesTextAtItsLimit)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    CMEE_Slide* slide = view()->GetCurrentSlide();
    ASSERT_TRUE(slide);
    slide->GetTextItem()->setFocus();
    support::processPendingEvents();

    QStringList told;
    answerBox(CCommonMessageBox::Ok, &told);
    // One character over the limit of 9999. At one octet a letter the message stays far below 300
    // kB, so it is the limit on characters that stops the text and not the one on size.
    slide->GetTextItem()->setPlainText(QString(CMEE_Slide::kMaximumTextLength + 1, u'a'));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains("up to 9999 characters"));
    EXPECT_EQ(slide->GetTextItem()->toPlainText().size(), CMEE_Slide::kMaximumTextLength);
    EXPECT_EQ(slide->GetSlide()->GetText().size(), CMEE_Slide::kMaximumTextLength);
}

TEST_F(MultimediaEditor, AsksOnceWhenTypedTextPassesTheSizeLimit)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    CMEE_Slide* slide = view()->GetCurrentSlide();
    ASSERT_TRUE(slide);
    const QString name = "a.png";
    // Sized so that the picture fits but leaves room for fewer than 300 octets of text. The 300
    // letters below then pass the limit by themselves.
    QByteArray bytes(kLimit - message()->GetSize() - 2 * name.size() - 210, 'x');
    QBuffer data(&bytes);
    ASSERT_EQ(view()->AddContentItem(&data, name, "image/png", 0), AMEE_ContentView::Added);
    slide->GetTextItem()->setFocus();
    support::processPendingEvents();

    // No cuts the text back to what fits.
    QStringList asked;
    answerBox(CCommonMessageBox::No, &asked);
    slide->GetTextItem()->setPlainText(QString(300, u'a'));
    // Here the user has a choice, while the restricted message above is cut with nothing but an
    // Ok.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("Are you sure you want to type more text?"));
    EXPECT_LT(slide->GetSlide()->GetText().size(), 300);
    EXPECT_EQ(slide->GetTextItem()->toPlainText(), slide->GetSlide()->GetText());

    // Yes keeps the text, and typing on is not asked about again.
    answerBox(CCommonMessageBox::Yes, &asked);
    slide->GetTextItem()->setPlainText(QString(400, u'b'));
    ASSERT_EQ(asked.size(), 2);
    // No answer is waiting for this text, and the count has to stay at two. The consent given for
    // 400 letters also covers 500.
    slide->GetTextItem()->setPlainText(QString(500, u'c'));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(slide->GetSlide()->GetText(), QString(500, u'c'));
    // With the user's consent the message may be larger than the limit, so the size is not an
    // invariant in this mode.
    EXPECT_GT(message()->GetSize(), kLimit);
}

TEST_F(MultimediaEditor, AFileTooLargeForTheRoomLeftIsConvertedAgainWithOtherOptions)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    constexpr qint64 kRoomLeft = 40000;
    // The filler's own overhead comes out of the 40000 octets too, so the picture has slightly
    // less than that.
    QByteArray filler(kLimit - message()->GetSize() - kRoomLeft, 'x');
    QBuffer data(&filler);
    ASSERT_EQ(view()->AddContentItem(&data, "filler.vcf", "text/x-vcard", 4),
              AMEE_ContentView::Added);
    // Random noise hardly compresses, so a picture of it stays too large for the small room with
    // the options first proposed.
    const QString noise = support::makeMedia(
        "noise.png", {"-f", "lavfi", "-i",
                      "nullsrc=s=1600x1200,geq=random(1)*255:random(2)*255:128", "-frames:v", "1"});
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(noise)});

    // The proposed options give too large a picture; the second time the smallest are chosen.
    convertWhenAsked();
    QStringList asked;
    answerBox(CCommonMessageBox::Yes, &asked);
    bool askedAgain = false;
    // Handlers are used in the order in which they were queued: convertWhenAsked takes the first
    // conversion dialog and this one the second, after Yes to changing the options.
    support::whenModal<AMEE_ConversionDialog>([&](AMEE_ConversionDialog& dialog) {
        askedAgain = true;
        auto* small = dialog.findChild<QRadioButton*>("mp_radioResolution1");
        auto* quality = dialog.findChild<QSlider*>();
        auto* convert = dialog.findChild<QPushButton*>("mp_buttonConvert");
        if (!small || !quality || !convert) {
            ADD_FAILURE() << "the image dialog lacks its options";
            dialog.reject();
            return;
        }
        small->click();
        quality->setValue(quality->minimum());
        convert->click();
    });
    ASSERT_TRUE(view()->DragEnter(&dropped));
    ASSERT_TRUE(view()->Drop());
    // Between the two rounds no conversion is running either, so IsConverting alone could end the
    // wait too early.
    ASSERT_TRUE(support::waitUntil([&] { return askedAgain && !view()->IsConverting(); },
                                   std::chrono::minutes(1)));
    support::processPendingEvents();

    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("Do you want to change the conversion options"));
    // A drop on no slide in particular places its picture on a new one.
    ASSERT_EQ(message()->GetSlideCount(), 2);
    EXPECT_TRUE(message()->GetSlide(1)->HasImage());
    // The filler is still in the message, so this is the size of both together.
    EXPECT_LE(message()->GetSize(), kLimit);
}

TEST_F(MultimediaEditor, GrowsAsItOpensUntilTheFirstRowOfSlidesIsSeenWhole)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    auto* area = view()->findChild<CMEE_SlidesArea*>();
    ASSERT_TRUE(area);
    CMEE_Slide* first = view()->GetCurrentSlide();
    ASSERT_TRUE(first);
    // The editor grows after it has been shown, so the condition is waited for. It compares the
    // slide's bottom edge, in the viewport's coordinates, with the viewport's height: a slide 400
    // high that starts at 10 ends at 410 and needs at least that much.
    ASSERT_TRUE(support::waitUntil([&] {
        return first->mapTo(area->viewport(), QPoint(0, first->height())).y()
               <= area->viewport()->height();
    })) << "a slide of "
        << first->height() << " in an area of " << area->viewport()->height();
    // The fixture asks for a height of 560, so anything above it proves that the editor grew by
    // itself.
    EXPECT_GT(editor->height(), 560);
    // Centred at the size it grew to, over the screen, since it has no owner.
    const QRect screenArea = editor->screen()->availableGeometry();
    EXPECT_TRUE(screenArea.contains(editor->frameGeometry()));
    EXPECT_EQ(editor->frameGeometry().center(), screenArea.center());
}

TEST_F(MultimediaEditor, KeepsTheTitleOfACurrentSlideTallerThanTheAreaInSight)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    while (message()->GetSlideCount() < 5)
        form().mp_buttonAddSlide->click();
    support::processPendingEvents();
    // The user's own size holds once the editor is open.
    editor->resize(760, 560);
    support::processPendingEvents();
    auto* area = view()->findChild<CMEE_SlidesArea*>();
    ASSERT_TRUE(area);
    support::screenshot(*editor, "messageeditor-mms-tall-slide");

    CMEE_Slide* current = view()->GetCurrentSlide();
    ASSERT_TRUE(current);
    // The test says something only if the slide is too tall to be seen whole, so this condition
    // comes first.
    ASSERT_GT(current->height(), area->viewport()->height())
        << "the slide fits: nothing to show " << editor->height();
    // In the viewport's coordinates a negative value would mean that the title has been scrolled
    // out above. The upper half as a bound also excludes a slide of which little more than the
    // title is in sight.
    const int top = current->mapTo(area->viewport(), QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LT(top, area->viewport()->height() / 2);
}

TEST_F(MultimediaEditor, CopiesAndPastesASlideBehindTheCurrentOne)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();
    message()->SetSlideText(message()->GetSlide(0), "Twice");
    message()->SetSlideDuration(message()->GetSlide(0), 3000);

    // Both actions work on the current slide. Text and duration are set beforehand to show that
    // the copy takes them along.
    view()->ActivateAction_Copy();
    view()->ActivateAction_Paste();
    ASSERT_EQ(message()->GetSlideCount(), 2);
    EXPECT_EQ(message()->GetSlide(1)->GetText(), "Twice");
    EXPECT_EQ(message()->GetSlide(1)->GetDuration(), 3000);
    // The pasted slide needs a widget in the panel as well as its entry in the model.
    EXPECT_EQ(view()->GetSlidesPanel()->GetSlides().size(), 2);
}

TEST_F(MultimediaEditor, MovesMusicOnlyToASlideThatCanTakeIt)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    while (message()->GetSlideCount() < 3)
        form().mp_buttonAddSlide->click();
    CMEE_SlidesPanel* panel = view()->GetSlidesPanel();
    // Selects the slide first, because the item goes onto the current one.
    const auto add = [&](int slide, const QString& name, const QString& type, int kind) {
        panel->SelectSlide(slide, false);
        QByteArray bytes(1000, 'x');
        QBuffer data(&bytes);
        ASSERT_EQ(view()->AddContentItem(&data, name, type, kind), AMEE_ContentView::Added);
    };
    // The slides get different content on purpose: 0 the music to be moved, 1 a video, which rules
    // music out, and 2 a picture, which goes together with music.
    add(0, "tone.amr", "audio/amr", 1);
    add(1, "clip.3gp", "video/3gpp", 2);
    add(2, "picture.jpg", "image/jpeg", 0);

    // The note is dragged onto a slide, as the item reports the gesture.
    const auto dragMusicTo = [&](int target) {
        CMEE_Slide* source = panel->GetSlides().at(0);
        QWidget* note = source->GetMusicItem();
        // The signals carry no position, so the real pointer is moved: first onto the note, then
        // to the middle of the target slide, before the move is reported.
        QCursor::setPos(note->mapToGlobal(note->rect().center()));
        emit source->BeginDraggingAttachment(source, dynamic_cast<ADraggableSlideItem*>(note));
        CMEE_Slide* onto = panel->GetSlides().at(target);
        QCursor::setPos(panel->mapToGlobal(onto->geometry().center()));
        // One move: the target is judged where the pointer is, not one move behind.
        emit source->DraggingAttachment();
        emit source->EndDraggingAttachment();
    };
    // The refused move has to leave the music on slide 0, where the second drag then picks it up
    // again.
    dragMusicTo(1);
    EXPECT_TRUE(message()->GetSlide(0)->HasMusic());
    EXPECT_FALSE(message()->GetSlide(1)->HasMusic());
    dragMusicTo(2);
    EXPECT_FALSE(message()->GetSlide(0)->HasMusic());
    EXPECT_TRUE(message()->GetSlide(2)->HasMusic());
    // Taking the music must not cost the slide its picture.
    EXPECT_TRUE(message()->GetSlide(2)->HasImage());
}

} // namespace

namespace {

/// The folder that an open file dialog shows, once it shows one.
QString shownFolder(QDialog& dialog)
{
    QString shown;
    // The path can be set while the dialog is still loading, so the wait also asks for it to be
    // idle. If that never happens, an empty string is returned instead of the path seen so far.
    const bool came = support::waitUntil([&] {
        const auto* list = dialog.findChild<CFileFolderListView*>();
        const QAbstractItemView* view = list ? list->currentView() : nullptr;
        shown = view ? view->rootIndex().data(CFileFolderItem::PathRole).toString() : QString();
        return !shown.isEmpty() && support::isFileDialogIdle(dialog);
    });
    return came ? shown : QString();
}

} // namespace

TEST_F(MultimediaEditor, APictureChosenOnThePhoneHasTheNextChoiceStartOnThePhone)
{
    const QString picture = support::makeMedia(
        "small.jpg", {"-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1"});
    // The device takes the path with backslashes; the file dialog further down gets the same file
    // as a path under the phone's serial number, with forward slashes.
    phone.device.putFile(uR"(C:\Data\Images\small.jpg)"_qs, support::readFile(picture));
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    if (message()->GetSlideCount() == 0)
        form().mp_buttonAddSlide->click();

    support::whenModal<QDialog>([&](QDialog& dialog) {
        // A path entered while the dialog is still loading could be lost, so the test waits until
        // it is idle.
        ASSERT_TRUE(support::waitUntil([&] { return support::isFileDialogIdle(dialog); }));
        auto* const field = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        field->setText(u"//"_qs + phone.device.serial() + u"/C:/Data/Images/small.jpg"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(support::waitUntil([&] { return !dialog.isVisible(); }));
    });
    // The conversion dialog follows the file dialog, so its answer is queued second.
    convertWhenAsked();
    view()->ActivateAction_AddImage();
    // The folder is remembered under the phone's serial number, so another phone has its own
    // entry.
    const QString remembered =
        phone.settings.value(phone.phone.GetSerialNumber() + "/Editor/ImagesPath").toString();
    EXPECT_TRUE(CCommonFileDialog::isPhonePath(remembered)) << remembered.toStdString();

    QString shown;
    support::whenModal<QDialog>([&](QDialog& dialog) {
        shown = shownFolder(dialog);
        dialog.reject();
    });
    // The second dialog is opened just to see where it starts, and is rejected, so no other
    // picture is added.
    view()->ActivateAction_AddImage();
    EXPECT_TRUE(CCommonFileDialog::isPhonePath(shown)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Images", Qt::CaseInsensitive)) << shown.toStdString();
}

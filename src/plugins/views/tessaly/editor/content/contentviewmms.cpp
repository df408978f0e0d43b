/*
 * Edits a multimedia message slide by slide and keeps the commands in step with what the current
 * slide holds. The slides panel reports the current slide through `CurrentSlideChanged`, which
 * stores it in `mp_currentSlide`; command states, handlers and tab order read that pointer, which
 * may be null. Handlers change the message first, then refresh the slide widget, the detail line
 * or the layout that depends on it. Chosen media and business card files go through the base's
 * conversion queue instead of straight into the message. `Initialize` binds the message once, and
 * the handlers that change it themselves check `mp_mms` first.
 */
#include "tessaly/editor/content/contentviewmms.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/recipients/res.h"
#include "corbane/services/texts.h"
#include "platform/settings.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/attachments/attachmentdialog.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/editor/popups/slideduration.h"
#include "tessaly/editor/popups/slidelayout.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/editor/slides/slidesarea.h"
#include "tessaly/editor/slides/slidespanel.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>

namespace {

// The media kind of a business card, both as `GetMediaFileType` reports it and as `QueueFile`
// takes it, so the number must stay in step with both.
constexpr int kBusinessCard = 4;
constexpr int kMillisecondsPerSecond = 1000;
// Appended to the phone's serial number to form the settings key, so each phone remembers its own
// folder.
constexpr char kAnyFilePath[] = "/Editor/AnyFilePath";
// The name under which a container holds its action, shortcut and button. Storing and looking up
// must use the same name, or the menu and the popups find nothing.
constexpr char kPrimary[] = "Primary";

} // namespace

CMEE_ContentViewMMS::CMEE_ContentViewMMS(CContext* context, int creationMode, QWidget* parent,
                                         QLabel* detailLabel)
    : AMEE_ContentView(context, creationMode, parent, detailLabel)
{
    mp_slidesPanel = new CMEE_SlidesPanel(context, creationMode);
    connect(mp_slidesPanel, &CMEE_SlidesPanel::Refresh_Detail, this,
            &CMEE_ContentViewMMS::Refresh_Detail);
    connect(mp_slidesPanel, &CMEE_SlidesPanel::CurrentSlideChanged, this,
            &CMEE_ContentViewMMS::CurrentSlideChanged);
    connect(mp_slidesPanel, &CMEE_SlidesPanel::ContextMenuRequest, this,
            &CMEE_ContentViewMMS::ContextMenuRequest);

    mp_slidesArea = new CMEE_SlidesArea(this, mp_slidesPanel);
    mp_layout = new QHBoxLayout(this);
    mp_layout->setContentsMargins(0, 0, 0, 0);
    mp_layout->setSpacing(0);
    mp_layout->addWidget(mp_slidesArea);

    mp_actionCut =
        createClipboardAction(QCoreApplication::translate("Menu text", "Cut"), QKeySequence::Cut,
                              &CMEE_ContentViewMMS::ActivateAction_Cut);
    mp_actionCopy =
        createClipboardAction(QCoreApplication::translate("Button text", "Copy"),
                              QKeySequence::Copy, &CMEE_ContentViewMMS::ActivateAction_Copy);
    mp_actionPaste =
        createClipboardAction(QCoreApplication::translate("Menu text", "Paste"),
                              QKeySequence::Paste, &CMEE_ContentViewMMS::ActivateAction_Paste);

    // The dialog only reports what the user wants; its two signals lead back here, where the view
    // does the queueing.
    mp_dialogAttachments = new CMEE_AttachmentDialog(context, creationMode, this);
    mp_dialogAttachments->setWindowModality(Qt::WindowModal);
    connect(mp_dialogAttachments, &CMEE_AttachmentDialog::AddAttachment_BusinessCard, this,
            &CMEE_ContentViewMMS::AddBusinessCard);
    connect(mp_dialogAttachments, &CMEE_AttachmentDialog::AddAttachment_File, this,
            &CMEE_ContentViewMMS::AddAttachmentFile);
    // The clipboard belongs to the whole desktop, so this also fires when another program copies
    // something, and paste is switched off once the slide data is gone.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CMEE_ContentViewMMS::ClipboardContentChanged);
}

CMEE_ContentViewMMS::~CMEE_ContentViewMMS()
{
    // Goes first, so that the dialog can send no more requests to this view while the event loop
    // runs below.
    delete mp_dialogAttachments;
    // Waiting for the thumbnails runs the event loop, which must find the editor's widgets whole.
    if (mp_slidesPanel)
        mp_slidesPanel->EndMedia();
    // The layout asks for the view's minimum size while the area goes.
    delete std::exchange(mp_slidesArea, nullptr);
    mp_slidesPanel = nullptr;
    delete mp_layout;
}

// Builds a command that can be triggered from the slide menu and from the keyboard. Both go into
// one container, whose `Activated` signal runs the slot, so enabling or disabling the container is
// enough to control the command. The view is the parent of all three objects and deletes them with
// itself.
CActionContainer* CMEE_ContentViewMMS::createClipboardAction(const QString& text,
                                                             QKeySequence::StandardKey key,
                                                             void (CMEE_ContentViewMMS::*slot)())
{
    auto* container = new CActionContainer(this);
    container->SetAction(new QAction(text, this), kPrimary);
    auto* shortcut = new QShortcut(key, this);
    // Window scope lets the keys work wherever the focus is in the editor window, not just inside
    // this view.
    shortcut->setContext(Qt::WindowShortcut);
    container->SetShortcut(shortcut, kPrimary);
    connect(container, &CActionContainer::Activated, this, slot);
    return container;
}

// Binds the view to its message. Only the first multimedia message counts: a later call still
// reaches the base but leaves the panel and the dialog alone, and a message of another kind leaves
// the view unbound.
void CMEE_ContentViewMMS::Initialize(AMessage* ap_msg)
{
    AMEE_ContentView::Initialize(ap_msg);
    if (mp_mms)
        return;
    mp_mms = qobject_cast<CMessageMMS*>(ap_msg);
    if (!mp_mms)
        return;

    mp_dialogAttachments->SetMessage(mp_mms, phone());
    // The number tells the panel which command it gets: 0 for adding a slide, 1 for removing one.
    mp_slidesPanel->SetActionContainer(GetAction(ActionAddSlide), 0);
    mp_slidesPanel->SetActionContainer(GetAction(ActionRemoveSlide), 1);
    mp_slidesPanel->SetMessage(phone(), mp_mms);
    mp_slidesPanel->SelectSlide(0, false);
    // Layout 0 stands for no layout chosen, which `ActivateAction_ChangeLayout` also refuses to
    // store, so such a message starts with 2.
    if (mp_mms->GetLayout() == 0)
        mp_mms->SetLayout(2);
    UpdateClipboardActions();
    // `dataChanged` reports later changes only, so what the clipboard already holds has to be
    // looked at once here.
    ClipboardContentChanged();
}

QSize CMEE_ContentViewMMS::minimumSizeHint() const
{
    // The area is already null while the destructor deletes it, and the layout may ask for the
    // size at that moment.
    return mp_slidesArea ? mp_slidesArea->minimumSizeHint() : QWidget::minimumSizeHint();
}

CMessageSlide* CMEE_ContentViewMMS::currentMessageSlide() const
{
    return mp_currentSlide ? mp_currentSlide->GetSlide() : nullptr;
}

// The duration in milliseconds that goes with a file queued for the current slide, or
// `kNoSlideDuration` (-1) without a slide.
int CMEE_ContentViewMMS::currentSlideDuration() const
{
    const CMessageSlide* slide = currentMessageSlide();
    return slide ? slide->GetDuration() : kNoSlideDuration;
}

// Null means that no slide is current. The pointer is stored before anything else because the
// command updates read it, and the tab order is asked for last because `GetTabOrderWidgets` lists
// the widgets of the new slide.
void CMEE_ContentViewMMS::CurrentSlideChanged(CMEE_Slide* ap_slide)
{
    mp_currentSlide = ap_slide;
    UpdateActions();
    UpdateClipboardActions();
    emit Refresh_TabOrder();
}

void CMEE_ContentViewMMS::GetTabOrderWidgets(QList<QWidget*>& list)
{
    if (!mp_currentSlide)
        return;
    // The slide itself comes before the widgets inside it. Without a current slide the list stays
    // as it was passed in.
    list.append(mp_currentSlide);
    mp_currentSlide->AppendTabOrderWidgets(list);
}

void CMEE_ContentViewMMS::Refresh_Detail()
{
    if (!mp_mms || !detailLabel())
        return;
    const int slides = mp_mms->GetSlideCount();
    const QString size = CUtils::GetSizeText(mp_mms->GetSize());
    // The placeholders differ between the two texts: with one slide `%1` is the size, otherwise
    // `%1` is the count and `%2` the size. A message with 0 slides takes the plural text.
    detailLabel()->setText(
        slides == 1
            ? editortexts::header("Multimedia Message, 1 slide, %1").arg(size)
            : editortexts::header("Multimedia Message, %1 slides, %2").arg(slides).arg(size));
}

// The states of the commands by what the current slide holds.

void CMEE_ContentViewMMS::UpdateAction_AddImageOrVideoButton()
{
    const CMessageSlide* slide = currentMessageSlide();
    setActionEnabled(ActionAddImageOrVideoButton,
                     slide && !slide->HasImage() && !slide->HasVideo());
}

// Music does not matter here, since a picture and music can share a slide. A slide with music only
// still takes a picture, but no video.
void CMEE_ContentViewMMS::UpdateAction_AddImage()
{
    const CMessageSlide* slide = currentMessageSlide();
    setActionEnabled(ActionAddImage, slide && !slide->HasImage() && !slide->HasVideo());
}

// A video needs a slide without any other media: a picture takes its place and music rules it out,
// just as `UpdateAction_AddMusic` rules out music beside a video.
void CMEE_ContentViewMMS::UpdateAction_AddVideo()
{
    const CMessageSlide* slide = currentMessageSlide();
    setActionEnabled(ActionAddVideo,
                     slide && !slide->HasImage() && !slide->HasMusic() && !slide->HasVideo());
}

void CMEE_ContentViewMMS::UpdateAction_AddMusic()
{
    const CMessageSlide* slide = currentMessageSlide();
    const bool enabled = slide && !slide->HasMusic() && !slide->HasVideo();
    setActionEnabled(ActionAddMusicButton, enabled);
    setActionEnabled(ActionAddMusic, enabled);
}

void CMEE_ContentViewMMS::UpdateAction_RemoveSlide()
{
    setActionEnabled(ActionRemoveSlide, mp_currentSlide != nullptr);
}

void CMEE_ContentViewMMS::UpdateAction_RemoveImageOrVideo()
{
    const CMessageSlide* slide = currentMessageSlide();
    setActionEnabled(ActionRemoveImageOrVideo, slide && (slide->HasImage() || slide->HasVideo()));
}

void CMEE_ContentViewMMS::UpdateAction_RemoveMusic()
{
    const CMessageSlide* slide = currentMessageSlide();
    setActionEnabled(ActionRemoveMusic, slide && slide->HasMusic());
}

void CMEE_ContentViewMMS::UpdateAction_ChangeDuration()
{
    setActionEnabled(ActionChangeDuration, true);
}

void CMEE_ContentViewMMS::UpdateAction_ChangeLayout()
{
    setActionEnabled(ActionChangeLayout, true);
}

void CMEE_ContentViewMMS::UpdateAction_Attachments()
{
    // Sets visibility as well as the enabled state, whereas the other updates here leave
    // visibility as it is.
    setActionState(ActionAttachments, true, true);
}

void CMEE_ContentViewMMS::UpdateImageActions()
{
    UpdateAction_AddImageOrVideoButton();
    UpdateAction_AddImage();
    UpdateAction_AddVideo();
    UpdateAction_RemoveImageOrVideo();
}

// Run after the music of a slide changes. The video command is included because its state depends
// on music too.
void CMEE_ContentViewMMS::UpdateMusicActions()
{
    UpdateAction_AddImageOrVideoButton();
    UpdateAction_AddVideo();
    UpdateAction_AddMusic();
    UpdateAction_RemoveImageOrVideo();
    UpdateAction_RemoveMusic();
}

// Covers changes to the visual slot, which can also affect music: a video blocks it and a picture
// does not.
void CMEE_ContentViewMMS::UpdateSlideItemActions()
{
    UpdateImageActions();
    UpdateAction_AddMusic();
    UpdateAction_RemoveMusic();
}

void CMEE_ContentViewMMS::UpdateClipboardActions()
{
    mp_actionCut->SetEnabled(mp_currentSlide != nullptr);
    mp_actionCopy->SetEnabled(mp_currentSlide != nullptr);
}

void CMEE_ContentViewMMS::ClipboardContentChanged()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Paste needs a current slide because the new one goes right after it. `mimeData` can be null,
    // hence the check before the format is asked for.
    mp_actionPaste->SetEnabled(mp_currentSlide && data
                               && data->hasFormat(CMessageUtils::kSlideMimeType));
}

// The slide commands.

void CMEE_ContentViewMMS::ActivateAction_AddSlide()
{
    mp_slidesPanel->AddSlide(-1);
}

void CMEE_ContentViewMMS::ActivateAction_AddImageOrVideoButton()
{
    if (currentMessageSlide())
        SelectImageOrVideoFile(true, true, currentSlideDuration());
}

void CMEE_ContentViewMMS::ActivateAction_AddImage()
{
    if (currentMessageSlide())
        SelectImageOrVideoFile(true, false, currentSlideDuration());
}

void CMEE_ContentViewMMS::ActivateAction_AddVideo()
{
    if (currentMessageSlide())
        SelectImageOrVideoFile(false, true, currentSlideDuration());
}

void CMEE_ContentViewMMS::ActivateAction_AddMusicButton()
{
    if (currentMessageSlide())
        SelectMusicFile(currentSlideDuration());
}

void CMEE_ContentViewMMS::ActivateAction_AddMusic()
{
    if (currentMessageSlide())
        SelectMusicFile(currentSlideDuration());
}

// Removes the current slide after a question, except when it is the last one. A multimedia message
// is not left without slides here: the view keeps the slide and asks the editor to switch to a
// text message instead, without the question.
void CMEE_ContentViewMMS::ActivateAction_RemoveSlide()
{
    if (!mp_mms || mp_mms->GetSlideCount() == 0)
        return;
    // Read before the message box opens, because the box takes the focus and the panel could no
    // longer tell whether it had it.
    const bool hadFocus = mp_slidesPanel->HasFocus();
    if (mp_mms->GetSlideCount() == 1) {
        // Sent before the mode changes, so the recipients are parsed while the editor is still in
        // its present mode.
        emit ParseRecipients();
        if (mp_mms->GetSlide(0))
            emit SetMEEMode(EMEEModeSMS);
        return;
    }
    if (CCommonMessageBox::question(
            this, editortexts::boxTitle(),
            tessaly::errorText("Are you sure you want to remove the selected slide?"),
            CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes)
        != CCommonMessageBox::Yes)
        return;
    mp_slidesPanel->RemoveCurrentSlide(hadFocus);
    Refresh_Detail();
}

void CMEE_ContentViewMMS::ActivateAction_RemoveImageOrVideo()
{
    CMessageSlide* slide = currentMessageSlide();
    if (!mp_mms || !slide)
        return;
    // One slot holds either the picture or the video, so the same call removes both kinds.
    mp_mms->RemoveItemFromSlide(slide, CMessageSlide::kSlotVisual);
    mp_currentSlide->Refresh_MediaItem();
    mp_currentSlide->Refresh_Detail();
    mp_currentSlide->Refresh_Layout();
    Refresh_Detail();
    UpdateImageActions();
    // Taking out a video makes music possible again, so the music commands must be updated along
    // with the visual ones.
    UpdateSlideItemActions();
}

void CMEE_ContentViewMMS::ActivateAction_RemoveMusic()
{
    CMessageSlide* slide = currentMessageSlide();
    if (!mp_mms || !slide)
        return;
    // Playback ends while the music is still part of the slide, before its item is taken away.
    mp_slidesPanel->StopPlayback();
    mp_mms->RemoveItemFromSlide(slide, CMessageSlide::SlotMusic);
    mp_currentSlide->Refresh_MusicItem();
    mp_currentSlide->Refresh_Detail();
    mp_currentSlide->Refresh_Layout();
    Refresh_Detail();
    UpdateMusicActions();
}

// Puts the popup up and to the left of the command's button, with its lower right corner a fifth
// of the way into the button. For a 100 by 30 button at screen position (500, 400) the anchor is
// (520, 406), so a 200 by 150 popup goes to (320, 256). Without a button the popup keeps its own
// position.
void CMEE_ContentViewMMS::placePopup(QWidget* popup, CActionContainer* command) const
{
    QWidget* button = command ? command->GetButton(kPrimary) : nullptr;
    if (!button || !button->parentWidget())
        return;
    const QSize size = popup->minimumSizeHint();
    popup->resize(size);
    // A widget's geometry is relative to its parent, so the parent has to do the mapping to the
    // screen.
    const QPoint anchor = button->parentWidget()->mapToGlobal(button->geometry().topLeft())
                          + QPoint(button->width() / 5, button->height() / 5);
    popup->move(anchor - QPoint(size.width(), size.height()));
}

void CMEE_ContentViewMMS::ActivateAction_ChangeDuration()
{
    CMessageSlide* slide = currentMessageSlide();
    CActionContainer* command = GetAction(ActionChangeDuration);
    if (!mp_mms || !slide || !command)
        return;
    // The message counts in milliseconds and the popup in whole seconds: 5000 is shown as 5 and
    // stored as 5000 again. The popup writes the choice into this variable, which is used only
    // when `exec` returns 1.
    int seconds = slide->GetDuration() / kMillisecondsPerSecond;
    CMEE_Popup_SlideDuration popup(this, &seconds);
    placePopup(&popup, command);
    if (popup.exec() != 1)
        return;
    mp_mms->SetSlideDuration(slide, seconds * kMillisecondsPerSecond);
    mp_currentSlide->Refresh_Detail();
}

void CMEE_ContentViewMMS::ActivateAction_ChangeLayout()
{
    CActionContainer* command = GetAction(ActionChangeLayout);
    if (!mp_mms || !command)
        return;
    // The layout belongs to the whole message and not to one slide, so the entire area is laid out
    // again afterwards.
    int layout = mp_mms->GetLayout();
    CMEE_Popup_SlideLayout popup(this, &layout);
    placePopup(&popup, command);
    if (popup.exec() != 1 || layout == 0)
        return;
    mp_mms->SetLayout(layout);
    mp_slidesArea->Refresh_Layout(true);
}

// The clipboard and the slide menu.

void CMEE_ContentViewMMS::ActivateAction_Copy()
{
    if (mp_mms && currentMessageSlide())
        CMessageUtils::CopySlideToClipboard(mp_mms, currentMessageSlide());
}

void CMEE_ContentViewMMS::ActivateAction_Cut()
{
    if (!mp_mms || !mp_currentSlide)
        return;
    // The copy comes first, while the slide still exists. It stays on the clipboard even when the
    // user then declines the removal.
    ActivateAction_Copy();
    ActivateAction_RemoveSlide();
}

void CMEE_ContentViewMMS::ActivateAction_Paste()
{
    if (!mp_mms || !phone() || !mp_currentSlide)
        return;
    // The position right after the current slide: with slide 0 current, the pasted one gets index
    // 1. Message and panel are given the same index so that widgets and slides stay in the same
    // order.
    const int index = mp_slidesPanel->IndexOf(mp_currentSlide) + 1;
    CMessageSlide* pasted = CMessageUtils::PasteSlideFromClipboard(
        this, mp_mms, index, GetCreationMode(), int(kMaxMessageSize));
    if (!pasted)
        return;
    mp_slidesPanel->InsertSlideWidget(pasted, index);
    mp_slidesArea->Refresh_Layout(true);
}

// Builds the menu from the actions of the existing containers, so its entries show the same
// enabled state and run the same handlers as the commands elsewhere. The menu does not own these
// actions, and they outlive it. Without a queue, as after `TakeConversionQueue`, no menu appears.
void CMEE_ContentViewMMS::ContextMenuRequest(QPoint ar_point)
{
    if (!GetConversionQueue() || !currentMessageSlide())
        return;
    QMenu menu(this);
    for (CActionContainer* command : {mp_actionCut, mp_actionCopy, mp_actionPaste}) {
        if (QAction* action = command->GetAction(kPrimary))
            menu.addAction(action);
    }
    menu.addSeparator();
    QMenu* add = menu.addMenu(QCoreApplication::translate("Button text", "Add"));
    for (int index : {ActionAddImage, ActionAddVideo, ActionAddMusic}) {
        if (CActionContainer* command = GetAction(index); command && command->GetAction(kPrimary))
            add->addAction(command->GetAction(kPrimary));
    }
    menu.addSeparator();
    if (CActionContainer* remove = GetAction(ActionRemoveSlide);
        remove && remove->GetAction(kPrimary))
        menu.addAction(remove->GetAction(kPrimary));
    menu.exec(ar_point);
}

// Business cards.

void CMEE_ContentViewMMS::ActivateAction_Attachments()
{
    if (!mp_dialogAttachments)
        return;
    mp_dialogAttachments->Refresh_List();
    CUtils::CenterToParent(mp_dialogAttachments);
    // Starts the dialog's business card command directly. Its `AddAttachment_BusinessCard` signal
    // is what leads to `AddBusinessCard`.
    mp_dialogAttachments->ActivateAction_AddBusinessCard();
    emit UpdateAttachmentList();
}

// Lets the user choose contacts and replaces the business cards of the message with theirs.
// Cancelling changes nothing, while confirming an empty choice removes the cards. If A, B and A
// come back, `distinct` holds A and B, and two cards are queued.
void CMEE_ContentViewMMS::AddBusinessCard()
{
    CContactManager* contacts = mp_mms ? CMessageUtils::GetContactManager(mp_mms) : nullptr;
    if (!GetConversionQueue() || !phone() || !contacts)
        return;

    QVector<CContact*> chosen;
    // Contacts may have been deleted since the last choice; the guarded pointers are then null and
    // are left out of the preselection.
    for (const QPointer<CContact>& contact : std::as_const(m_selectedContacts)) {
        if (contact)
            chosen.append(contact);
    }
    const QString title = QCoreApplication::translate("Header text", "%1 - %2",
                                                      "%1 is application name, %2 is phone name")
                              .arg(corbane::applicationTitle(), phone()->GetName());
    if (!CRES::SelectContacts(this, title, contacts, chosen))
        return;

    m_selectedContacts.clear();
    for (CContact* contact : std::as_const(chosen))
        m_selectedContacts.append(contact);
    QList<CContact*> distinct;
    for (CContact* contact : std::as_const(chosen)) {
        if (contact && !distinct.contains(contact))
            distinct.append(contact);
    }

    // All business cards go, including those added from a file, because the new choice stands for
    // the full set. A file is deleted only once the message has let go of it.
    for (AAttachmentFile* file : mp_mms->GetAllAttachments()) {
        if (file->GetKind() == AAttachmentFile::KindBusinessCard
            && mp_mms->RemoveAttachmentFile(file))
            file->deleteLater();
    }
    for (CContact* contact : std::as_const(distinct)) {
        QString path;
        if (!CMessageUtils::GetVCardDataAsTempFile(contact, path))
            break;
        QueueFile(path, kNoSlideDuration, kBusinessCard);
        // Set before the queue is worked off, so that the card goes to the current slide.
        GetConversionQueue()->placementMode = CMEE_ConversionQueue::PlaceOnCurrentSlide;
        ProcessConversionQueue();
    }
    Refresh_Detail();
}

void CMEE_ContentViewMMS::AddAttachmentFile()
{
    platform::Settings* settings = context() ? context()->GetSettings() : nullptr;
    if (!phone() || !settings)
        return;
    const QString key = phone()->GetSerialNumber() + kAnyFilePath;
    QString folder;
    const QString path = CMessageUtils::GetOpenFileName(
        this, settings->value(key).toString(), CMessageUtils::GetBusinessCardFileFilter(), &folder);
    if (!path.isEmpty()) {
        // The folder is remembered for any chosen file, but only a business card is queued. A
        // cancelled dialog gives an empty path and keeps the old folder.
        settings->setValue(key, folder);
        if (CMessageUtils::GetMediaFileType(path) == kBusinessCard)
            QueueFile(path, kNoSlideDuration, kBusinessCard);
    }
    // Runs even when nothing was chosen, and then works off whatever the queue already holds.
    ProcessConversionQueue();
}

void CMEE_ContentViewMMS::RemoveAttachment(AAttachmentFile* ap_attachment)
{
    if (!ap_attachment || !mp_mms || !mp_mms->RemoveAttachmentFile(ap_attachment))
        return;
    // Deletion waits for the event loop, so code further up the call chain can still finish with
    // the object. It happens only after the message has given the file up, and the size and the
    // list are refreshed without it.
    ap_attachment->deleteLater();
    Refresh_Detail();
    emit UpdateAttachmentList();
}

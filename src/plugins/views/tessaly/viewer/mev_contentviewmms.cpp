/*
 * Shows a multimedia message one slide at a time and runs a timed slide show over it. Each change
 * of slide goes through ShowSlide, whether it comes from Initialize, a navigation command or the
 * timer; it fits the widget, restarts the slide clock and refreshes the commands. The show's state
 * is m_playing, m_timerId and m_slideClock: ActivateAction_Play starts it, timerEvent advances it
 * and ActivateAction_Stop ends it. Slide widgets are made late, so code that walks m_slides must
 * expect null entries. The buttons arrive through ConnectAction and may be absent; Stop has to be
 * connected before Initialize to start out hidden.
 */
#include "tessaly/viewer/mev_contentviewmms.h"

#include "styleapi/corvix.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/media/multimediaplayer.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/slides/slidetextitem.h"
#include "tessaly/viewer/mev_attachmentdialog.h"
#include "tessaly/viewer/mev_slide.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTimerEvent>

namespace {

// Left free on each side of the slide, so it counts twice in a width or a height.
constexpr int kSlideMargin = 2;
/// The message's business cards followed by its other files.
constexpr int kCardsAndFiles = 11;
// The key under which each container here stores its action or shortcut and is later asked for its
// button; all uses must agree on it.
const QString kPrimary = QStringLiteral("Primary");

// Null for a missing container, and the callers test the result too, since a container need not
// have a button under this key.
QWidget* buttonOf(CActionContainer* action)
{
    return action ? action->GetButton(kPrimary) : nullptr;
}

} // namespace

CMEV_ContentViewMMS::CMEV_ContentViewMMS(CContext* context, QWidget* parent)
    : AMEV_ContentView(context, parent)
{
    setFrameShape(QFrame::StyledPanel);
    setProperty(corvix::kThemeRole, QStringLiteral("messageEditor.frame.slidesArea"));

    mp_player = new CMultimediaPlayer(context, this);
    mp_player->Initialize();
    connect(mp_player, &CMultimediaPlayer::MusicItemFinished, this,
            &CMEV_ContentViewMMS::MusicItemFinished);

    mp_actionFirst =
        CreateShortcut(QKeySequence(Qt::Key_Home), &CMEV_ContentViewMMS::ActivateAction_First);
    mp_actionLast =
        CreateShortcut(QKeySequence(Qt::Key_End), &CMEV_ContentViewMMS::ActivateAction_Last);
    mp_actionCopySlide = CreateAction("Copy Slide", &CMEV_ContentViewMMS::ActivateAction_CopySlide);
    // The shortcut has no slot of its own; the command runs through the container's Activated
    // signal. The window context lets the key work wherever the focus is in the window.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this, nullptr, nullptr, Qt::WindowShortcut);
    mp_actionCopySlide->SetShortcut(copyKey, kPrimary);
    mp_actionSaveAll = CreateAction("Save All Attachments",
                                    &CMEV_ContentViewMMS::ActivateAction_SaveAllAttachments);
    mp_actionSaveThisSlide =
        CreateAction("Save Attachments of This Slide",
                     &CMEV_ContentViewMMS::ActivateAction_SaveAttachmentsOfThisSlide);
    mp_actionSaveImage = CreateAction("Save Image", &CMEV_ContentViewMMS::ActivateAction_SaveImage);
    mp_actionSaveVideo = CreateAction("Save Video", &CMEV_ContentViewMMS::ActivateAction_SaveVideo);
    mp_actionSaveMusic = CreateAction("Save Music", &CMEV_ContentViewMMS::ActivateAction_SaveMusic);

    mp_dialogAttachments = new CMEV_AttachmentDialog(context, this);
    mp_dialogAttachments->setWindowModality(Qt::WindowModal);
    connect(mp_dialogAttachments, &CMEV_AttachmentDialog::SaveToContacts, this,
            &AMEV_ContentView::SaveBusinessCardToContacts);
    connect(mp_dialogAttachments, &CMEV_AttachmentDialog::SaveToFile, this,
            &CMEV_ContentViewMMS::SaveAttachmentToFile);
}

CMEV_ContentViewMMS::~CMEV_ContentViewMMS()
{
    // The player refers to the slide that plays; it goes first.
    delete mp_player;
    delete mp_dialogAttachments;
    // Slides that were never shown are null entries, which delete accepts. A child deleted here
    // also leaves its parent's list, so the base destructor does not delete it again.
    qDeleteAll(m_slides);
}

// The view owns both the container and the menu action. The text is looked up in the "Menu text"
// translation context, so a new command needs its entry there to be translated.
CActionContainer* CMEV_ContentViewMMS::CreateAction(const char* text,
                                                    void (CMEV_ContentViewMMS::*slot)())
{
    auto* action = new CActionContainer(this);
    auto* menuAction = new QAction(QCoreApplication::translate("Menu text", text), this);
    action->SetAction(menuAction, kPrimary);
    connect(action, &CActionContainer::Activated, this, slot);
    return action;
}

// Makes a command with a key but no menu action, which is why such containers must stay out of
// GetMenuActions.
CActionContainer* CMEV_ContentViewMMS::CreateShortcut(const QKeySequence& key,
                                                      void (CMEV_ContentViewMMS::*slot)())
{
    auto* action = new CActionContainer(this);
    action->SetShortcut(new QShortcut(key, this, nullptr, nullptr, Qt::WindowShortcut), kPrimary);
    connect(action, &CActionContainer::Activated, this, slot);
    return action;
}

// Stores the container in the member for its kind and connects it to the matching command. A kind
// outside the table still leaves the container enabled and visible, but unconnected.
void CMEV_ContentViewMMS::ConnectAction(CActionContainer* action, int kind)
{
    if (!action)
        return;
    action->SetEnabled(true);
    action->SetVisible(true);

    using Slot = void (CMEV_ContentViewMMS::*)();
    struct Binding
    {
        CActionContainer** member;
        Slot slot;
    };
    // The kind is the index into this table, so the rows must keep the order of the kind values:
    // kind 2, for example, sets mp_actionStop and connects ActivateAction_Stop.
    const Binding bindings[] = {
        {&mp_actionAttachments, &CMEV_ContentViewMMS::ActivateAction_Attachments},
        {&mp_actionPlay, &CMEV_ContentViewMMS::ActivateAction_Play},
        {&mp_actionStop, &CMEV_ContentViewMMS::ActivateAction_Stop},
        {&mp_actionPrevious, &CMEV_ContentViewMMS::ActivateAction_Previous},
        {&mp_actionNext, &CMEV_ContentViewMMS::ActivateAction_Next}};
    if (kind < 0 || kind >= int(std::size(bindings)))
        return;
    *bindings[kind].member = action;
    connect(action, &CActionContainer::Activated, this, bindings[kind].slot);
}

// A view takes one message for its lifetime: once mp_message is set, a further call reaches only
// the base class. A message of another type leaves mp_message null and the view without slides.
void CMEV_ContentViewMMS::Initialize(CPhoneDevice* phone, AMessage* message)
{
    AMEV_ContentView::Initialize(phone, message);
    if (mp_message)
        return;
    mp_message = dynamic_cast<CMessageMMS*>(message);
    if (!mp_message)
        return;

    mp_dialogAttachments->SetMessage(mp_message, phone);
    mp_dialogAttachments->Refresh_List();
    // ConnectAction made both buttons visible; from here on just one of the pair shows, in step
    // with m_playing.
    if (mp_actionStop)
        mp_actionStop->SetVisible(false);
    if (mp_actionPlay)
        mp_actionPlay->SetVisible(true);
    m_playing = false;
    m_timerId = -1;
    // With no current slide, the first ShowSlide has nothing to hide and does not stop the player.
    m_currentIndex = -1;

    // A slide's widget is made when it is first shown, so that a message of many slides opens
    // as fast as one of a few.
    m_slides = QList<CMEV_Slide*>(mp_message->GetSlideCount(), nullptr);
    // For a message without slides this makes no widget, but RefreshActions still runs and
    // disables the navigation, since 0 < -1 fails.
    ShowSlide(0);
    if (mp_actionAttachments)
        mp_actionAttachments->SetEnabled(!mp_message->GetAttachments(kCardsAndFiles).isEmpty());
}

// Gives the text of the slide shown at the moment of the call, and adds nothing when there is
// none.
void CMEV_ContentViewMMS::GetTabOrderWidgets(QList<QWidget*>& widgets)
{
    if (CMEV_Slide* slide = GetCurrentSlide())
        widgets.append(slide->GetTextItem());
}

int CMEV_ContentViewMMS::GetContentType() const
{
    return AMessage::KindMultimedia;
}

CMEV_Slide* CMEV_ContentViewMMS::MakeSlideWidget(int index)
{
    if (index < 0 || index >= m_slides.size())
        return nullptr;
    if (CMEV_Slide* made = m_slides.at(index))
        return made;
    auto* slide = new CMEV_Slide(this);
    // The widget stays hidden until ShowSlide has fitted it, so that it does not appear at a wrong
    // place first.
    slide->hide();
    connect(slide, &ASlide::MusicItemClicked, this, &CMEV_ContentViewMMS::MusicItemClicked);
    connect(slide, &ASlide::RequestVideoThumbnailRefresh, this,
            &CMEV_ContentViewMMS::RequestVideoThumbnailRefresh);
    connect(slide, &ASlide::RequestVideoWindowRefresh, this,
            &CMEV_ContentViewMMS::RequestVideoWindowRefresh);
    slide->SetSlide(mp_phone, mp_message, mp_message->GetSlide(index));
    // ActivateAction_Play reaches only the widgets that exist when the show starts; one made
    // during the show has to be brought into the same state here.
    if (m_playing) {
        slide->SetMusicPlaying(false);
        slide->SetMusicItemEnabled(false);
    }
    m_slides[index] = slide;
    return slide;
}

// Null before Initialize and for a message without slides, so callers must test it.
CMEV_Slide* CMEV_ContentViewMMS::GetCurrentSlide() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_slides.size() ? m_slides.at(m_currentIndex)
                                                                   : nullptr;
}

QList<CActionContainer*> CMEV_ContentViewMMS::GetMenuActions() const
{
    // The listed containers are all made in the constructor, so the one null is the separator
    // after Copy Slide.
    return {mp_actionCopySlide, nullptr,
            mp_actionSaveAll,   mp_actionSaveThisSlide,
            mp_actionSaveImage, mp_actionSaveVideo,
            mp_actionSaveMusic};
}

// Takes the largest width and the largest height separately: slides of 100 by 50 and 80 by 90 give
// 100 by 90, and 104 by 94 with the margins. Slides not yet made do not count, so the result can
// grow as the user moves on.
QSize CMEV_ContentViewMMS::minimumSizeHint() const
{
    QSize largest(1, 1);
    for (const CMEV_Slide* slide : m_slides) {
        if (slide)
            largest = largest.expandedTo(slide->minimumSizeHint());
    }
    return largest + QSize(2 * kSlideMargin, 2 * kSlideMargin);
}

// Fits only the current slide; in a view of 200 by 100 it gets 196 by 96. Hidden slides keep their
// old geometry until ShowSlide places them.
void CMEV_ContentViewMMS::PlaceCurrentSlide()
{
    if (CMEV_Slide* slide = GetCurrentSlide())
        slide->FitGeometry(
            rect().adjusted(kSlideMargin, kSlideMargin, -kSlideMargin, -kSlideMargin));
}

// The index is not checked here beyond what MakeSlideWidget does: one outside the slides would
// become current with no widget to show.
void CMEV_ContentViewMMS::ShowSlide(int index)
{
    if (!mp_message || !mp_player)
        return;
    // Showing the current slide again neither hides it nor stops the player.
    if (CMEV_Slide* current = GetCurrentSlide(); current && index != m_currentIndex) {
        current->hide();
        mp_player->Stop();
    }
    m_currentIndex = index;
    if (CMEV_Slide* slide = MakeSlideWidget(index)) {
        PlaceCurrentSlide();
        slide->show();
        // During a show, a slide reached by a command or by the timer starts from its beginning,
        // with its text at the top and its media playing.
        if (m_playing) {
            slide->AutoScrollText(0);
            mp_player->PlaySlide(slide);
        }
    }
    // timerEvent measures the slide's time from here, so this must follow each change of slide.
    m_slideClock.restart();
    RefreshActions();
}

// Reads mp_message without a test; ShowSlide, its caller, has already returned when there is no
// message.
void CMEV_ContentViewMMS::RefreshActions()
{
    const int count = m_slides.size();
    const CMessageSlide* slide = GetCurrentSlide() ? GetCurrentSlide()->GetSlide() : nullptr;
    // Previous and Next come from ConnectAction and may never have been connected.
    const auto enable = [](CActionContainer* action, bool enabled) {
        if (action)
            action->SetEnabled(enabled);
    };
    enable(mp_actionPrevious, m_currentIndex > 0);
    enable(mp_actionFirst, m_currentIndex > 0);
    // With three slides, index 1 enables Next and Last, and index 2 disables them because 2 < 2
    // fails.
    enable(mp_actionNext, m_currentIndex < count - 1);
    enable(mp_actionLast, m_currentIndex < count - 1);
    enable(mp_actionSaveAll, mp_message->HasAttachments());
    enable(mp_actionSaveThisSlide, slide && slide->HasMedia());
    enable(mp_actionSaveImage, slide && slide->HasImage());
    enable(mp_actionSaveVideo, slide && slide->HasVideo());
    enable(mp_actionSaveMusic, slide && slide->HasMusic());
    enable(mp_actionCopySlide, true);
}

// Checks the range itself instead of relying on the disabled button. Before Initialize the test is
// -1 < -1, so nothing happens.
void CMEV_ContentViewMMS::ActivateAction_Next()
{
    if (m_currentIndex < m_slides.size() - 1)
        ShowSlide(m_currentIndex + 1);
}

void CMEV_ContentViewMMS::ActivateAction_Previous()
{
    if (m_currentIndex > 0)
        ShowSlide(m_currentIndex - 1);
}

void CMEV_ContentViewMMS::ActivateAction_First()
{
    if (m_currentIndex > 0)
        ShowSlide(0);
}

// Does nothing on the last slide, so a running show does not start that slide over.
void CMEV_ContentViewMMS::ActivateAction_Last()
{
    if (m_currentIndex < m_slides.size() - 1)
        ShowSlide(m_slides.size() - 1);
}

// Starts the show at the current slide, not at the first one.
void CMEV_ContentViewMMS::ActivateAction_Play()
{
    m_playing = true;
    if (mp_actionPlay)
        mp_actionPlay->SetVisible(false);
    if (mp_actionStop) {
        mp_actionStop->SetVisible(true);
        // The Play button was just hidden and cannot keep the keyboard focus, so the button that
        // takes its place gets it.
        if (QWidget* stop = buttonOf(mp_actionStop))
            stop->setFocus();
    }
    // Music cannot be started by a click while the show controls the player; ActivateAction_Stop
    // enables the items again.
    for (CMEV_Slide* slide : m_slides) {
        if (slide) {
            slide->SetMusicPlaying(false);
            slide->SetMusicItemEnabled(false);
        }
    }
    if (CMEV_Slide* slide = GetCurrentSlide())
        mp_player->PlaySlide(slide);
    // The slide may have been on view for long. Without the restart, a slide of 5 seconds looked
    // at for 30 would be passed over at the first tick.
    m_slideClock.restart();
    m_timerId = startTimer(kTickMs);
}

// Keeps the current slide, so a later Play starts again at the beginning of that slide.
void CMEV_ContentViewMMS::ActivateAction_Stop()
{
    m_playing = false;
    if (mp_actionStop)
        mp_actionStop->SetVisible(false);
    if (mp_actionPlay) {
        mp_actionPlay->SetVisible(true);
        if (QWidget* play = buttonOf(mp_actionPlay))
            play->setFocus();
    }
    if (m_timerId != -1)
        killTimer(m_timerId);
    // Marks that no timer runs, so that a second Stop does not kill one again.
    m_timerId = -1;
    for (CMEV_Slide* slide : m_slides) {
        if (slide)
            slide->SetMusicItemEnabled(true);
    }
    mp_player->Stop();
}

void CMEV_ContentViewMMS::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    CMEV_Slide* slide = GetCurrentSlide();
    if (!mp_message || !slide || !slide->GetSlide())
        return;

    // The time comes from the clock and not from counted ticks, so late ticks do not add up. A
    // slide of 5000 ms whose tick comes at 5030 is left at that tick.
    const qint64 elapsed = m_slideClock.elapsed();
    if (elapsed < slide->GetSlide()->GetDuration()) {
        slide->AutoScrollText(int(elapsed));
    } else if (m_currentIndex < m_slides.size() - 1) {
        ShowSlide(m_currentIndex + 1);
    } else {
        // Must come before ShowSlide: with m_playing still set, the first slide would start to
        // play again.
        ActivateAction_Stop();
        ShowSlide(0);
        if (CMEV_Slide* first = GetCurrentSlide())
            first->repaint();
    }
}

void CMEV_ContentViewMMS::resizeEvent(QResizeEvent* event)
{
    PlaceCurrentSlide();
    QWidget::resizeEvent(event);
}

void CMEV_ContentViewMMS::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (CActionContainer* action : GetMenuActions()) {
        // The menu does not take ownership of the action, so the view's actions outlive this local
        // menu.
        if (action)
            menu.addAction(action->GetAction(kPrimary));
        else
            menu.addSeparator();
    }
    menu.exec(event->globalPos());
}

// What the player returns becomes the item's playing state; MusicItemFinished clears it when the
// piece ends.
void CMEV_ContentViewMMS::MusicItemClicked(ASlide* ap_slide)
{
    if (mp_player && ap_slide)
        ap_slide->SetMusicPlaying(mp_player->PlayMusicItem(ap_slide));
}

void CMEV_ContentViewMMS::MusicItemFinished(ASlide* ap_slide)
{
    if (ap_slide)
        ap_slide->SetMusicPlaying(false);
}

void CMEV_ContentViewMMS::RequestVideoThumbnailRefresh(ASlide* ap_slide)
{
    mp_player->RequestVideoThumbnail(ap_slide);
}

void CMEV_ContentViewMMS::RequestVideoWindowRefresh()
{
    mp_player->RefreshVideoWindow();
}

// Puts the whole slide on the clipboard first. If some of its text is selected, the clipboard is
// then filled again with the slide's own format plus that text.
void CMEV_ContentViewMMS::ActivateAction_CopySlide()
{
    CMEV_Slide* slide = GetCurrentSlide();
    if (!mp_message || !slide)
        return;
    CMessageUtils::CopySlideToClipboard(mp_message, slide->GetSlide());

    const QString selected = slide->GetTextItem()->textCursor().selectedText();
    if (!slide->GetSlide()->HasText() || selected.isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    const QString type = QString::fromLatin1(CMessageUtils::kSlideMimeType);
    // The clipboard's data can only be read, and setting new data replaces all of it, so the slide
    // format is copied over before the text is added.
    auto* both = new QMimeData;
    if (const QMimeData* current = clipboard->mimeData())
        both->setData(type, current->data(type));
    // The selection separates paragraphs by U+2029; plain text has line breaks.
    both->setText(QString(selected).replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    // The clipboard takes ownership of the object.
    clipboard->setMimeData(both);
}

void CMEV_ContentViewMMS::ActivateAction_SaveAllAttachments()
{
    emit SaveAttachments(mp_message->GetAllAttachments(), this);
}

void CMEV_ContentViewMMS::ActivateAction_SaveAttachmentsOfThisSlide()
{
    if (CMEV_Slide* slide = GetCurrentSlide())
        emit SaveAttachments(slide->GetSlide()->GetFiles(), this);
}

// Shared by the image, video and music commands, which differ only in the slot; an empty slot
// emits nothing.
void CMEV_ContentViewMMS::SaveSlideItem(int kind)
{
    if (CMEV_Slide* slide = GetCurrentSlide(); slide && slide->GetSlide()->GetFile(kind))
        emit SaveAttachment(slide->GetSlide()->GetFile(kind), this);
}

void CMEV_ContentViewMMS::ActivateAction_SaveImage()
{
    SaveSlideItem(CMessageSlide::SlotImage);
}

void CMEV_ContentViewMMS::ActivateAction_SaveVideo()
{
    SaveSlideItem(CMessageSlide::SlotVideo);
}

void CMEV_ContentViewMMS::ActivateAction_SaveMusic()
{
    SaveSlideItem(CMessageSlide::SlotMusic);
}

// One attachment goes out by SaveAttachment; several, and also an empty list, go by
// SaveAttachments.
void CMEV_ContentViewMMS::SaveAttachmentToFile(QList<AAttachmentFile*> a_listAttachments)
{
    if (a_listAttachments.size() == 1)
        emit SaveAttachment(a_listAttachments.first(), this);
    else
        emit SaveAttachments(a_listAttachments, this);
}

// A null phone means that none is connected.
void CMEV_ContentViewMMS::PhoneChanged(CPhoneDevice* ap_phone)
{
    if (ap_phone == mp_phone)
        return;
    mp_phone = ap_phone;
    mp_dialogAttachments->SetPhoneConnected(ap_phone != nullptr);
}

void CMEV_ContentViewMMS::ActivateAction_Attachments()
{
    // PhoneChanged tells the dialog only about changes, so a phone that the view has had from the
    // start is reported here.
    if (mp_phone)
        mp_dialogAttachments->SetPhoneConnected(true);
    CUtils::CenterToParent(mp_dialogAttachments);
    mp_dialogAttachments->exec();
}

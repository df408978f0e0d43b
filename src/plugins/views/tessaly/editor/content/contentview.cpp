/*
 * Gives the content views of the message editor their shared ground: the commands, the dropped
 * files and the file dialogs. Each command has an index, under which `ConnectAction` stores its
 * container and links it to its slot, and through which the update methods set its state. Dropped
 * files are sorted by kind when the drag enters, wait in `m_droppedFiles`, and are queued from the
 * event loop after the drop. Files chosen in a dialog go to the same queue, which is then
 * processed at once. The folders last used are kept in the settings for each phone.
 */
#include "tessaly/editor/content/contentview.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "platform/settings.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

/// The settings names of the folders that the file dialogs start in, after the phone's serial.
constexpr char kImagesAndVideosPath[] = "/Editor/ImagesAndVideosPath";
constexpr char kImagesPath[] = "/Editor/ImagesPath";
constexpr char kVideosPath[] = "/Editor/VideosPath";
constexpr char kMusicPath[] = "/Editor/MusicPath";

} // namespace

AMEE_ContentView::AMEE_ContentView(CContext* context, int creationMode, QWidget* parent,
                                   QLabel* detailLabel)
    : QWidget(parent)
    , m_creationMode(creationMode)
    , mp_detailLabel(detailLabel)
    , mp_operations(std::make_unique<CAsyncManager>())
    , mp_context(context)
{
    // The queued connection lets `Drop` return first, so the files, and any question about them,
    // are handled after the drop event has ended.
    connect(this, &AMEE_ContentView::DelayedHandleDroppedAttachments, this,
            &AMEE_ContentView::HandleDroppedAttachments, Qt::QueuedConnection);
}

// Defined here, where `CAsyncManager` is a complete type, as the unique pointer needs in order to
// delete it.
AMEE_ContentView::~AMEE_ContentView() = default;

void AMEE_ContentView::Initialize(AMessage* ap_msg)
{
    // The first message stays; a later call does not replace it.
    if (!mp_message)
        mp_message = ap_msg;
}

void AMEE_ContentView::GetTabOrderWidgets(QList<QWidget*>&) {}

bool AMEE_ContentView::CanAcceptDrop()
{
    return GetDroppedFileCount() > 0;
}

int AMEE_ContentView::AddContentItem(QIODevice*, const QString&, const QString&, int)
{
    // No content is taken here, so the answer is a fixed `NotAdded`.
    return NotAdded;
}

bool AMEE_ContentView::ConfirmSlideTarget(int, bool)
{
    // Agrees without asking, so the callers below go on with the file.
    return true;
}

bool AMEE_ContentView::IsConverting() const
{
    return mp_operations->getOperationCount() > 0;
}

CActionContainer* AMEE_ContentView::GetAction(int index) const
{
    // An index out of range gives null, and the two setters below then do nothing.
    return index >= 0 && index < kActionCount ? m_actions[index] : nullptr;
}

void AMEE_ContentView::setActionState(int index, bool visible, bool enabled)
{
    if (CActionContainer* action = GetAction(index)) {
        action->SetVisible(visible);
        action->SetEnabled(enabled);
    }
}

void AMEE_ContentView::setActionEnabled(int index, bool enabled)
{
    if (CActionContainer* action = GetAction(index))
        action->SetEnabled(enabled);
}

void AMEE_ContentView::UpdateAction_AddSlide()
{
    // Adding a slide is the one command enabled here; the update methods that follow disable
    // theirs.
    setActionEnabled(ActionAddSlide, true);
}

void AMEE_ContentView::UpdateAction_AddImageOrVideoButton()
{
    setActionEnabled(ActionAddImageOrVideoButton, false);
}

void AMEE_ContentView::UpdateAction_AddImage()
{
    setActionEnabled(ActionAddImage, false);
}

void AMEE_ContentView::UpdateAction_AddVideo()
{
    setActionEnabled(ActionAddVideo, false);
}

void AMEE_ContentView::UpdateAction_AddMusic()
{
    // Music has two commands, the button and the action, and both must be kept in the same state.
    setActionEnabled(ActionAddMusicButton, false);
    setActionEnabled(ActionAddMusic, false);
}

void AMEE_ContentView::UpdateAction_AddBusinessCard()
{
    // Hiding does not reach a container's shortcuts, so the command is disabled as well.
    setActionState(ActionAddBusinessCard, false, false);
}

void AMEE_ContentView::UpdateAction_RemoveSlide()
{
    setActionEnabled(ActionRemoveSlide, false);
}

void AMEE_ContentView::UpdateAction_RemoveImageOrVideo()
{
    setActionEnabled(ActionRemoveImageOrVideo, false);
}

void AMEE_ContentView::UpdateAction_RemoveMusic()
{
    setActionEnabled(ActionRemoveMusic, false);
}

void AMEE_ContentView::UpdateAction_RemoveBusinessCard()
{
    setActionState(ActionRemoveBusinessCard, false, false);
}

void AMEE_ContentView::UpdateAction_ChangeDuration()
{
    setActionEnabled(ActionChangeDuration, false);
}

void AMEE_ContentView::UpdateAction_ChangeLayout()
{
    setActionEnabled(ActionChangeLayout, false);
}

void AMEE_ContentView::UpdateAction_Attachments()
{
    // Stays in sight but cannot be used, unlike the business card commands, which are hidden.
    setActionState(ActionAttachments, true, false);
}

void AMEE_ContentView::ConnectAction(CActionContainer* container, int index)
{
    using Slot = void (AMEE_ContentView::*)();
    // The position in this table alone picks the slot, so its order must match the numbering of
    // the action indexes. A new command needs its entry at the same place in both.
    static constexpr Slot kSlots[kActionCount] = {
        &AMEE_ContentView::ActivateAction_AddSlide,
        &AMEE_ContentView::ActivateAction_AddImageOrVideoButton,
        &AMEE_ContentView::ActivateAction_AddImage,
        &AMEE_ContentView::ActivateAction_AddVideo,
        &AMEE_ContentView::ActivateAction_AddMusicButton,
        &AMEE_ContentView::ActivateAction_AddMusic,
        &AMEE_ContentView::ActivateAction_AddBusinessCard,
        &AMEE_ContentView::ActivateAction_RemoveSlide,
        &AMEE_ContentView::ActivateAction_RemoveImageOrVideo,
        &AMEE_ContentView::ActivateAction_RemoveMusic,
        &AMEE_ContentView::ActivateAction_RemoveBusinessCard,
        &AMEE_ContentView::ActivateAction_ChangeDuration,
        &AMEE_ContentView::ActivateAction_ChangeLayout,
        &AMEE_ContentView::ActivateAction_Attachments,
    };
    if (index < 0 || index >= kActionCount)
        return;
    // Null empties the entry, after which state changes for this command are skipped.
    m_actions[index] = container;
    if (container)
        connect(container, &CActionContainer::Activated, this, kSlots[index]);
}

void AMEE_ContentView::UpdateActions()
{
    UpdateAction_AddSlide();
    UpdateAction_AddImageOrVideoButton();
    UpdateAction_AddImage();
    UpdateAction_AddVideo();
    UpdateAction_AddMusic();
    UpdateAction_AddBusinessCard();
    UpdateAction_RemoveSlide();
    UpdateAction_RemoveImageOrVideo();
    UpdateAction_RemoveMusic();
    UpdateAction_RemoveBusinessCard();
    UpdateAction_ChangeDuration();
    UpdateAction_ChangeLayout();
    UpdateAction_Attachments();
}

bool AMEE_ContentView::DragEnter(const QMimeData* data)
{
    // A drag that left without dropping may have filled the lists, and its files must not count
    // for this one.
    ClearDroppedFiles();
    if (data && data->hasUrls())
        CMessageUtils::SortFilesByMediaType(data->urls(), m_droppedFiles.data());
    return CanAcceptDrop();
}

bool AMEE_ContentView::Drop()
{
    // Until the queued handler has run, a second drop is refused, so the same files are not
    // handled twice.
    if (!CanAcceptDrop() || m_dropPending)
        return false;
    m_dropPending = true;
    emit DelayedHandleDroppedAttachments();
    return true;
}

void AMEE_ContentView::AddDroppedFiles(const QStringList* lists)
{
    if (!lists)
        return;
    // `lists` must point to as many lists as `m_droppedFiles` has, in the same order of kinds, as
    // no length is passed.
    for (std::size_t kind = 0; kind < m_droppedFiles.size(); ++kind)
        m_droppedFiles[kind] += lists[kind];
}

void AMEE_ContentView::ClearDroppedFiles()
{
    for (QStringList& files : m_droppedFiles)
        files.clear();
}

int AMEE_ContentView::GetDroppedFileCount() const
{
    int count = 0;
    // Counts over all kinds: lists of 2, 0 and 1 files give 3, and one file of any kind is enough
    // for `CanAcceptDrop`.
    for (const QStringList& files : m_droppedFiles)
        count += int(files.size());
    return count;
}

void AMEE_ContentView::HandleDroppedAttachments()
{
    // Reset before the queueing, so that a new drop can be taken from here on.
    m_dropPending = false;
    QueueDroppedFiles(kNoSlideDuration);
}

void AMEE_ContentView::QueueDroppedFiles(int slideDuration)
{
    for (int kind = 0; kind < int(m_droppedFiles.size()); ++kind) {
        for (const QString& path : m_droppedFiles[kind]) {
            // The question is put for each file, with its list's index as the kind. A refusal
            // skips that file only, and the rest are still queued.
            if (ConfirmSlideTarget(kind, true))
                QueueFile(path, slideDuration, kind);
        }
    }
    // Cleared only after the loop, which reads the paths from these lists.
    ClearDroppedFiles();
}

QString AMEE_ContentView::chooseFile(const QString& settingsName, const QString& filter,
                                     QString& folder)
{
    platform::Settings* settings = mp_context ? mp_context->GetSettings() : nullptr;
    // Without a phone or settings no dialog opens. The empty path looks the same to the callers as
    // a cancelled dialog.
    if (!mp_phone || !settings)
        return {};
    // For the serial number 123 and the images folder the name is "123/Editor/ImagesPath". With no
    // stored value the start folder is empty.
    const QString start = settings->value(mp_phone->GetSerialNumber() + settingsName).toString();
    return CMessageUtils::GetOpenFileName(this, start, filter, &folder);
}

// Call this only after `chooseFile` has returned a path: that call has checked the context and the
// phone, which are used here without another check.
void AMEE_ContentView::rememberFolder(const QString& settingsName, const QString& folder)
{
    if (platform::Settings* settings = mp_context->GetSettings())
        settings->setValue(mp_phone->GetSerialNumber() + settingsName, folder);
}

void AMEE_ContentView::SelectImageOrVideoFile(bool image, bool video, int slideDuration)
{
    if (!mp_queue || (!image && !video))
        return;

    // Each combination has its own folder: choosing among images alone does not move the folder of
    // the dialog that offers both.
    const QString settingsName = image && video ? kImagesAndVideosPath
                                 : image        ? kImagesPath
                                                : kVideosPath;
    QStringList filters;
    if (image)
        filters << CMessageUtils::GetImageFileFilter(m_creationMode);
    const QString videoFilter = CMessageUtils::GetVideoFileFilter();
    if (video)
        filters << videoFilter;

    QString folder;
    // Two semicolons separate the filters of a Qt file dialog, so the user can switch between
    // images and videos.
    const QString path = chooseFile(settingsName, filters.join(";;"), folder);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).completeSuffix();
    // The file counts as a video when its suffix occurs in the video filter, whatever its case:
    // "CLIP.3GP" matches a filter with "*.3gp". An empty suffix is ruled out first, because every
    // string contains the empty one.
    if (video && !suffix.isEmpty() && videoFilter.contains(suffix, Qt::CaseInsensitive)
        && !ConfirmSlideTarget(2, false))
        return;

    // Stored only now, so a cancelled dialog or a refused slide leaves the remembered folder as it
    // was.
    rememberFolder(settingsName, folder);
    QueueFile(path, slideDuration, kImageOrVideo);
    // The placement must be set before the processing starts, so that the file goes to the current
    // slide.
    mp_queue->placementMode = CMEE_ConversionQueue::PlaceOnCurrentSlide;
    ProcessConversionQueue();
}

void AMEE_ContentView::SelectMusicFile(int slideDuration)
{
    if (!mp_queue)
        return;
    QString folder;
    const QString path = chooseFile(kMusicPath, CMessageUtils::GetMusicFileFilter(), folder);
    if (path.isEmpty())
        return;
    rememberFolder(kMusicPath, folder);
    // The kind is passed as music's number, and no slide confirmation is asked for, unlike for a
    // video.
    QueueFile(path, slideDuration, 1);
    mp_queue->placementMode = CMEE_ConversionQueue::PlaceOnCurrentSlide;
    ProcessConversionQueue();
}

void AMEE_ContentView::ShowEditingMMSSlidesNote()
{
    // Only informs: Ok is the one button, and the result is not used.
    CCommonMessageBox::information(
        this, editortexts::boxTitle(),
        tessaly::errorText(
            "Text messages cannot contain slides. You are now editing an MMS message."),
        CCommonMessageBox::Ok, CCommonMessageBox::Ok);
}

void AMEE_ContentView::ShowEditingMMSAttachmentsNote()
{
    CCommonMessageBox::information(
        this, editortexts::boxTitle(),
        tessaly::errorText(
            "Text messages cannot contain attachments. You are now editing an MMS message."),
        CCommonMessageBox::Ok, CCommonMessageBox::Ok);
}

void AMEE_ContentView::showCritical(const QString& text)
{
    CCommonMessageBox::critical(this, editortexts::boxTitle(), text, CCommonMessageBox::Ok);
}

// Where items that reach a multimedia message go, whether the user agrees to replace what a slide
// holds, and whether the message stays within its size limit.

#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/conversion/conversionutils.h"
#include "tessaly/editor/content/contentviewmms.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/content/itemplacement.h"
#include "tessaly/editor/content/placementrules.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/editor/slides/slidespanel.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QApplication>
#include <QCursor>
#include <QFile>

namespace {

constexpr int kImage = 0;
constexpr int kMusic = 1;
constexpr int kVideo = 2;
constexpr int kBusinessCard = 4;

// The slide must not be null. Text is left out, since it plays no part in the placement rules.
placementrules::SlideItems itemsOf(const CMessageSlide* slide)
{
    return {slide->HasImage(), slide->HasMusic(), slide->HasVideo()};
}

// A null line means that nothing would be replaced and no question is needed.
struct ReplaceQuestion
{
    const char* line = nullptr;
    const char* question = nullptr;
};

constexpr ReplaceQuestion kImageTexts{"The target slide already contains an image.",
                                      "Do you want to replace the existing image?"};
constexpr ReplaceQuestion kVideoTexts{"The target slide already contains a video item.",
                                      "Do you want to replace the existing video clip?"};
constexpr ReplaceQuestion kMusicTexts{"The target slide already contains a music track.",
                                      "Do you want to replace the existing music track?"};

/// What the user is asked before an item of the kind replaces what the slide holds.
ReplaceQuestion replaceQuestion(int kind, const CMessageSlide* slide)
{
    switch (kind) {
    case kImage:
        // The item of the same kind is named first; a video is mentioned only if there is no
        // image.
        return slide->HasImage()   ? kImageTexts
               : slide->HasVideo() ? kVideoTexts
                                   : ReplaceQuestion{};
    case kMusic:
        return slide->HasMusic()   ? kMusicTexts
               : slide->HasVideo() ? kVideoTexts
                                   : ReplaceQuestion{};
    case kVideo:
        // The one case where two items go at once: the first text names just the image, the
        // question names both.
        if (slide->HasImage() && slide->HasMusic())
            return {kImageTexts.line, "Do you want to replace the existing music track and image?"};
        return slide->HasVideo()   ? kVideoTexts
               : slide->HasImage() ? kImageTexts
               : slide->HasMusic() ? kMusicTexts
                                   : ReplaceQuestion{};
    default:
        return {};
    }
}

} // namespace

bool CMEE_ContentViewMMS::CanAcceptDrop()
{
    if (GetDroppedFileCount() == 0)
        return false;
    // Forgets the slide of an earlier call, which would otherwise attract a drop made beside the
    // slides.
    mp_dropTarget = nullptr;
    // childAt() gives the innermost widget, perhaps a part of a slide, so the search climbs
    // through the parents until it meets a slide or this view.
    for (QWidget* widget = childAt(mapFromGlobal(QCursor::pos())); widget && widget != this;
         widget = widget->parentWidget()) {
        if (auto* slide = qobject_cast<CMEE_Slide*>(widget)) {
            mp_dropTarget = slide;
            break;
        }
    }
    // Beside the slides any number of files is welcome, as new slides are made for them.
    if (!mp_dropTarget)
        return true;
    const auto& dropped = droppedFiles();
    // Business cards are not counted, because they go on no slide.
    return placementrules::mayDropOnOneSlide(
        int(dropped[kImage].size()), int(dropped[kMusic].size()), int(dropped[kVideo].size()));
}

void CMEE_ContentViewMMS::HandleDroppedAttachments()
{
    CMEE_ConversionQueue* queue = GetConversionQueue();
    if (!queue)
        return;
    clearDropPending();
    QueueDroppedFiles(currentSlideDuration());
    // Has to happen before the queue is processed, since ConversionsFinished clears the drop
    // target at its end.
    if (mp_dropTarget)
        mp_slidesPanel->SelectSlide(mp_dropTarget, false);
    // Set after the files are queued and before they are processed; GetTargetSlide reads it for
    // each item.
    queue->placementMode = CMEE_ConversionQueue::PlaceDropped;
    ProcessConversionQueue();
    emit UpdateAttachmentList();
}

bool CMEE_ContentViewMMS::ConfirmSlideTarget(int kind, bool useDropTarget)
{
    // Without a drop target or a current slide there is nothing that could be replaced.
    if (!mp_dropTarget && !mp_currentSlide)
        return true;
    CMEE_Slide* target = useDropTarget ? mp_dropTarget : mp_currentSlide;
    const CMessageSlide* slide = target ? target->GetSlide() : nullptr;
    if (!slide)
        return true;

    const ReplaceQuestion texts = replaceQuestion(kind, slide);
    if (!texts.line)
        return true;
    const QString text =
        tessaly::errorText("%1\nA slide can contain only one item of each type and cannot "
                           "contain an image and a video clip, or a video clip and a music "
                           "track simultaneously.\n%2")
            .arg(tessaly::errorText(texts.line), tessaly::errorText(texts.question));
    return CCommonMessageBox::question(this, editortexts::boxTitle(), text,
                                       CCommonMessageBox::Yes | CCommonMessageBox::No,
                                       CCommonMessageBox::Yes)
           == CCommonMessageBox::Yes;
}

// Picks the slide for an item, or null if a new one is needed. Take two pictures and a track
// dropped beside the slides: the first picture finds m_newSlides empty and gets null, so
// AddContentItem appends a slide. The track comes after the pictures and is tried on the slides
// made for them.
CMEE_Slide* CMEE_ContentViewMMS::GetTargetSlide(int kind)
{
    const CMEE_ConversionQueue* queue = GetConversionQueue();
    if (!queue || kind >= kBusinessCard)
        return nullptr;
    if (queue->placementMode == CMEE_ConversionQueue::PlaceOnCurrentSlide)
        return mp_currentSlide;
    // Chosen without a test for room; place() later clears what the item cannot share the slide
    // with.
    if (mp_dropTarget)
        return mp_dropTarget;
    // Takes the slides in the order of the list and stops at the first one that has room for the
    // kind.
    const auto firstFitting = [kind](const QList<CMEE_Slide*>& slides) -> CMEE_Slide* {
        for (CMEE_Slide* slide : slides) {
            if (slide->GetSlide() && placementrules::fits(kind, itemsOf(slide->GetSlide())))
                return slide;
        }
        return nullptr;
    };
    // Only carried-over items may fill gaps on slides that were there before; items dropped beside
    // the slides leave those alone.
    if (queue->placementMode == CMEE_ConversionQueue::PlaceCarriedOver) {
        if (CMEE_Slide* existing = firstFitting(mp_slidesPanel->GetSlides()))
            return existing;
    }
    return firstFitting(m_newSlides);
}

// Picks a slide, checks the size, makes a slide if none was found, then loads the file and places
// it. The message is changed only after the size has been accepted.
int CMEE_ContentViewMMS::AddContentItem(QIODevice* data, const QString& fileName,
                                        const QString& mimeType, int kind)
{
    if (!mp_mms)
        return NotAdded;
    const bool slideItem = kind < kBusinessCard;
    CMEE_Slide* target = slideItem ? GetTargetSlide(kind) : nullptr;
    CMessageSlide* slide = target ? target->GetSlide() : nullptr;

    // Comes before the new slide is made, so that a refused item leaves no empty slide behind.
    const int size = CheckMessageSize(slide, data, fileName, kind);
    if (size != Added)
        return size;

    if (slideItem && !target) {
        target = mp_slidesPanel->AddSlide(mp_mms->GetSlideCount());
        // Remembered for the rest of the run, so that later items can join this slide.
        if (target)
            m_newSlides.append(target);
        slide = target ? target->GetSlide() : nullptr;
    }
    if (slideItem && !slide)
        return NotAdded;

    AAttachmentFile* file = CMessageUtils::CreateAttachmentFile(kind);
    if (!file)
        return NotAdded;
    file->LoadFromDevice(data, fileName, mimeType);
    // Replaces what is in the way and gives the file to the message, so it must not be deleted
    // here.
    itemplacement::place(*mp_mms, slide, file);
    if (slideItem) {
        // An image leaves the music on the slide alone, while a video removes it, so the music
        // display has to follow there too.
        if (kind != kImage)
            target->Refresh_MusicItem();
        target->Refresh_MediaItem();
        target->Refresh_Detail();
        target->Refresh_Layout();
    }
    Refresh_Detail();
    refreshAfterAdding(kind);
    return Added;
}

// Updates the commands whose slots the item may have changed: a video clears image and music, so
// it touches both groups, while a business card touches none.
void CMEE_ContentViewMMS::refreshAfterAdding(int kind)
{
    switch (kind) {
    case kImage:
        UpdateImageActions();
        UpdateSlideItemActions();
        break;
    case kMusic:
        UpdateMusicActions();
        UpdateSlideItemActions();
        break;
    case kVideo:
        UpdateImageActions();
        UpdateMusicActions();
        UpdateSlideItemActions();
        break;
    default:
        break;
    }
}

bool CMEE_ContentViewMMS::isReducible(QIODevice* data, int kind) const
{
    // Just the business card is examined by its content; for any other kind the user can be sent
    // back to the conversion options.
    if (kind != kBusinessCard)
        return true;
    // A file is checked by its path, so its open state and position do not matter.
    if (auto* file = qobject_cast<QFile*>(data))
        return CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(file->fileName());
    const bool wasOpen = data->isOpen();
    if (!wasOpen && !data->open(QIODevice::ReadOnly))
        return false;
    // The whole content is read from the start, then position and open state are put back, because
    // AddContentItem loads the item from the same device afterwards.
    const qint64 position = data->pos();
    data->seek(0);
    const QByteArray content = data->readAll();
    data->seek(position);
    if (!wasOpen)
        data->close();
    return CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(content);
}

// Forecasts the size with the item in place and, above the limit, lets the creation mode and the
// user decide. Added means go ahead, NotAdded drops the item, and TooLarge sends it back to the
// option dialog.
int CMEE_ContentViewMMS::CheckMessageSize(CMessageSlide* target, QIODevice* data,
                                          const QString& fileName, int kind)
{
    if (!data || !phone() || !mp_mms)
        return NotAdded;

    // Counted as the message will be sent: the item's octets and name, and what its place adds to
    // the presentation, less what it replaces.
    const qint64 newSize =
        itemplacement::sizeAfterPlacing(*mp_mms, target, kind, fileName, data->size());
    // A message of exactly the limit still fits.
    if (newSize <= kMaxMessageSize)
        return Added;

    using Box = CCommonMessageBox;
    const QString limit = CUtils::GetSizeText(kMaxMessageSize);
    const bool reducible = isReducible(data, kind);
    const auto text = [&](const char* sentence) {
        return tessaly::errorText(sentence).arg(limit, fileName);
    };
    const QString title = editortexts::boxTitle();
    switch (GetCreationMode()) {
    case EMMSCreationModeRestricted:
        // OK leads back to the option dialog and Cancel gives up the item; in this mode no answer
        // lets the message exceed the limit.
        if (reducible) {
            return Box::information(this, title,
                                    text("The maximum size (%1) of an MMS message is exceeded "
                                         "when attaching the file \"%2\". You can select other "
                                         "conversion options to reduce the size."),
                                    Box::Ok | Box::Cancel, Box::Ok)
                           == Box::Cancel
                       ? NotAdded
                       : TooLarge;
        }
        Box::information(this, title,
                         text("The maximum size (%1) of an MMS message is exceeded when "
                              "attaching the file \"%2\"."),
                         Box::Ok);
        return NotAdded;
    case EMMSCreationModeGuided:
        if (reducible) {
            const int answer = Box::information(
                this, title,
                text("The maximum size (%1) of an MMS message is exceeded when attaching the file "
                     "\"%2\". Some phone models may not be able to show the message. Do you want "
                     "to change the conversion options to reduce the size?"),
                Box::Yes | Box::No | Box::Cancel, Box::Yes);
            // No adds the item in spite of the size, Yes goes back to the options and Cancel drops
            // it.
            return answer == Box::No ? Added : answer == Box::Yes ? TooLarge : NotAdded;
        }
        // With nothing to reduce, the choice is only between a message above the limit and leaving
        // the item out.
        return Box::information(this, title,
                                text("The maximum size (%1) of an MMS message is exceeded when "
                                     "attaching the file \"%2\". Some phone models may not be "
                                     "able to show the message. Do you want to continue?"),
                                Box::Yes | Box::No, Box::Yes)
                       == Box::No
                   ? NotAdded
                   : Added;
    // Any other mode goes above the limit without asking.
    default:
        return Added;
    }
}

void CMEE_ContentViewMMS::ConversionsFinished()
{
    // Cleared after the whole run and not after each item, since later items still need the drop
    // target and the new slides. A target left over would also draw in items of the next run.
    mp_dropTarget = nullptr;
    m_newSlides.clear();
}

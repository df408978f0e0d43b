// How a file enters an edited message: classification, the conversion rules, the option dialog,
// the queue, the conversion, and the hand-over to the view's AddContentItem.

#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/conversiondialog.h"
#include "tessaly/conversion/conversionoperation.h"
#include "tessaly/conversion/conversionprogressdialog.h"
#include "tessaly/conversion/conversionutils.h"
#include "tessaly/editor/content/contentview.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

/// An item that can be converted is judged by what it will become: the options that the user
/// chose for all items of its kind. Any other item is judged as it is.
bool judgesSource(const AMEE_ConversionData* record)
{
    return !record->isConvertible();
}

/// Keeps what a conversion writes into until its operation has ended, which after a Cancel is
/// later than the dialog.
void keepUntilEnded(QObject* operation, const std::shared_ptr<AMEE_ConversionData>& record,
                    const std::shared_ptr<QBuffer>& destination)
{
    // The lambda does nothing but hold the two shared pointers; Qt discards it with the connection
    // once the operation is destroyed. If the operation is already gone, nothing writes any more
    // and no hold is needed.
    if (operation)
        QObject::connect(operation, &QObject::destroyed, [record, destination] {});
}

} // namespace

// Takes ownership of the queue, or makes an empty one for null. Files already in it are converted
// at once, so the view needs its message beforehand: the content views answer NotAdded without
// one, and the file is then gone from the queue.
void AMEE_ContentView::SetConversionQueue(CMEE_ConversionQueue* queue)
{
    mp_queue.reset(queue ? queue : new CMEE_ConversionQueue);
    if (mp_queue->GetPendingCount() > 0)
        ProcessConversionQueue();
}

// Ownership goes to the caller and the view is left without a queue, which is why the methods here
// test mp_queue.
CMEE_ConversionQueue* AMEE_ContentView::TakeConversionQueue()
{
    return mp_queue.release();
}

// Settles the kind, checks the file, asks for options where needed and appends the file; the
// conversion itself waits for ProcessConversionQueue. On false nothing has been queued.
bool AMEE_ContentView::QueueFile(const QString& path, int slideDuration, int kind)
{
    if (!mp_queue)
        return false;

    if (kind == kDetectKind || kind == kImageOrVideo) {
        const int detected = CMessageUtils::GetMediaFileType(path);
        // A picture or video command takes only the kinds 0 and 2; a music file, kind 1, is
        // refused here although it could be attached otherwise.
        if (kind == kImageOrVideo && detected != 0 && detected != 2) {
            showCritical(tessaly::errorText("The attachment \"%1\" is not an image or video.")
                             .arg(fileNameOf(path)));
            return false;
        }
        kind = detected;
    }
    // Catches files whose type was not recognised as well as a bad kind from the caller.
    if (kind < 0 || kind >= CMEE_ConversionQueue::kKindCount) {
        showCritical(tessaly::errorText(
                         "The attachment \"%1\" cannot be attached to the message. It is not any "
                         "of the supported attachment types.")
                         .arg(fileNameOf(path)));
        return false;
    }

    const AMEE_ConversionData* model = mp_queue->templates[kind].get();
    if (!model)
        return false;
    // Works on a clone, so that the duration and the file's details stay out of the template that
    // later files start from.
    std::shared_ptr<AMEE_ConversionData> record(model->clone());
    if (!record)
        return false;
    record->SetSlideDuration(slideDuration);

    // Has to come before the dialog, because it fills the record with the details of the file.
    const int check = CheckConversion(record.get(), path);
    if (check == Refuse)
        return false;
    // Options confirmed in the dialog are accepted as they are; CheckConversion does not run a
    // second time.
    if (check == AskOptions && !ShowConversionDialog(record.get()))
        return false;
    mp_queue->pending[kind].append({path, record});
    return true;
}

// Answers Refuse, AskOptions or Accept. A convertible item whose options do not yet apply to all
// files of its kind always leads to the dialog, whether compatible or not. Otherwise a compatible
// item is accepted, and the creation mode decides about an incompatible one.
int AMEE_ContentView::CheckConversion(AMEE_ConversionData* record, const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int error = CMEE_ConversionUtils::FillOriginalInfo(record, path, mp_message);
    QApplication::restoreOverrideCursor();
    if (error != 0) {
        showCritical(CMEE_ConversionUtils::CannotAddMessage(error, record->GetDisplayName()));
        return Refuse;
    }

    const bool compatible =
        CMEE_ConversionUtils::CheckCoreCompatibility(record, judgesSource(record)).isCompatible();
    if (record->isConvertible()) {
        if (!record->IsUseWithAll())
            return AskOptions;
        if (compatible)
            return Accept;
        return askAboutUnsupported(record, true);
    }
    if (compatible)
        return Accept;
    return askAboutUnsupported(record, false);
}

/// What the creation mode makes of an item that common phones do not show.
int AMEE_ContentView::askAboutUnsupported(const AMEE_ConversionData* record, bool convertible)
{
    using Box = CCommonMessageBox;
    // Worked out again because the message text needs the details of the result, not just the yes
    // or no that CheckConversion used.
    const CompatibilityResult result =
        CMEE_ConversionUtils::CheckCoreCompatibility(record, judgesSource(record));
    const auto text = [&](const char* action) {
        const QString sentence = tessaly::errorText(action);
        return convertible ? CMEE_ConversionUtils::NotWidelySupportedMessage(
                   result, record->GetTargetName(), record->kind(), sentence)
                           : CMEE_ConversionUtils::CannotConvertMessage(
                               result, record->GetDisplayName(), record->kind(), sentence);
    };
    const QString title = editortexts::boxTitle();

    // Restricted mode never lets the item through as it is, guided mode leaves the choice to the
    // user, and any other mode accepts without asking.
    switch (m_creationMode) {
    case EMMSCreationModeRestricted:
        if (convertible) {
            return Box::information(this, title, text("You can select other conversion options."),
                                    Box::Ok | Box::Cancel, Box::Ok)
                           == Box::Cancel
                       ? Refuse
                       : AskOptions;
        }
        Box::information(this, title, text("Item cannot be added to the message."), Box::Ok);
        return Refuse;
    case EMMSCreationModeGuided:
        if (convertible) {
            const int answer =
                Box::question(this, title, text("Do you want to select other conversion options?"),
                              Box::Yes | Box::No | Box::Cancel, Box::Yes);
            // No keeps the current options, Yes opens the dialog and Cancel drops the file.
            return answer == Box::No ? Accept : answer == Box::Yes ? AskOptions : Refuse;
        }
        if (Box::question(this, title, text("Do you still want to add the item to the message?"),
                          Box::Yes | Box::No, Box::Yes)
            != Box::Yes)
            return Refuse;
        // Makes ConvertAndAdd hand over the file unconverted. The cast is allowed because the
        // record comes from CheckConversion, which holds it as non-const.
        const_cast<AMEE_ConversionData*>(record)->SetUseOriginal(true);
        return Accept;
    default:
        return Accept;
    }
}

bool AMEE_ContentView::ShowConversionDialog(AMEE_ConversionData* record)
{
    if (!mp_queue || !record)
        return false;
    std::unique_ptr<AMEE_ConversionDialog> dialog(
        CMEE_ConversionUtils::CreateConversionDialog(record, this, m_creationMode));
    if (!dialog)
        return false;

    // Override cursors are stacked, so one restore might still leave a wait cursor over the
    // dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // The accepted options become the template for this kind and so the starting point for later
    // files. Files already queued keep their own records.
    if (AMEE_ConversionData* model = mp_queue->templates[record->kind()].get())
        model->copyFrom(record);
    return true;
}

// Works through the kinds in ascending order, pictures first, then music and video. Music
// therefore finds the slides that the pictures before it have made.
void AMEE_ContentView::ProcessConversionQueue()
{
    if (!mp_queue)
        return;
    for (int kind = 0; kind < CMEE_ConversionQueue::kKindCount; ++kind) {
        // Both conditions are tested anew each round: ConvertAndAdd may put the file back into
        // this list, and the dialogs it opens run event loops in which the queue can be taken
        // away.
        while (mp_queue && !mp_queue->pending[kind].isEmpty()) {
            // Copied and removed before the conversion starts, so that a nested run cannot take
            // the same file again.
            const CMEE_ConversionQueue::Entry entry = mp_queue->pending[kind].takeFirst();
            ConvertAndAdd(entry.path, entry.record);
        }
    }
    // Reached even if nothing was pending, so that the view always drops its placement state.
    ConversionsFinished();
}

void AMEE_ContentView::ConvertAndAdd(const QString& path,
                                     const std::shared_ptr<AMEE_ConversionData>& record)
{
    if (!mp_operations || !record)
        return;

    int result = NotAdded;
    if (record->IsUseOriginal()) {
        QFile file(path);
        result =
            AddContentItem(&file, record->GetTargetName(), record->GetMimeType(), record->kind());
    } else {
        result = convertAndAddItem(path, record);
    }
    // Only TooLarge gives the file another try; after NotAdded it is gone, as it has already left
    // the queue.
    if (result == TooLarge)
        RequeueWithOtherOptions(record.get(), path);
}

int AMEE_ContentView::convertAndAddItem(const QString& path,
                                        const std::shared_ptr<AMEE_ConversionData>& record)
{
    auto destination = std::make_shared<QBuffer>();
    // A guarded pointer, because the operation may be destroyed while the progress dialog runs;
    // keepUntilEnded then receives null.
    QPointer<AMEE_ConversionOperation> operation = CMEE_ConversionUtils::CreateConversionOperation(
        this, mp_operations.get(), path, destination.get(), record.get());
    if (!operation)
        return NotAdded;

    CMEE_ConversionProgressDialog progress(this);
    progress.SetOperation(mp_operations.get(), mp_context, operation,
                          QCoreApplication::translate(
                              "Header text", "Converting the file \"%1\"...", "%1 is the file name")
                              .arg(record->GetDisplayName()));
    CUtils::CenterToParent(&progress);
    const bool converted = progress.exec() == QDialog::Accepted;
    const int error = progress.errorCode();
    // Must come before the returns below: after a Cancel the operation may still write into the
    // buffer and the record, which would otherwise end with this function.
    keepUntilEnded(operation, record, destination);

    if (converted)
        return AddContentItem(destination.get(), record->GetTargetName(), record->GetMimeType(),
                              record->kind());
    // Not accepted and no error, as after a Cancel, needs no message.
    if (error != 0)
        showCritical(CMEE_ConversionUtils::CannotAddMessage(error, record->GetDisplayName()));
    return NotAdded;
}

void AMEE_ContentView::RequeueWithOtherOptions(const AMEE_ConversionData* record,
                                               const QString& path)
{
    if (!mp_queue || !record)
        return;
    // The dialog edits a copy, so the record of the attempt that has just ended is not changed.
    std::shared_ptr<AMEE_ConversionData> copy(record->clone());
    if (!copy || !ShowConversionDialog(copy.get()))
        return;
    // Put at the front, so that the loop in ProcessConversionQueue takes this file next, before
    // the others of its kind.
    mp_queue->pending[copy->kind()].prepend({path, copy});
}

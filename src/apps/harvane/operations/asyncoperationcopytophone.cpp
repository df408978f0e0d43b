/*
 * Copies one file to the phone within one file-system session, asking before it replaces a file
 * and falling back once to the alternate folder. run() drives the work: copy() opens the session
 * and repeats copyAskingToOverwrite(), then run() turns the final code into a message, the signals
 * and the end report, in that order. Cleanup of a converted file is shared through m_ran: run()
 * does it at its end, the destructor only when run() never started.
 */
#include "harvane/operations/asyncoperationcopytophone.h"

#include "harvane/devices/device.h"
#include "harvane/operations/asyncoperationconvert.h"
#include "harvane/operations/phonetransfers.h"

#include "phone/apiscope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace harvane {
namespace {

using namespace phone;

/// The result of a copy that could not even begin: none of the codes that have a message.
constexpr Code kCopyNotBegun = ESARV_UNKNOWN_ERROR;

bool isMissingFolder(Code code)
{
    return code == ESARV_CURRENT_FOLDER_NOT_FOUND || code == ESARV_FOLDER_NOT_FOUND;
}

/// A phone folder as the user knows it: without the two leading backslashes and the file part.
QString shownFolder(const QString& folder)
{
    // The cut keeps the closing backslash: for \\Phone\Music\a.mp3 the last backslash is at index
    // 13, so 12 characters from index 2 give Phone\Music\.
    return folder.mid(2, folder.lastIndexOf(u'\\') - 1);
}

/// Whether `path` lies below the temporary folder, where conversions write.
bool isTemporary(const QString& path)
{
    const QString temporary =
        QDir::fromNativeSeparators(QellAsyncOperationConvert::temporaryFolder());
    // The added slash keeps a sibling such as /tmp2 from matching /tmp. Without the empty check,
    // an empty folder would leave a bare slash as the prefix.
    return !temporary.isEmpty() && QDir::fromNativeSeparators(path).startsWith(temporary + u'/');
}

} // namespace

// A null device gives an empty serial. The target is stored twice because copy() may replace
// m_targetFolder, while failureText() still needs the first choice.
QellAsyncOperationCopyToPhone::QellAsyncOperationCopyToPhone(
    QellAsyncManager* manager, int dependency, const QString& source, const QString& targetFolder,
    const QellDevice* device, bool severalFiles, bool removeSourceWhenDone)
    : QellAsyncOperation(manager, dependency)
    , m_device(std::make_unique<QellDevice>(device ? device->serialNumber() : QString(), QString(),
                                            QString(), QString()))
    , m_sourcePath(source)
    , m_targetFolder(targetFolder)
    , m_removeSource(removeSourceWhenDone)
    , m_severalFiles(severalFiles)
    , m_firstTargetFolder(targetFolder)
{
    m_resourceName = "PhoneOperation";
    m_kind = CopyToPhone;
}

/// A copy that was dropped before it ran still removes the converted file.
QellAsyncOperationCopyToPhone::~QellAsyncOperationCopyToPhone()
{
    if (!m_ran)
        removeConvertedSource();
}

void QellAsyncOperationCopyToPhone::cancel()
{
    QellAsyncOperation::cancel();
    m_device->setCancel(true);
}

void QellAsyncOperationCopyToPhone::onCancelled()
{
    emit Sig_operationCancelled(operationId());
}

void QellAsyncOperationCopyToPhone::copyProgressChanged(int progress)
{
    if (progress <= 100)
        emit Sig_progress(operationId(), progress);
}

void QellAsyncOperationCopyToPhone::run()
{
    const phone::ApiScope files(phone::Api::Files);
    // Set even when the operation was cancelled beforehand, because the removal at the end of
    // run() takes place in that case too.
    m_ran = true;
    if (!isCancelled()) {
        // A direct connection runs the slot in the thread that emits the progress, so no event
        // loop is needed while the copy blocks.
        connect(m_device.get(), &QellDevice::progressChanged, this,
                &QellAsyncOperationCopyToPhone::copyProgressChanged, Qt::DirectConnection);
        // questionFileName() looks for the native separator, so the path must be converted before
        // copy().
        m_sourcePath = QDir::toNativeSeparators(m_sourcePath);
        // A declined overwrite comes back as ESARV_FILE_ALREADY_EXIST: it gets no message, but is
        // still reported as failed.
        const Code result = copy();
        // The drop's summary waits for this report only: the user reads why the file did not
        // go before the summary, not under it.
        if (result != SARV_OK && result != ESARV_FILE_ALREADY_EXIST && !isCancelled()) {
            cancelChain();
            message(failureText(result, m_targetFolder, m_firstTargetFolder, m_alternateTried), 1);
        }
        if (result == SARV_OK) {
            // After a fallback this is the alternate folder, so the summary names the place that
            // really received the file.
            emit Sig_fileSent(m_targetFolder);
            emit Sig_operationSuccess(operationId());
        } else {
            emit Sig_operationFailed(operationId());
        }
    }
    removeConvertedSource();
    emit Sig_operationFinished(operationId());
}

Code QellAsyncOperationCopyToPhone::copy()
{
    if (!PhoneTransfers::openSession(*m_device))
        return kCopyNotBegun;
    // A cancel may arrive while the session is being opened. From here on each way out must close
    // the session.
    if (isCancelled()) {
        m_device->closeFS();
        return kCopyNotBegun;
    }
    // Runs at most twice: a missing target switches to the alternate and sets m_alternateTried,
    // and the second result is returned whatever it is.
    for (;;) {
        const Code result = copyAskingToOverwrite();
        if (isMissingFolder(result) && !m_alternateTried && !m_alternateFolder.isEmpty()) {
            m_targetFolder = m_alternateFolder;
            m_alternateTried = true;
            continue;
        }
        m_device->closeFS();
        return result;
    }
}

Code QellAsyncOperationCopyToPhone::copyAskingToOverwrite()
{
    // The first attempt forbids overwriting, so the phone itself tells whether the file exists;
    // only an accepted question repeats the copy with overwriting allowed.
    Code result = m_device->copyToPhone(m_sourcePath, m_targetFolder, false);
    if (result != ESARV_FILE_ALREADY_EXIST)
        return result;
    const QString question =
        tr("[The file %1 already exists. Do you want to overwrite the existing file?]")
            .arg(PhoneTransfers::questionFileName(m_sourcePath));
    const int answer = message(question, PhoneTransfers::overwriteButtons(m_severalFiles));
    if (PhoneTransfers::overwriteAccepted(answer))
        result = m_device->copyToPhone(m_sourcePath, m_targetFolder, true);
    return result;
}

QString QellAsyncOperationCopyToPhone::failureText(Code code, const QString& targetFolder,
                                                   const QString& firstTargetFolder,
                                                   bool alternateTried)
{
    switch (code) {
    case ESARV_MEMORY_FULL:
        return tr("There is not enough space available in the target folder or drive. Free up "
                  "some space, or select another target folder or drive by clicking Settings > "
                  "Settings... in the Harvane main window.");
    case ESARV_CONNECTION_LOST:
        return tr("[Connection to the phone was lost.]");
    case ESARV_FILE_TOO_BIG_DEVICE:
        // After a fallback the text names the folder first asked for, which was the one found
        // missing.
        if (alternateTried)
            return tr("[The phone folder %1 was not found.]").arg(shownFolder(firstTargetFolder));
        return tr("There is not enough space available in the target folder or drive (%1). Free "
                  "up some space, or select another target folder or drive by clicking Settings "
                  "> Settings... in the Harvane main window.")
            .arg(shownFolder(targetFolder));
    case ESARV_CURRENT_FOLDER_NOT_FOUND:
    case ESARV_FOLDER_NOT_FOUND:
        return tr("[The phone folder %1 was not found.]").arg(shownFolder(targetFolder));
    default:
        return tr("[Unable to copy the file on the phone.]");
    }
}

/// The converted file and its conversion's folder go in every case; a user's own file never.
void QellAsyncOperationCopyToPhone::removeConvertedSource()
{
    // The flag alone is not enough: the path must also lie in the temporary folder.
    if (!m_removeSource || !isTemporary(m_sourcePath))
        return;
    QFile::remove(m_sourcePath);
    // The file has to go first, since rmdir() removes only an empty folder; one that holds
    // anything else stays.
    QDir().rmdir(QFileInfo(m_sourcePath).absolutePath());
}

} // namespace harvane

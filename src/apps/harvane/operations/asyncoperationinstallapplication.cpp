/*
 * Installs one package on the phone, with a question when the phone already has the file. run()
 * opens the session and hands it to install(), which closes it on each of its paths, so run() must
 * not use the session afterwards. Messages come before the success or failure signal, and the
 * finished signal is sent last, even for an operation that was cancelled before it began.
 */
#include "harvane/operations/asyncoperationinstallapplication.h"

#include "harvane/devices/device.h"
#include "harvane/operations/phonetransfers.h"

#include "phone/apiscope.h"

#include <QDir>
#include <QFileInfo>

namespace harvane {
namespace {

using namespace phone;

/// The result of an installation whose session could not be opened.
constexpr Code kSessionNotOpened = ESARV_UNKNOWN_ERROR;

} // namespace

// The dependency of -1 means that it waits for no other operation, unlike a copy that follows a
// conversion. A null device leaves the serial empty.
QellAsyncOperationInstallApplication::QellAsyncOperationInstallApplication(
    QellAsyncManager* manager, const QString& package, const QString& targetFolder,
    const QellDevice* device, bool severalFiles)
    : QellAsyncOperation(manager, -1)
    , m_device(std::make_unique<QellDevice>(device ? device->serialNumber() : QString(), QString(),
                                            QString(), QString()))
    , m_packagePath(package)
    , m_targetFolder(targetFolder)
    , m_severalFiles(severalFiles)
{
    m_resourceName = "PhoneOperation";
    m_kind = InstallApplication;
}

// Defined here because destroying the unique_ptr needs the complete QellDevice, which the header
// only declares.
QellAsyncOperationInstallApplication::~QellAsyncOperationInstallApplication() = default;

void QellAsyncOperationInstallApplication::cancel()
{
    QellAsyncOperation::cancel();
    // The base call alone would not reach the device object, which may be busy with the
    // installation.
    m_device->setCancel(true);
}

void QellAsyncOperationInstallApplication::onCancelled()
{
    emit Sig_operationCancelled(operationId());
}

void QellAsyncOperationInstallApplication::copyProgressChanged(int progress)
{
    // Larger values are dropped, not clamped to 100.
    if (progress <= 100)
        emit Sig_progress(operationId(), progress);
}

void QellAsyncOperationInstallApplication::run()
{
    const phone::ApiScope files(phone::Api::Files);
    if (!isCancelled()) {
        connect(m_device.get(), &QellDevice::progressChanged, this,
                &QellAsyncOperationInstallApplication::copyProgressChanged, Qt::DirectConnection);
        // questionFileName() cuts at the native separator, so this must precede install().
        m_packagePath = QDir::toNativeSeparators(m_packagePath);
        const bool opened = PhoneTransfers::openSession(*m_device);
        // When the session did not open there is nothing to close, and install() is skipped.
        const Code result = opened ? install() : kSessionNotOpened;
        // Told before the report that releases the drop's summary, as a failed copy is.
        if (!opened) {
            cancelChain();
            message(tr("[Unable to install the application %1 on the phone.]")
                        .arg(QFileInfo(m_packagePath).fileName()),
                    1);
        }
        if (result == SARV_OK) {
            emit Sig_fileSent(m_targetFolder);
            emit Sig_operationSuccess(operationId());
        } else {
            emit Sig_operationFailed(operationId());
        }
    }
    emit Sig_operationFinished(operationId());
}

/// Needs the open session, and closes it.
Code QellAsyncOperationInstallApplication::install()
{
    if (isCancelled()) {
        m_device->closeFS();
        // run() treats this like any other failure code: it sends the failed signal without a
        // text.
        return ESARV_CANCELLED;
    }
    Code result = m_device->installApplication(m_packagePath, m_targetFolder, false);
    if (result == ESARV_FILE_ALREADY_EXIST) {
        const QString question =
            tr("[The file %1 already exists. Do you want to overwrite the existing file?]")
                .arg(PhoneTransfers::questionFileName(m_packagePath));
        const int answer = message(question, PhoneTransfers::overwriteButtons(m_severalFiles));
        // If the user declines, the result stays ESARV_FILE_ALREADY_EXIST and the package counts
        // as failed.
        if (PhoneTransfers::overwriteAccepted(answer))
            result = m_device->installApplication(m_packagePath, m_targetFolder, true);
    }
    // Checked after the second attempt, so it covers the size error of either one.
    if (result == ESARV_FILE_TOO_BIG_DEVICE)
        message(tr("%1 cannot be installed on the phone. The file size is too big.")
                    .arg(QFileInfo(m_packagePath).fileName()),
                1);
    m_device->closeFS();
    return result;
}

} // namespace harvane

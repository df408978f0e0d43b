#include "ostrel/filedialog/phonetransfer.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/filedialog/phonefolders.h"

#include "phone/api/codes.h"
#include "phone/api/devices.h"
#include "phone/api/files.h"
#include "phone/devicemanager.h"
#include "phone/filesession.h"
#include "phone/phonepath.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <array>
#include <atomic>

namespace ostrel {

namespace {

constexpr std::uint32_t kUploadTitle = 89;
constexpr std::uint32_t kDownloadTitle = 88;
/// A notification state that asks the copy to stop.
constexpr std::uint32_t kStopState = 8192;

struct CodeMapping
{
    std::uint32_t code;
    std::uint32_t result;
};

constexpr std::array kMappings{
    CodeMapping{0x80100020, 0x80004252}, CodeMapping{0x80200006, 0x80004250},
    CodeMapping{0x80300001, 0x80004360}, CodeMapping{0x80400001, 0x80006002},
    CodeMapping{0x80400002, 0x80006002}, CodeMapping{0x80400003, 0x8000600F},
    CodeMapping{0x80400004, 0x80006003}, CodeMapping{0x80400006, 0x80004361},
    CodeMapping{0x80400007, 0x80006005}, CodeMapping{0x80400008, 0x8000434D}};

/// Hears the copy's progress on the layer's thread and shows it on the window's.
class CFSNotify : public phone::IFSAPINotify
{
public:
    explicit CFSNotify(QProgressDialog* window)
        : m_window(window)
    {}

    void Cancel() { m_cancelled = true; }

    phone::Code OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t,
                           std::uint32_t) override
    {
        if (state == kStopState || m_cancelled)
            return phone::ESARV_CANCELLED;
        // A finished copy is shown once, until it reports less again.
        if (percent >= 100 && std::exchange(m_reportedAll, true))
            return phone::SARV_OK;
        if (percent < 100)
            m_reportedAll = false;
        QMetaObject::invokeMethod(m_window, [window = m_window, percent] {
            if (window)
                window->setValue(int(std::min<std::uint32_t>(percent, 100)));
        });
        return phone::SARV_OK;
    }

private:
    QPointer<QProgressDialog> m_window;
    std::atomic<bool> m_cancelled = false;
    bool m_reportedAll = false;
};

phone::Code copy(const phone::FileSession& session, const MirrorParts& parts, const QString& pcFile,
                 TransferDirection direction)
{
    const phone::PhonePath folder(parts.phoneFolder);
    if (direction == TransferDirection::Upload)
        return session.copyToPhone(pcFile, folder, phone::Overwrite::Yes);
    return session.copyToPc(folder / parts.fileName, QFileInfo(pcFile).absolutePath(),
                            phone::Overwrite::Yes);
}

/// Runs the copy on a thread of its own while the progress window shows, and gives its code.
phone::Code copyWithProgress(const phone::FileSession& session, const MirrorParts& parts,
                             const QString& pcFile, QWidget* parent, TransferDirection direction)
{
    QProgressDialog window(parent);
    window.setWindowTitle(
        Ostrel_LoadString(direction == TransferDirection::Upload ? kUploadTitle : kDownloadTitle));
    window.setLabelText(parts.fileName);
    window.setRange(0, 100);
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    CFSNotify notify(&window);
    phone::Result<phone::Registration> listening = session.listen(&notify);
    QObject::connect(&window, &QProgressDialog::canceled, [&] {
        notify.Cancel();
        session.cancel();
    });

    phone::Code code = phone::SARV_OK;
    QEventLoop loop;
    QThread* worker = QThread::create([&] { code = copy(session, parts, pcFile, direction); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    window.show();
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    listening = phone::Registration();
    window.hide();
    return code;
}

} // namespace

HRESULT MapTransferResult(std::int32_t code)
{
    if (code == 0)
        return 0;
    for (const CodeMapping& mapping : kMappings)
        if (std::uint32_t(code) == mapping.code)
            return HRESULT(mapping.result);
    return kTransferFailed;
}

HRESULT TransferPhoneFile(const QString& path, QWidget* parent, TransferDirection direction)
{
    if (CFD_GetFolderType(path) != CFD_FOLDER_PHONE)
        return 0;
    const MirrorParts parts = SplitMirrorPath(path);
    if (parts.phoneId.isEmpty())
        return kTransferFailed;

    if (const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open())
        manager->listSuitePhones();
    const phone::Result<phone::FileSession> session = phone::FileSession::open(parts.phoneId);
    if (!session)
        return MapTransferResult(session.error());
    return MapTransferResult(copyWithProgress(*session, parts, path, parent, direction));
}

} // namespace ostrel

namespace {

ostrel::HRESULT prepareAndTransfer(const QString& path, QWidget* parent,
                                   ostrel::TransferDirection direction)
{
    // A failed preparation is a failure, never a success.
    if (!ostrel::LoadFileDialogResources())
        return ostrel::kTransferFailed;
    return ostrel::TransferPhoneFile(path, parent, direction);
}

} // namespace

ostrel::HRESULT CFD_DownloadFile(const QString& path, QWidget* parent)
{
    return prepareAndTransfer(path, parent, ostrel::TransferDirection::Download);
}

ostrel::HRESULT CFD_UploadFile(const QString& path, QWidget* parent)
{
    return prepareAndTransfer(path, parent, ostrel::TransferDirection::Upload);
}

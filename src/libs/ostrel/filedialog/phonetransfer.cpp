#include "ostrel/filedialog/phonetransfer.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/filedialog/phonefolders.h"

#include "corbane/filedialogs/tree/backgroundwork.h"
#include "phone/api/codes.h"
#include "phone/api/devices.h"
#include "phone/api/files.h"
#include "phone/devicemanager.h"
#include "phone/filesession.h"
#include "phone/phonepath.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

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

/// Hears the copy's progress on the layer's thread and shows it on the window's. Cancel() may
/// come from any thread: it ends the phone's call of the session that copies, and every later
/// notification answers that the copy is to stop.
class CFSNotify : public phone::IFSAPINotify
{
public:
    explicit CFSNotify(QProgressBar* bar)
        : m_bar(bar)
    {}

    void Cancel()
    {
        m_cancelled = true;
        const std::lock_guard lock(m_mutex);
        if (m_session)
            m_session->cancel();
    }

    bool IsCancelled() const { return m_cancelled; }

    /// The session that copies, for as long as the object lives.
    class Attachment
    {
    public:
        Attachment(CFSNotify& notify, const phone::FileSession& session)
            : m_notify(notify)
        {
            m_notify.SetSession(&session);
        }
        ~Attachment() { m_notify.SetSession(nullptr); }
        Q_DISABLE_COPY_MOVE(Attachment)

    private:
        CFSNotify& m_notify;
    };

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
        // The window may go while the copy still runs: the bar is looked for on its own thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [bar = m_bar, percent] {
            if (bar)
                bar->setValue(int(std::min<std::uint32_t>(percent, 100)));
        });
        return phone::SARV_OK;
    }

private:
    void SetSession(const phone::FileSession* session)
    {
        const std::lock_guard lock(m_mutex);
        m_session = session;
    }

    QPointer<QProgressBar> m_bar;
    std::atomic<bool> m_cancelled = false;
    bool m_reportedAll = false;
    std::mutex m_mutex;
    const phone::FileSession* m_session = nullptr;
};

/// One copy as the thread that makes it holds it: the thread may outlive the window.
struct CopyRequest
{
    MirrorParts parts;
    QString pcFile;
    TransferDirection direction;
};

phone::Code copy(const phone::FileSession& session, const CopyRequest& request)
{
    const phone::PhonePath folder(request.parts.phoneFolder);
    if (request.direction == TransferDirection::Upload)
        return session.copyToPhone(request.pcFile, folder, phone::Overwrite::Yes);
    return session.copyToPc(folder / request.parts.fileName,
                            QFileInfo(request.pcFile).absolutePath(), phone::Overwrite::Yes);
}

/// Everything that waits for the phone: its list, its file system and the copy.
phone::Code copyOnThePhone(const CopyRequest& request, CFSNotify& notify)
{
    if (const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open())
        manager->listSuitePhones();
    const phone::Result<phone::FileSession> session =
        phone::FileSession::open(request.parts.phoneId);
    if (!session)
        return session.error();
    const phone::Result<phone::Registration> listening = session->listen(&notify);
    const CFSNotify::Attachment attached(notify, *session);
    if (notify.IsCancelled())
        return phone::ESARV_CANCELLED;
    return copy(*session, request);
}

/// The progress window of one copy, which makes the copy in the background and stays until the
/// copy has ended, so that nothing beneath it changes meanwhile. Cancel, Escape and a close end
/// the copy rather than the window; the window's deletion, as with its parent's, stops the copy
/// and drops its answer.
class CopyProgress : public QDialog
{
public:
    CopyProgress(QWidget* parent, TransferDirection direction, const QString& fileName)
        : QDialog(parent)
        , m_bar(new QProgressBar(this))
        , m_notify(std::make_shared<CFSNotify>(m_bar))
    {
        setWindowTitle(Ostrel_LoadString(direction == TransferDirection::Upload ? kUploadTitle
                                                                                : kDownloadTitle));
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        auto* const name = new QLabel(this);
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(kNameWidth);
        name->setText(name->fontMetrics().elidedText(fileName, Qt::ElideMiddle, kNameWidth));
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &CopyProgress::reject);
        auto* const column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        column->addWidget(name);
        column->addWidget(m_bar);
        column->addWidget(buttons);
    }

    void Start(CopyRequest request, TransferDone done)
    {
        m_done = std::move(done);
        show();
        m_work.start(
            [request = std::move(request), notify = m_notify](std::stop_token stop) {
                const std::stop_callback stopping(stop, [&notify] { notify->Cancel(); });
                return MapTransferResult(copyOnThePhone(request, *notify));
            },
            [this](HRESULT result) { Finish(result); });
    }

    void reject() override { m_notify->Cancel(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        reject();
    }

private:
    /// The name of the file takes this many pixels at most; a longer one loses its middle.
    static constexpr int kNameWidth = 360;

    /// The answer goes out from the event loop, once the window has gone, so that whatever the
    /// caller does with it cannot reach into this window.
    void Finish(HRESULT result)
    {
        hide();
        deleteLater();
        QObject* const receiver = parent() ? parent() : QCoreApplication::instance();
        QMetaObject::invokeMethod(
            receiver, [done = std::move(m_done), result] { done(result); }, Qt::QueuedConnection);
    }

    QProgressBar* m_bar;
    std::shared_ptr<CFSNotify> m_notify;
    TransferDone m_done;
    /// Last, so that the copy stops before anything that it reports to goes.
    corbane::BackgroundWork m_work;
};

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

void TransferPhoneFile(const QString& path, QWidget* parent, TransferDirection direction,
                       TransferDone done)
{
    if (CFD_GetFolderType(path) != CFD_FOLDER_PHONE)
        return done(0);
    MirrorParts parts = SplitMirrorPath(path);
    if (parts.phoneId.isEmpty())
        return done(kTransferFailed);
    auto* const window = new CopyProgress(parent, direction, parts.fileName);
    window->Start({std::move(parts), path, direction}, std::move(done));
}

} // namespace ostrel

namespace {

void prepareAndTransfer(const QString& path, QWidget* parent, ostrel::TransferDirection direction,
                        ostrel::TransferDone done)
{
    // A failed preparation is a failure, never a success.
    if (!ostrel::LoadFileDialogResources())
        return done(ostrel::kTransferFailed);
    ostrel::TransferPhoneFile(path, parent, direction, std::move(done));
}

} // namespace

void CFD_DownloadFile(const QString& path, QWidget* parent, ostrel::TransferDone done)
{
    prepareAndTransfer(path, parent, ostrel::TransferDirection::Download, std::move(done));
}

void CFD_UploadFile(const QString& path, QWidget* parent, ostrel::TransferDone done)
{
    prepareAndTransfer(path, parent, ostrel::TransferDirection::Upload, std::move(done));
}

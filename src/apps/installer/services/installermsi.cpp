/*
 * Runs package installs, repairs, removals, external programs and the cache clean-up on one worker
 * thread. The Request methods fill a Request and queue() it; run() takes them in order, and each
 * run method blocks until its work ends, then posts a result message to the target. During a
 * package run the installer layer calls handleMessage(), which feeds the progress model or posts a
 * question and waits for its answer. Cancelling is a shared flag that the progress replies and the
 * clean-up look at.
 */
#include "installer/services/installermsi.h"

#include "installer/services/progressmodel.h"

#include "platform/commandline.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/program.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <chrono>

namespace installer {
namespace {

namespace msi = platform::msi;

/// Fatal exit, error, warning, user, files in use, resolve source, out of disk space, action
/// start, progress, initialise, terminate, show dialog and restart-manager files in use.
constexpr std::uint32_t kMessageFilter = 0x020075EF;
// The limit keeps a question that nobody answers from holding the worker, and with it the
// destructor's join, for good.
constexpr auto kAnswerWait = std::chrono::minutes(15);
/// The answer of a question's No button.
constexpr int kNoAnswered = 7;
constexpr int kWindowFirstLookMilliseconds = 1000;
constexpr int kWindowLookMilliseconds = 3000;

/// A blank, the name, "=" and the value in quotes; nothing for an empty value. A quote in the
/// value is doubled, so that it cannot end it.
QString property(const QString& name, const QString& value)
{
    // In Windows Installer NAME="" clears a property, so an empty value is left out and the
    // package keeps its own default.
    if (value.isEmpty())
        return {};
    return u' ' + name + QStringLiteral("=\"")
           + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

CInstallerMsi::CInstallerMsi(IMessageTarget* target, bool enable)
    : m_target(target)
    , m_progress(std::make_unique<ProgressModel>())
{
    // The model knows nothing of the target and reaches it through these two callbacks. They hold
    // `this`, which works because the object cannot be copied and owns the model.
    m_progress->post = [this](std::uint32_t message, std::uint64_t value, bool forward) {
        WindowMessage posted;
        posted.id = message;
        posted.wParam = std::uintptr_t(value);
        posted.lParam = forward ? 1 : 0;
        post(posted);
    };
    m_progress->cancelRequested = [this] { return m_cancelRequested.load(); };
    if (!enable)
        return;
    // The layer's own windows are turned off, so its messages reach the user only through
    // handleMessage().
    msi::setInternalUi(msi::UiLevel::None);
    msi::setExternalUi(
        [this](std::uint32_t type, const QString& text) { return handleMessage(type, text); },
        kMessageFilter);
    // The worker starts last, because from here on it may use the handler, the progress model and
    // the queue.
    m_worker = std::thread([this] { run(); });
}

CInstallerMsi::~CInstallerMsi()
{
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // wait condition and going to sleep.
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // A request in progress runs to its end first, so this can take long; requests still in the
    // queue are dropped.
    if (m_worker.joinable())
        m_worker.join();
    if (m_worker.get_id() == std::thread::id() && m_target)
        msi::setExternalUi({}, 0);
}

void CInstallerMsi::post(WindowMessage message)
{
    if (m_target)
        m_target->PostMessage(std::move(message));
}

void CInstallerMsi::postResult(std::uint32_t result, std::uint32_t done, std::uint32_t failed)
{
    WindowMessage message;
    // On success wParam says whether a restart is needed, 1 or 0; on failure it carries the error
    // code itself.
    if (msi::succeeded(result)) {
        message.id = done;
        message.wParam = result == msi::kRebootRequired ? 1 : 0;
    } else {
        message.id = failed;
        message.wParam = result;
    }
    post(message);
}

void CInstallerMsi::queue(Request request)
{
    // A cancel meant for earlier work must not stop the new request.
    m_cancelRequested = false;
    {
        std::lock_guard guard(m_mutex);
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_all();
}

void CInstallerMsi::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            // Stopping is part of the condition, since otherwise an idle worker would sleep on and
            // the destructor's join would never return.
            m_wake.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
            if (m_stopping)
                return;
            // The request is moved out and the lock released before the work starts, so that
            // queue() does not block for the length of an installation.
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        switch (request.kind) {
        case RequestKind::Install:
            runInstall(request);
            break;
        case RequestKind::Uninstall:
            runUninstall(request);
            break;
        case RequestKind::Repair:
            runRepair(request);
            break;
        case RequestKind::RunExe:
            runExe(request);
            break;
        case RequestKind::CleanCache:
            runCleanCache(request);
            break;
        }
    }
}

bool CInstallerMsi::RequestInstall(const QString& packageFile, const QString& installDir,
                                   const QString& installerExeDir, const QString& installerExe,
                                   const QString& baseCommandLine, const QString& transforms,
                                   const QString& logPath)
{
    if (packageFile.isEmpty())
        return false;
    Request request{RequestKind::Install};
    request.packagePath = packageFile;
    // Each property() brings its own leading blank, so the parts join without separators and empty
    // ones leave no trace.
    request.commandLine =
        baseCommandLine + property("INSTALLDIR", installDir) + property("TRANSFORMS", transforms)
        + property("INSTALLEREXEDIR", installerExeDir) + property("INSTALLEREXE", installerExe);
    request.logPath = logPath;
    queue(std::move(request));
    return true;
}

// True means only that the request was queued. The outcome comes later as IWM_REPAIR_DONE or
// IWM_REPAIR_FAILED.
bool CInstallerMsi::RequestRepair(const QString& productCode, const QString& reinstallMode,
                                  const QString& installerExeDir, const QString& installerExe,
                                  const QString& logPath)
{
    Request request{RequestKind::Repair};
    request.productCode = productCode;
    request.commandLine = property("REINSTALLMODE", reinstallMode)
                          + property("INSTALLEREXEDIR", installerExeDir)
                          + property("INSTALLEREXE", installerExe);
    request.logPath = logPath;
    queue(std::move(request));
    return true;
}

bool CInstallerMsi::RequestUninstall(const QString& productCode, const QString&, const QString&,
                                     const QString& logPath)
{
    Request request{RequestKind::Uninstall};
    request.productCode = productCode;
    request.logPath = logPath;
    queue(std::move(request));
    return true;
}

bool CInstallerMsi::RequestRunExe(const QString& displayName, const QString& commandLine,
                                  int timeoutMs, const QString& windowTitle)
{
    if (displayName.isEmpty() || timeoutMs == 0)
        return false;
    Request request{RequestKind::RunExe};
    // The display name travels in packagePath; runExe() does not open it, but returns it as the
    // text of its messages.
    request.packagePath = displayName;
    request.commandLine = commandLine;
    request.exeTimeout = timeoutMs;
    request.exeWindowTitle = windowTitle;
    queue(std::move(request));
    return true;
}

void CInstallerMsi::RequestCleanCache(const QString& folder, const QString& keepProductCode)
{
    Request request{RequestKind::CleanCache};
    request.cacheFolder = folder;
    request.cacheKeepCode = keepProductCode;
    queue(std::move(request));
}

void CInstallerMsi::Cancel()
{
    // Nothing is interrupted here. A package run ends when its next progress message is answered
    // with kCancel, and the clean-up stops before its next folder; runExe() does not read the
    // flag.
    m_cancelRequested = true;
}

bool CInstallerMsi::IsCancelRequested()
{
    return m_cancelRequested;
}

void CInstallerMsi::SetLogOptions(MsiLogOptions options)
{
    m_logOptions = options;
}

void CInstallerMsi::enableLog(const Request& request)
{
    // Logging is set anew for each package run, so a request without a path does not go on writing
    // to the log of the one before. The options are those in force when the run starts, not when
    // it was queued.
    if (request.logPath.isEmpty())
        msi::enableLog(0, {}, false);
    else
        msi::enableLog(m_logOptions.mode, request.logPath, m_logOptions.append);
}

void CInstallerMsi::runInstall(const Request& request)
{
    enableLog(request);
    const std::uint32_t result =
        msi::installProduct(request.packagePath, request.commandLine + QStringLiteral(" EXTUI=1"));
    postResult(result, IWM_INSTALL_DONE, IWM_INSTALL_FAILED);
}

void CInstallerMsi::runRepair(const Request& request)
{
    enableLog(request);
    // A repair configures the product as locally installed once more, and REINSTALL=ALL makes that
    // cover all its features.
    const std::uint32_t result =
        msi::configureProduct(request.productCode, 0, msi::InstallState::Local,
                              request.commandLine + QStringLiteral(" REINSTALL=ALL EXTUI=1"));
    postResult(result, IWM_REPAIR_DONE, IWM_REPAIR_FAILED);
}

void CInstallerMsi::runUninstall(const Request& request)
{
    enableLog(request);
    const std::uint32_t result = msi::configureProduct(
        request.productCode, 0, msi::InstallState::Absent, QStringLiteral("EXTUI=1"));
    postResult(result, IWM_UNINSTALL_DONE, IWM_UNINSTALL_FAILED);
}

/// A window's title, as the desktop's window list gives it; none without a display.
static bool windowExists(const QString& title)
{
    QProcess lookup;
    // The search takes a regular expression, so the title is escaped and anchored: "Setup (1)"
    // then matches just that title, not a longer one containing it.
    lookup.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"),
                  QStringLiteral("^") + QRegularExpression::escape(title) + u'$'});
    // A missing tool, a timeout of two seconds or a failed search all count as no window, which
    // ends the wait in runExe().
    return lookup.waitForFinished(2000) && lookup.exitCode() == 0
           && !lookup.readAllStandardOutput().trimmed().isEmpty();
}

void CInstallerMsi::runExe(const Request& request)
{
    QStringList arguments = platform::splitCommandLine(request.commandLine);
    WindowMessage message;
    message.text = request.packagePath;
    if (arguments.isEmpty()) {
        message.id = IWM_INSTALL_FAILED;
        post(message);
        return;
    }
    const platform::ProgramRun run =
        platform::runProgram(arguments, std::chrono::milliseconds(std::max(0, request.exeTimeout)));
    if (run.outcome != platform::ProgramRun::Ended) {
        // A program that never started is a failure with wParam 0; one that outlived its timeout
        // is reported as still running with 1.
        message.id = run.outcome == platform::ProgramRun::NotStarted ? IWM_INSTALL_FAILED
                                                                     : IWM_EXE_STILL_RUNNING;
        message.wParam = run.outcome == platform::ProgramRun::StillRunning ? 1 : 0;
        post(message);
        return;
    }
    // A program that a signal ended failed.
    const int exitCode = run.exitCode < 0 ? int(msi::kInstallFailure) : run.exitCode;
    // A package's exit code counts: a failure is reported as one.
    if (exitCode != 0 && exitCode != int(msi::kRebootInitiated)
        && exitCode != int(msi::kRebootRequired)) {
        message.id = IWM_INSTALL_FAILED;
        message.wParam = std::uintptr_t(exitCode);
        post(message);
        return;
    }
    // The program may have left its work to another process, so the request is done only when the
    // named window is gone. The first pause gives that window time to appear.
    if (!request.exeWindowTitle.isEmpty()) {
        QThread::msleep(kWindowFirstLookMilliseconds);
        int elapsed = 0;
        while (windowExists(request.exeWindowTitle)) {
            QThread::msleep(kWindowLookMilliseconds);
            elapsed += kWindowLookMilliseconds;
            // Only the pauses between looks are counted, and the program's own run time is not.
            // With a timeout of 5000 the sum goes 3000, 6000, so the wait is given up at the
            // second pause, about 7 seconds after the program ended.
            if (elapsed > request.exeTimeout) {
                message.id = IWM_EXE_STILL_RUNNING;
                message.wParam = 1;
                post(message);
                return;
            }
        }
    }
    message.id = IWM_EXE_DONE;
    post(message);
}

void CInstallerMsi::runCleanCache(const Request& request)
{
    // The message below is posted after a cancelled clean-up too.
    CleanCache(request.cacheFolder, request.cacheKeepCode, [this] { return IsCancelRequested(); });
    WindowMessage message;
    message.id = IWM_CACHE_CLEANED;
    post(message);
}

int CInstallerMsi::AskToEndPrograms(const QString& text)
{
    // The text lists programs as name and number pairs: "1: Editor 2: 4711 1: Viewer 2: 99 " gives
    // "Editor, Viewer". A program that runs twice is named once.
    static const QRegularExpression program(QStringLiteral("1: (.+?) 2: \\d+ "));
    QStringList names;
    for (const QRegularExpressionMatch& match : program.globalMatch(text))
        names.append(match.captured(1));
    names.removeDuplicates();
    // The message shares the request, so an answer that comes after the wait has ended still finds
    // its promise.
    auto request = std::make_shared<MsiMessageRequest>();
    request->text = names.join(QStringLiteral(", "));
    std::future<int> answer = request->result.get_future();
    WindowMessage message;
    message.id = IWM_PROGRAMS_RUNNING;
    message.request = request;
    post(message);
    // A run that shows no messages ends them, as does one whose question goes unanswered.
    if (answer.wait_for(kAnswerWait) != std::future_status::ready)
        return msi::kOk;
    return answer.get() == kNoAnswered ? msi::kCancel : msi::kOk;
}

int CInstallerMsi::handleMessage(std::uint32_t type, const QString& text)
{
    // The top byte is the kind of message and the lower three are the style of its box: 0x01000010
    // splits into 0x01000000 and 0x10.
    const std::uint32_t kind = type & 0xFF000000;
    switch (kind) {
    case msi::kError:
    case msi::kWarning: {
        auto request = std::make_shared<MsiMessageRequest>();
        request->style = int(type & 0x00FFFFFF);
        static const QRegularExpression prefix(QStringLiteral("^1: ID(\\d{0,260})"));
        const QRegularExpressionMatch match = prefix.match(text);
        if (match.hasMatch()) {
            // For "1: ID1234 Disk full" the match is 9 characters long, textId becomes 1234, and
            // the text starts at 10, behind the blank. Without digits, or with a number too large
            // for an int, textId is 0.
            request->textId = match.captured(1).toInt();
            request->text = text.mid(match.capturedLength() + 1);
        } else {
            request->text = text;
        }
        std::future<int> answer = request->result.get_future();
        WindowMessage message;
        message.id = IWM_MSI_MESSAGE;
        message.request = request;
        post(message);
        // The installation stands still until the answer comes; when time runs out, 0 is returned
        // instead of a button.
        if (answer.wait_for(kAnswerWait) != std::future_status::ready)
            return 0;
        return answer.get();
    }
    case msi::kRmFilesInUse:
        return AskToEndPrograms(text);
    // Unlike the restart-manager message above, this one asks nothing: the target is told that a
    // restart is needed and the run goes on.
    case msi::kFilesInUse: {
        WindowMessage message;
        message.id = IWM_REBOOT_NEEDED;
        post(message);
        return msi::kIgnore;
    }
    case msi::kActionStart:
        m_progress->ActionStart();
        return 0;
    case msi::kInitialize:
        m_progress->Reset();
        return 0;
    case msi::kTerminate:
        // The cancel belonged to the run that ends here.
        m_cancelRequested = false;
        m_progress->Reset();
        return 0;
    case msi::kProgress:
        m_progress->Record(text);
        // This reply is how a cancel reaches the layer.
        return m_cancelRequested ? msi::kCancel : msi::kOk;
    default:
        return 0;
    }
}

bool CInstallerMsi::IsComponentInstalled(const QString& productCode, const QString& componentCode,
                                         QString& path)
{
    // Only a component present on this machine counts; any other state gives false.
    return msi::componentPath(productCode, componentCode, &path) == msi::InstallState::Local;
}

bool CInstallerMsi::GetRelatedProducts(const QString& upgradeCode,
                                       std::vector<RelatedProduct>& list)
{
    // The list is emptied first, so that a false return never leaves old products in it.
    list.clear();
    if (upgradeCode.isEmpty())
        return false;
    for (const QString& code : msi::relatedProducts(upgradeCode)) {
        RelatedProduct product;
        product.productCode = code;
        msi::productInfo(code, QStringLiteral("VersionString"), &product.version);
        const bool named =
            msi::productInfo(code, QStringLiteral("InstalledProductName"), &product.name)
            == msi::kSuccess;
        // A product whose name cannot be read is still listed, but it ends the list.
        list.push_back(product);
        if (!named)
            break;
    }
    return !list.empty();
}

} // namespace installer

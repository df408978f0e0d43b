/*
 * Copies and deletes single files on a phone while the caller waits. Both copy directions go
 * through runCopy(), which opens a session, listens for progress and keeps a second thread that
 * turns a stop request into cancels. The resulting code goes to checkResult(), whose answer the
 * caller gets. A deletion opens its own session and does not look at the stop token.
 */
#include "flickwell/core/phone/fileworker.h"

#include "flickwell/core/phone/phonetrace.h"

#include "platform/event.h"

#include <QFileInfo>

#include <thread>

using phone::FileSession;

namespace flickwell {
namespace {

/// Cancels again and again until the copy has `ended`: the layer forgets a cancel that comes just
/// before the copy begins.
void cancelOnStop(std::stop_token ended, const FileSession& session, std::stop_token stop)
{
    constexpr std::chrono::milliseconds kInterval{20};

    platform::Event stopped(platform::Reset::Automatic);
    // If the stop was requested earlier, the callback runs right here, so the wait below still
    // sees it.
    const std::stop_callback wake(stop, [&] { stopped.set(); });
    stopped.wait(platform::kForever, ended);
    // The wait has two ways out. When the copy ended by itself, nothing is logged and the loop is
    // skipped.
    if (!ended.stop_requested())
        qCDebug(phoneTrace) << "FileWorker::CancelOperation()";
    while (!ended.stop_requested()) {
        session.cancel();
        // Ends early when the copy does, so the join in runCopy() isn't held up for the whole
        // interval.
        stopped.wait(kInterval, ended);
    }
}

} // namespace

FileWorker::FileWorker(QString serial, std::stop_token stop)
    : m_serial(std::move(serial))
    , m_stop(std::move(stop))
{}

bool FileWorker::CopyToPhone(const QString& pcFile, const phone::PhonePath& folder)
{
    const QString name = QFileInfo(pcFile).fileName();
    setFileName(name);
    const phone::Code code = runCopy([&](const FileSession& session) {
        const phone::Code created = session.createFolder(folder); // Mostly it is there already.
        const phone::Code copied = session.copyToPhone(pcFile, folder, phone::Overwrite::Yes);
        // A failure to create the folder counts only if the memory was full and the copy failed
        // too; then it names the cause. In other cases the copy's own code decides.
        const bool noRoomForFolder = created == phone::ESARV_MEMORY_FULL && phone::failed(copied);
        return noRoomForFolder ? created : copied;
    });
    return checkResult(code,
                       QObject::tr("Transferring file '%1' from PC to phone failed.").arg(name),
                       phone::isPhoneGone(code) ? Report::Silent : Report::Shown);
}

bool FileWorker::CopyToPC(const phone::PhonePath& file, const QString& pcFolder,
                          phone::Overwrite overwrite, Report report)
{
    setFileName(file.name());
    const phone::Code code = runCopy(
        [&](const FileSession& session) { return session.copyToPc(file, pcFolder, overwrite); });
    return checkResult(
        code, QObject::tr("Transferring file '%1' from phone to PC failed.").arg(file.name()),
        report);
}

bool FileWorker::DeleteFromPhone(const phone::PhonePath& file)
{
    setFileName(file.name());
    const auto session = FileSession::open(m_serial);
    return checkResult(session ? session->deleteFile(file) : session.error(),
                       QObject::tr("Deleting file '%1' from phone failed.").arg(file.name()));
}

phone::Code FileWorker::runCopy(const Operation& copy)
{
    const auto session = FileSession::open(m_serial);
    if (!session)
        return session.error();

    // Declared after the session and before the canceller, so it is destroyed between them.
    const auto progress = session->listen(this);
    // Ends before the session does, so that no cancel meets a closed handle.
    const std::jthread canceller(cancelOnStop, std::cref(*session), m_stop);
    // A stop that came before the copy is answered without starting it. The result is computed
    // before the locals go, so the canceller is there for the whole copy; its destructor then
    // requests `ended` and joins.
    return m_stop.stop_requested() ? phone::ESARV_CANCELLED : copy(*session);
}

phone::Code FileWorker::OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t,
                                   std::uint32_t)
{
    // Other states are not passed on as percentages. The answer is OK in either case, as
    // cancelling goes through the session and not through this return value.
    if (state == phone::kStateCopying)
        emit sig_CopyProgressChanged(int(percent));
    return phone::SARV_OK;
}

} // namespace flickwell

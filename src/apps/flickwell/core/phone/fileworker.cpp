#include "flickwell/core/phone/fileworker.h"

#include <QFileInfo>

using phone::FileSession;

namespace flickwell {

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
        const bool noRoomForFolder = created == phone::ESARV_MEMORY_FULL && phone::failed(copied);
        return noRoomForFolder ? created : copied;
    });
    return checkResult(code,
                       QObject::tr("Transferring file '%1' from PC to phone failed.").arg(name),
                       phone::isPhoneGone(code) ? Report::Silent : Report::Shown);
}

bool FileWorker::CopyToPC(const phone::PhonePath& file, const QString& pcFolder, Report report)
{
    setFileName(file.name());
    const phone::Code code = runCopy([&](const FileSession& session) {
        return session.copyToPc(file, pcFolder, phone::Overwrite::No);
    });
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

    const auto progress = session->listen(this);
    // Ends before the session does, so that no cancel meets a closed handle.
    const std::stop_callback cancel(m_stop, [&] { session->cancel(); });
    return m_stop.stop_requested() ? phone::ESARV_CANCELLED : copy(*session);
}

phone::Code FileWorker::OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t,
                                   std::uint32_t)
{
    if (state == phone::kStateCopying)
        emit sig_CopyProgressChanged(int(percent));
    // Catches a stop that came just before the copy began, when there was nothing to cancel.
    return m_stop.stop_requested() ? phone::ESARV_CANCELLED : phone::SARV_OK;
}

} // namespace flickwell

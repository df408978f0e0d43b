#include "virtualphone/sarvel/filesystemsession.h"

#include <QIODevice>

namespace virtualphone {
namespace {

using namespace phone;

// Even a small file travels in several pieces, so that it shows progress and can be cancelled.
constexpr qint64 kWantedPieces = 20;
constexpr qint64 kSmallestPiece = 4 * 1024;
constexpr qint64 kLargestPiece = 1024 * 1024;

} // namespace

FileSystemSession::Call::Call(FileSystemSession& session, const char* function)
    : m_session(session)
    , m_function(function)
{
    const std::lock_guard lock(m_session.m_mutex);
    m_session.m_calls.push_back(this);
}

FileSystemSession::Call::~Call()
{
    const std::lock_guard lock(m_session.m_mutex);
    std::erase(m_session.m_calls, this);
}

Code FileSystemSession::Call::enter() const
{
    return m_session.m_link->enter(m_function, m_stop.get_token());
}

PhoneFiles FileSystemSession::Call::files() const
{
    return PhoneFiles(m_session.m_link->state());
}

Code FileSystemSession::Call::transfer(QIODevice& from, QIODevice& to, qint64 size,
                                       Code writeFailure) const
{
    QByteArray piece(std::clamp(size / kWantedPieces, kSmallestPiece, kLargestPiece),
                     Qt::Uninitialized);
    for (qint64 done = 0;;) {
        if (!m_session.reportProgress(done, size))
            return ESARV_CANCELLED;
        if (const Code code = m_session.m_link->proceed(m_function, m_stop.get_token());
            failed(code))
            return code;
        if (done == size)
            return SARV_OK;

        const qint64 length = from.read(piece.data(), std::min<qint64>(piece.size(), size - done));
        if (length <= 0)
            return ESARV_FILE_BUSY;
        if (to.write(piece.constData(), length) != length)
            return writeFailure;
        done += length;
    }
}

FileSystemSession::FileSystemSession(std::shared_ptr<PhoneLink> link)
    : m_link(std::move(link))
    , m_ticket(m_link->serial(), "files")
{}

Code FileSystemSession::cancel()
{
    const std::lock_guard lock(m_mutex);
    for (Call* call : m_calls)
        call->m_stop.request_stop();
    return m_calls.empty() ? ESARV_NOTHING_TO_CANCEL : SARV_OK;
}

void FileSystemSession::close()
{
    cancel();
    m_listeners.clear();
    m_callbacks.clear();
}

bool FileSystemSession::reportProgress(qint64 done, qint64 total)
{
    const auto percent = std::uint32_t(total == 0 ? 100 : done * 100 / total);
    const qint64 scale = total / std::numeric_limits<std::uint32_t>::max() + 1;
    const auto scaledDone = std::uint32_t(done / scale);
    const auto scaledTotal = std::uint32_t(total / scale);

    bool goOn = true;
    m_listeners.notify([&](IFSAPINotify* listener) {
        goOn &= listener->OnProgress(kStateCopying, percent, scaledDone, scaledTotal) == SARV_OK;
    });
    m_callbacks.notify([&](FileCallback callback) {
        goOn &= callback(kStateCopying, percent, scaledDone, scaledTotal) == SARV_OK;
    });
    return goOn;
}

} // namespace virtualphone

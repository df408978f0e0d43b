#pragma once

#include "phone/api/files.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/files/phonefiles.h"

class QIODevice;

namespace virtualphone {

/// A file-system handle: the phone's files, the transfers that run on it, and their listeners.
class FileSystemSession : public HandleObject
{
public:
    /// One call on the handle. It can be cancelled for as long as it lives.
    class Call
    {
    public:
        Call(FileSystemSession& session, const char* function);
        ~Call();
        Q_DISABLE_COPY_MOVE(Call)

        phone::Code enter() const;
        const std::shared_ptr<PhoneLink>& link() const { return m_session.m_link; }
        PhoneFiles files() const;

        /// Moves `size` bytes piece by piece, reporting the progress.
        phone::Code transfer(QIODevice& from, QIODevice& to, qint64 size,
                             phone::Code writeFailure) const;

    private:
        friend FileSystemSession;

        FileSystemSession& m_session;
        const char* m_function;
        std::stop_source m_stop;
    };

    explicit FileSystemSession(std::shared_ptr<PhoneLink> link);

    ListenerList<phone::IFSAPINotify*>& listeners() { return m_listeners; }
    ListenerList<phone::FileCallback>& callbacks() { return m_callbacks; }

    phone::Code cancel();
    void close() override;

private:
    /// Whether all listeners want the transfer to go on.
    bool reportProgress(qint64 done, qint64 total);

    std::shared_ptr<PhoneLink> m_link;
    HandleTicket m_ticket;
    ListenerList<phone::IFSAPINotify*> m_listeners;
    ListenerList<phone::FileCallback> m_callbacks;
    std::mutex m_mutex;
    std::vector<Call*> m_calls;
};

} // namespace virtualphone

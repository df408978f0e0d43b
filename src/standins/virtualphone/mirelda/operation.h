#pragma once

#include "virtualphone/content/editor.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/mirelda/contentsession.h"

namespace virtualphone {

/// What stands behind an operation handle: the changes that wait for a commit.
class Operation : public HandleObject
{
public:
    struct Change
    {
        ItemPlace target; ///< What the results name if the change fails.
        std::function<Result<ItemPlace>(Editor&)> apply;
    };

    struct Outcome
    {
        ItemPlace place;
        phone::Code status = phone::SARV_OK;
    };

    explicit Operation(std::shared_ptr<ContentSession> session);

    ContentSession& session() const { return *m_session; }
    ListenerList<phone::ICAOperationNotify*>& listeners() { return m_listeners; }

    void queue(Change change);
    /// Empties the queue and answers what was in it.
    std::vector<Change> takeQueue();

    /// Applies the changes in one transaction. One that the phone refuses is left out; when the
    /// commit as a whole fails or is cancelled, all are.
    Result<std::vector<Outcome>> commit(const std::vector<Change>& changes);

    void close() override
    {
        m_listeners.clear();
        m_session->endReading();
    }

private:
    phone::Code transfer(std::size_t count);
    /// False when a listener cancels.
    bool reportProgress(std::size_t done, std::size_t total);

    const std::shared_ptr<ContentSession> m_session;
    const HandleTicket m_ticket;
    ListenerList<phone::ICAOperationNotify*> m_listeners;
    std::mutex m_mutex;
    std::vector<Change> m_queue;
};

} // namespace virtualphone

#pragma once

#include <QList>
#include <QMutex>

class AMessage;

/// The messages that a read has made, on their way from its thread to the manager's, in the order
/// read. The read puts each batch in without waiting for the manager, which takes what has come
/// whenever its thread is free, so that taking messages in goes on while the read goes on.
/// Shared by the two, so that either may outlive the other; what nobody took goes with it.
class CMessageHandOver
{
public:
    CMessageHandOver() = default;
    CMessageHandOver(const CMessageHandOver&) = delete;
    CMessageHandOver& operator=(const CMessageHandOver&) = delete;
    ~CMessageHandOver();

    /// The reading side: true when nothing was waiting before, so the taker is to be told now;
    /// otherwise it has been told already and will take these too.
    bool Put(const QList<AMessage*>& messages);
    /// The manager's side: the oldest `count` of what was put in at most; `more` tells whether
    /// others wait.
    QList<AMessage*> Take(qsizetype count, bool& more);

private:
    QMutex m_mutex;
    QList<AMessage*> m_waiting;
};

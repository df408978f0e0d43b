// How a failed phone call is recorded, and the wait between two attempts of one.

#include "sync/engines/phone/engine/synchapp.h"

#include <QThread>

#include <atomic>

namespace phoneengine {

namespace {

/// One second, as the phone needs to recover from a passing fault.
std::atomic<int> attemptWait = 1000;

} // namespace

void CSynchApp::SetAttemptWait(int milliseconds)
{
    attemptWait = milliseconds;
}

void CSynchApp::WaitBeforeAttempt()
{
    if (const int wait = attemptWait.load(); wait > 0)
        QThread::msleep(wait);
}

HRESULT CSynchApp::NoteFailed(phone::Code code, bool adding)
{
    m_lLastEngineError = adding ? kEngineAddFailed : kEngineCallFailed;
    if (m_pNoteServer)
        m_strErrorDescription = m_pNoteServer->errorText();
    return code;
}

HRESULT CSynchApp::TodoFailed(phone::Code code, bool adding)
{
    m_lLastEngineError = adding ? kEngineAddFailed : kEngineCallFailed;
    if (m_pTodoServer)
        m_strErrorDescription = m_pTodoServer->errorText();
    return code;
}

} // namespace phoneengine

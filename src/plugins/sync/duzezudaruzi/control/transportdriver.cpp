/*
 * Passes a task's calls on to its transport, always on the thread that attached it, whichever
 * thread they come from. The forwarding methods go through onTransportThread, giving it a lambda
 * with the real call and the value to return when no transport is attached. AttachDispatch has to
 * come first and DetachDispatch ends the forwarding; CTaskControl does the one in BeginTask and
 * the other in its destructor, after the window's clean-up. The transport pointer and the thread
 * are shared between threads, so they are read through atomic loads.
 */
#include "transportdriver.h"

#include "syncmodel/results.h"

#include "platform/threads/callonthread.h"

#include <QThread>

namespace duzezudaruzi {
namespace {

// Negative, so callers that test for a result below 0, as OpenSession does, take a missing
// transport for a failure.
constexpr std::int32_t kNoHandler = syncmodel::E_FAIL;
// Positive: says that nothing was done without counting as a failure in a test for a result below
// 0.
constexpr std::int32_t kNotDone = 1;

} // namespace

void CSynchTransportDriver::AttachDispatch(IDeviceConnection* transport)
{
    // The thread is stored before the transport, so a caller on another thread that sees the new
    // transport also finds the thread to call it on.
    m_thread = QThread::currentThread();
    m_transport = transport;
}

IDeviceConnection* CSynchTransportDriver::DetachDispatch()
{
    // Taken out in one step: calls that start later get their fallback value, and one already on
    // its way finds null when it arrives.
    return m_transport.exchange(nullptr);
}

// Result is deduced from the fallback value, which is why the callers write std::int16_t(0) and
// not a plain 0: that would make the result an int.
template<typename Result, typename Call>
Result CSynchTransportDriver::onTransportThread(Result missing, Call call)
{
    IDeviceConnection* transport = m_transport.load();
    if (!transport)
        return missing;
    QThread* thread = m_thread.load();
    // Already on the right thread, so the call is made directly, with no trip through
    // callOnThread.
    if (QThread::currentThread() == thread)
        return call(*transport);

    // Starts as the fallback, which is what the caller gets if the transport is gone by the time
    // the lambda runs. The lambda writes to this local by reference, so the code relies on
    // callOnThread returning only after it has run.
    Result result = missing;
    platform::callOnThread(thread, [&] {
        // The task may have let the transport go while the call was on its way.
        if (IDeviceConnection* current = m_transport.load())
            result = call(*current);
    });
    return result;
}

std::int16_t CSynchTransportDriver::GetDeviceType()
{
    return onTransportThread(kDeviceTypeNone,
                             [](IDeviceConnection& t) { return t.GetDeviceType(); });
}

QString CSynchTransportDriver::GetDeviceUniqueID()
{
    // An empty text stands both for no transport and for a transport that answers with nothing;
    // the caller cannot tell them apart. The same goes for the other methods that return text.
    return onTransportThread(QString(), [](IDeviceConnection& t) { return t.GetDeviceUniqueID(); });
}

QString CSynchTransportDriver::GetDeviceDisplayName()
{
    return onTransportThread(QString(),
                             [](IDeviceConnection& t) { return t.GetDeviceDisplayName(); });
}

std::int16_t CSynchTransportDriver::GetDataSupported()
{
    // Zero likewise covers a missing transport as well as a real answer of zero, here and in the
    // other numeric queries.
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.GetDataSupported(); });
}

std::int16_t CSynchTransportDriver::DeviceRequiresPropInit()
{
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.DeviceRequiresPropInit(); });
}

std::int16_t CSynchTransportDriver::GetAllowAddAsReplace()
{
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.GetAllowAddAsReplace(); });
}

std::uint32_t CSynchTransportDriver::GetCustomClientOptions()
{
    return onTransportThread(std::uint32_t(0),
                             [](IDeviceConnection& t) { return t.GetCustomClientOptions(); });
}

std::int16_t CSynchTransportDriver::GetDataIsNonDelta()
{
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.GetDataIsNonDelta(); });
}

std::uint32_t CSynchTransportDriver::GetMaxEmailSize()
{
    return onTransportThread(std::uint32_t(0),
                             [](IDeviceConnection& t) { return t.GetMaxEmailSize(); });
}

std::int16_t CSynchTransportDriver::GetSMLVersion()
{
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.GetSMLVersion(); });
}

std::int16_t CSynchTransportDriver::GetUseWBXML()
{
    return onTransportThread(std::int16_t(0), [](IDeviceConnection& t) { return t.GetUseWBXML(); });
}

std::int32_t CSynchTransportDriver::AllowClientConnections(std::int16_t allow)
{
    // Without a transport the answer is 1, not an error; Synchronise ignores the result.
    return onTransportThread(kNotDone,
                             [&](IDeviceConnection& t) { return t.AllowClientConnections(allow); });
}

std::int16_t CSynchTransportDriver::ConnectionSupportsPropInit()
{
    return onTransportThread(std::int16_t(0),
                             [](IDeviceConnection& t) { return t.ConnectionSupportsPropInit(); });
}

std::int32_t CSynchTransportDriver::OpenConnectionSession(std::int16_t kind,
                                                          std::int16_t phoneInitiated)
{
    // Without a transport this gives E_FAIL, and OpenSession then ends the start before it records
    // a session as open.
    return onTransportThread(kNoHandler, [&](IDeviceConnection& t) {
        return t.OpenConnectionSession(kind, phoneInitiated);
    });
}

std::int32_t CSynchTransportDriver::CloseConnectionSession(std::int16_t unused)
{
    return onTransportThread(
        kNoHandler, [&](IDeviceConnection& t) { return t.CloseConnectionSession(unused); });
}

QString CSynchTransportDriver::GetConnectionTimings()
{
    return onTransportThread(QString(),
                             [](IDeviceConnection& t) { return t.GetConnectionTimings(); });
}

QString CSynchTransportDriver::GetLastErrorText()
{
    // Empty without a transport, in which case LogConnectionFailure logs its warning alone.
    return onTransportThread(QString(), [](IDeviceConnection& t) { return t.GetLastErrorText(); });
}

std::int32_t CSynchTransportDriver::ClearLastErrorText()
{
    return onTransportThread(kNotDone, [](IDeviceConnection& t) { return t.ClearLastErrorText(); });
}

std::int32_t CSynchTransportDriver::LaunchProprietaryInitiation(const QString& text,
                                                                std::int16_t* value)
{
    // The value pointer is handed on as it is and written, if at all, on the transport's thread
    // while the caller waits. Without a transport it stays untouched.
    return onTransportThread(kNoHandler, [&](IDeviceConnection& t) {
        return t.LaunchProprietaryInitiation(text, value);
    });
}

std::int32_t CSynchTransportDriver::SetControlWindowHandle(std::int32_t window)
{
    return onTransportThread(
        kNoHandler, [&](IDeviceConnection& t) { return t.SetControlWindowHandle(window); });
}

std::int32_t CSynchTransportDriver::SendData(QByteArray package, std::int16_t final)
{
    // The package is this method's own copy and the lambda runs at most once, so it can be moved
    // on without copying the bytes again.
    return onTransportThread(
        kNoHandler, [&](IDeviceConnection& t) { return t.SendData(std::move(package), final); });
}

std::int32_t CSynchTransportDriver::ReceiveData(QByteArray& package)
{
    // The caller's buffer is filled on the transport's thread while the caller waits. With no
    // transport it keeps its old content, so the result has to be checked before the package is
    // used.
    return onTransportThread(kNoHandler,
                             [&](IDeviceConnection& t) { return t.ReceiveData(package); });
}

std::int32_t CSynchTransportDriver::IsConnected()
{
    // A missing transport gives E_FAIL, which is not zero: a caller that reads the result as a
    // plain yes or no would take it for connected.
    return onTransportThread(kNoHandler, [](IDeviceConnection& t) { return t.IsConnected(); });
}

std::uint32_t CSynchTransportDriver::GetSupportedPIMs()
{
    return onTransportThread(std::uint32_t(0),
                             [](IDeviceConnection& t) { return t.GetSupportedPIMs(); });
}

std::uint32_t CSynchTransportDriver::GetRunFlags()
{
    return onTransportThread(std::uint32_t(0),
                             [](IDeviceConnection& t) { return t.GetRunFlags(); });
}

bool CSynchTransportDriver::TerminateMessageRequired()
{
    // With no transport the answer is false, as there is nothing left to send a message through.
    return onTransportThread(false,
                             [](IDeviceConnection& t) { return t.TerminateMessageRequired(); });
}

} // namespace duzezudaruzi

/*
 * Answers the transport interface from public fields: a test sets some before the run and reads
 * the counters in others afterwards. Many answers pass through note(), which compares the calling
 * thread with the one that made the object and counts a mismatch. The counters of opening, closing
 * and sending are plain integers; the two atomic ones may be raised from several threads at once.
 */
#pragma once

// A transport of the sync application for the task tests: it answers what a phone of the given
// kind would and counts the calls that open and close its session.

#include "syncapi/deviceconnection.h"

#include "platform/component.h"

#include <QThread>

#include <atomic>

namespace synccontroltest {

class FakeConnection : public platform::Component<IDeviceConnection>
{
public:
    std::int16_t deviceType = kDeviceTypeProprietary;
    std::int32_t openResult = 0;
    std::uint32_t clientOptions = 0;
    // Sending fails by default, so a test that needs a SyncML session to keep running must set
    // this to 0.
    std::int32_t sendResult = std::int32_t(0x80004005u);
    int sent = 0;
    int opened = 0;
    int closed = 0;
    int allowed = 0;
    int refused = 0;
    // Starts at -1 so that a window handle of 0 passed by the task differs from no call at all.
    std::int32_t controlWindow = -1;
    /// Calls that came from another thread than the one that made the transport.
    std::atomic<int> foreignCalls = 0;
    std::atomic<int> optionsAsked = 0;

    std::int16_t GetDeviceType() override { return note(deviceType); }
    QString GetDeviceUniqueID() override { return note(u"350000000000002"_qs); }
    QString GetDeviceDisplayName() override { return note(u"K900"_qs); }
    QString GetDeviceFriendlyName_Unused() override { return {}; }
    std::int32_t SetDeviceFriendlyName_Unused(const QString&) override { return 1; }
    std::int16_t GetDataSupported() override { return note(std::int16_t(0xF)); }
    std::int16_t DeviceRequiresPropInit() override { return note(std::int16_t(0)); }
    std::int16_t GetAllowAddAsReplace() override { return 0; }
    std::uint32_t GetCustomClientOptions() override
    {
        ++optionsAsked;
        return note(clientOptions);
    }
    std::int16_t GetDataIsNonDelta() override { return note(std::int16_t(0)); }
    std::uint32_t GetMaxEmailSize() override { return 0; }
    std::int16_t GetSMLVersion() override { return note(std::int16_t(0x12)); }
    std::int16_t GetUseWBXML() override { return note(std::int16_t(1)); }
    std::int32_t AllowClientConnections(std::int16_t allow) override
    {
        // Both branches name an int member, so the increment acts on the chosen counter itself: 1
        // raises allowed, 0 raises refused.
        ++(allow ? allowed : refused);
        return note(0);
    }
    std::int16_t ConnectionSupportsPropInit() override { return 0; }
    std::int32_t OpenConnectionSession(std::int16_t, std::int16_t) override
    {
        // Counted whatever openResult says, so a refused opening still shows as an attempt.
        ++opened;
        return note(openResult);
    }
    std::int32_t CloseConnectionSession(std::int16_t) override
    {
        ++closed;
        return note(0);
    }
    QString GetConnectionTimings() override { return {}; }
    std::int16_t GetProgressOptions() override { return 0; }
    std::int16_t GetLogItemCount() override { return 3; }
    QString GetLogItemTitle(std::int16_t) override { return {}; }
    QString GetLogItemData(std::int16_t) override { return {}; }
    QString GetLastErrorText() override { return {}; }
    std::int32_t ClearLastErrorText() override { return 0; }
    std::int32_t LaunchProprietaryInitiation(const QString&, std::int16_t*) override
    {
        return std::int32_t(0x80004005u);
    }
    std::int32_t SetControlWindowHandle(std::int32_t window) override
    {
        controlWindow = window;
        return note(0);
    }
    std::int32_t SendData(QByteArray, std::int16_t) override
    {
        // Counts attempts, including those answered with a failing sendResult.
        ++sent;
        return note(sendResult);
    }
    // Answers given without note() take no part in the thread check; a call from a worker leaves
    // foreignCalls as it is.
    std::int32_t ReceiveData(QByteArray&) override { return std::int32_t(0x80004005u); }
    std::int32_t IsConnected() override { return 0; }
    std::uint32_t GetSupportedPIMs() override { return 0; }
    std::uint32_t GetRunFlags() override { return 0; }
    bool TerminateMessageRequired() override { return false; }

private:
    // Hands the value back unchanged in its own type, so it can wrap a number or a string in the
    // return statement.
    template<typename Value>
    Value note(Value value)
    {
        if (QThread::currentThread() != m_thread)
            ++foreignCalls;
        return value;
    }

    // The initializer runs during construction, so the thread that creates the fake in the test
    // body is the reference.
    QThread* m_thread = QThread::currentThread();
};

} // namespace synccontroltest

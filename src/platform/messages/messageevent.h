#pragma once

#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QEvent>

#include <cstdint>

namespace platform {

/// A window message, as its receiver gets it in QObject::event().
///
/// Within a process the parameters may carry anything that fits 64 bits, pointers included.
/// Between processes they travel as numbers, and lParam as a signed 32-bit one.
class KAVREL_EXPORT MessageEvent : public QEvent
{
public:
    MessageEvent(WindowHandle receiver, std::uint32_t message, std::uint64_t wParam,
                 std::int64_t lParam);

    /// The one event type of all window messages.
    static QEvent::Type eventType();

    WindowHandle receiver() const { return m_receiver; }
    std::uint32_t message() const { return m_message; }
    std::uint64_t wParam() const { return m_wParam; }
    std::int64_t lParam() const { return m_lParam; }

    /// What sendMessage() returns to the sender; 0 unless the receiver sets it.
    std::int64_t result() const { return m_result; }
    void setResult(std::int64_t result) { m_result = result; }

    MessageEvent* clone() const override { return new MessageEvent(*this); }

protected:
    MessageEvent(const MessageEvent&) = default;

private:
    WindowHandle m_receiver;
    std::uint32_t m_message;
    std::uint64_t m_wParam;
    std::int64_t m_lParam;
    std::int64_t m_result = 0;
};

} // namespace platform

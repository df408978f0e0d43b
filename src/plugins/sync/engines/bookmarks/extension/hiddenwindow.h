#pragma once

// The extension's hidden window: a top-level receiver of window messages, so that the engine's
// broadcast reaches it, which hands each request to the component.

#include "platform/messages/messagereceiver.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace pindleext {

class CPindleSync;

class CHiddenWindow : public QObject
{
public:
    explicit CHiddenWindow(CPindleSync* owner);
    ~CHiddenWindow() override;

    platform::WindowHandle handle() const { return m_receiver->handle(); }
    platform::WindowHandle partner() const { return m_partner; }
    void setPartner(platform::WindowHandle partner) { m_partner = partner; }

protected:
    bool event(QEvent* event) override;

private:
    CPindleSync* m_owner;
    platform::WindowHandle m_partner;
    std::uint32_t m_initMessage;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
};

} // namespace pindleext

#pragma once

// The engine's hidden window: the extension posts its answers to it, and it hands them to the
// engine's link on the thread that waits for them.

#include "platform/messages/messagereceiver.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace pindle {

/// What the extension's answers do on the engine's side.
class IExtensionAnswers
{
public:
    virtual ~IExtensionAnswers() = default;
    virtual void OnConnected(platform::WindowHandle partner) = 0;
    virtual void OnRefused(std::uint32_t failure) = 0;
    virtual void OnVersion(std::uint32_t version) = 0;
    virtual void OnSignOfLife() = 0;
    virtual void OnAnswer(std::int32_t value) = 0;
};

class CEngineWindow : public QObject
{
public:
    explicit CEngineWindow(IExtensionAnswers* owner);
    ~CEngineWindow() override;

    platform::WindowHandle handle() const { return m_receiver->handle(); }

protected:
    bool event(QEvent* event) override;

private:
    void onControl(std::uint64_t subcode, std::int64_t value);

    IExtensionAnswers* m_owner;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
};

} // namespace pindle

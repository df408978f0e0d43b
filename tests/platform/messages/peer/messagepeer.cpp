// A process that takes part in the window message tests, started by the test, never by the other
// peer. It says what it saw on its standard output, one line at a time.
//
//   register NAME   prints the number of a registered message
//   answer NAME     waits for the broadcast message NAME, and answers its sender with 0x401
//   ask NAME        broadcasts NAME with its own handle, and waits for the answer
//   idle            answers a send with wParam + lParam, or 0x500 with one more than what
//                   a send of 0x500 and the same wParam back to lParam gives, until it is killed

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/pumpingwait.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

using namespace platform;

namespace {

constexpr std::uint32_t kAnswer = 0x401;
constexpr std::uint32_t kSendBack = 0x500;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// A top-level receiver that hands its messages to a function, noting whether a wait runs.
class Window : public QObject
{
public:
    explicit Window(const QString& className)
        : m_receiver(this, className, className + QLatin1String(" window"))
    {}

    WindowHandle handle() const { return m_receiver.handle(); }

    std::function<void(MessageEvent&)> onMessage;
    bool waiting = false;

    bool event(QEvent* event) override
    {
        if (event->type() != MessageEvent::eventType())
            return QObject::event(event);
        onMessage(*static_cast<MessageEvent*>(event));
        return true;
    }

private:
    MessageReceiver m_receiver;
};

QString during(const Window& window)
{
    return window.waiting ? QStringLiteral("inside") : QStringLiteral("outside");
}

int waitForMessages(Window& window, Event& done)
{
    window.waiting = true;
    const bool set = waitPumping(done);
    window.waiting = false;
    return set ? 0 : 1;
}

int answer(const QString& name)
{
    const std::uint32_t question = registerMessage(name);
    Window window(QStringLiteral("KavrelAnswerer"));
    Event done;
    window.onMessage = [&](const MessageEvent& message) {
        if (message.message() != question)
            return;
        say(QStringLiteral("asked %1 %2").arg(message.lParam()).arg(during(window)));
        postMessage(WindowHandle(std::uint32_t(message.lParam())), kAnswer, 1,
                    window.handle().value());
        done.set();
    };
    say(QStringLiteral("ready %1").arg(window.handle().value()));
    return waitForMessages(window, done);
}

int ask(const QString& name)
{
    const std::uint32_t question = registerMessage(name);
    Window window(QStringLiteral("KavrelAsker"));
    Event done;
    window.onMessage = [&](const MessageEvent& message) {
        if (message.message() != kAnswer)
            return;
        say(QStringLiteral("answered %1 %2").arg(message.lParam()).arg(during(window)));
        done.set();
    };
    say(QStringLiteral("ready %1").arg(window.handle().value()));
    if (!broadcastMessage(question, 1, window.handle().value()))
        return 2;
    return waitForMessages(window, done);
}

int idle()
{
    Window window(QStringLiteral("KavrelIdler"));
    window.onMessage = [](MessageEvent& message) {
        say(QStringLiteral("got %1").arg(message.message()));
        if (message.message() == kSendBack) {
            // The sender is blocked in its own send meanwhile.
            const auto back = sendMessage(WindowHandle(std::uint32_t(message.lParam())), kSendBack,
                                          message.wParam());
            message.setResult(back.value_or(-1000) + 1);
            return;
        }
        message.setResult(std::int64_t(message.wParam()) + message.lParam());
    };
    say(QStringLiteral("ready %1").arg(window.handle().value()));
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString role = arguments.value(1);
    const QString name = arguments.value(2);

    if (role == QLatin1String("register")) {
        say(QString::number(registerMessage(name)));
        return 0;
    }
    if (role == QLatin1String("answer"))
        return answer(name);
    if (role == QLatin1String("ask"))
        return ask(name);
    if (role == QLatin1String("idle"))
        return idle();
    return 3;
}

// What another process sends to this one's message endpoint: every packet is answered or
// ignored, and reaches only the receivers that it names.

#include "platform/messages/messageendpoint.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/wireformat.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

/// Takes its messages, and answers a send.
class Window : public QObject
{
public:
    Window(const QString& className, platform::WindowHandle parent)
        : receiver(this, className, className, parent)
    {}

    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        auto& message = *static_cast<platform::MessageEvent*>(event);
        // A message that arrives at a window other than the one it names ends the run here.
        if (message.receiver() != receiver.handle())
            std::abort();
        // The result echoes a value of the message itself, so the answer to a send varies with the
        // input.
        message.setResult(message.lParam());
        return true;
    }

    platform::MessageReceiver receiver;
};

// The application and two windows, one the parent of the other, that packets can be addressed to.
struct Surroundings
{
    Surroundings()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QCoreApplication keeps a reference to argc and the argv pointer, so these must live as
        // long as it does.
        static int argc = 1;
        static char name[] = "fuzz_windowmessage";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
        top = std::make_unique<Window>(QStringLiteral("Top"), platform::WindowHandle());
        // The child is built from its parent's handle, so the top window has to exist first.
        child = std::make_unique<Window>(QStringLiteral("Child"), top->receiver.handle());
    }

    // Members are destroyed in reverse order: child, top window, then the application, which must
    // outlast them.
    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<Window> top;
    std::unique_ptr<Window> child;
};

/// Answers are read back as the asking side would.
void readAnswer(const QByteArray& answer)
{
    // The results are dropped; the check is that each decoder returns on the bytes, whichever kind
    // of answer they hold.
    platform::wire::decodeTaken(answer);
    platform::wire::decodeResult(answer);
    platform::wire::decodeDescription(answer);
    platform::wire::decodeListPage(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for all later ones.
    static Surroundings surroundings;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Only a second successful decoding is required, not equal bytes, so a request may have more
    // than one encoding.
    if (const auto request = platform::wire::decodeRequest(bytes)) {
        if (platform::wire::decodeRequest(platform::wire::encodeRequest(*request)).has_value()
            != true)
            std::abort();
    }
    platform::answerEndpointRequest(bytes, readAnswer);
    // The input is also read as an answer, so that malformed answers reach the decoders too.
    readAnswer(bytes);
    // Events posted during this run are delivered now, so that a failure in them is blamed on the
    // right input.
    QCoreApplication::processEvents();
    return 0;
}

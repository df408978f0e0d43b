/*
 * Checks registered message numbers, posts, sends and broadcasts, first between receivers of this
 * process and then with platform_messagepeer processes. A Window notes each message it gets and
 * answers with a sum, so posts are checked by what was seen and sends by the number that comes
 * back. Posts to this thread arrive only while its event loop turns, which is why the tests wait
 * through support::waitUntil(). With a peer, the "ready" line is read first: it carries the
 * handle, and its receiver exists by then.
 */
#include "platform/messages/windowmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/threads/callonthread.h"

#include "messagepeer.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QThread>

#include <unistd.h>

using namespace platform;

namespace {

constexpr std::uint32_t kRepaint = 0x7FFE;

/// Notes every message, and answers a send with wParam + lParam.
class Window : public QObject
{
public:
    // Without a parent the receiver is top level: it gets broadcasts and is listed by
    // topLevelReceivers().
    explicit Window(const QString& className = QStringLiteral("Message"), WindowHandle parent = {})
        : receiver(this, className, className + QLatin1String(" title"), parent)
    {}

    bool event(QEvent* event) override
    {
        // The cast below relies on this check; other events keep their usual handling.
        if (event->type() != MessageEvent::eventType())
            return QObject::event(event);
        auto& message = *static_cast<MessageEvent*>(event);
        seen.push_back(message.message());
        threads.push_back(QThread::currentThread());
        // wParam is made a signed 64-bit number first, so a negative lParam can take the sum below
        // zero: 1 and -3 give -2.
        message.setResult(std::int64_t(message.wParam()) + message.lParam());
        return true;
    }

    MessageReceiver receiver;
    // Grows in step with `threads`, one entry in each per message. There is no lock, so both are
    // to be read on the receiver's thread.
    std::vector<std::uint32_t> seen;
    std::vector<QThread*> threads;
};

bool lists(const std::vector<ReceiverDescription>& receivers, WindowHandle handle)
{
    return std::ranges::any_of(receivers,
                               [&](const auto& receiver) { return receiver.handle == handle; });
}

// Takes the handle from a line such as "ready 1234". A missing word gives zero.
WindowHandle handleIn(const QStringList& words)
{
    return WindowHandle(words.value(1).toUInt());
}

} // namespace

TEST(RegisteredMessage, IsOneNumberForANameInEveryProcessWhateverItsCase)
{
    const std::uint32_t first = registerMessage(QStringLiteral("Kavrel.Quenlo.Show.Main.Window"));
    EXPECT_GE(first, kFirstRegisteredMessage);
    EXPECT_LE(first, kLastRegisteredMessage);
    EXPECT_EQ(registerMessage(QStringLiteral("KAVREL.QUENLO.SHOW.MAIN.WINDOW")), first);

    const std::uint32_t second = registerMessage(QStringLiteral("Kavrel.Quenlo.Close.Down"));
    EXPECT_NE(second, first);

    MessagePeer other({"register", "kavrel.quenlo.close.down"});
    EXPECT_EQ(other.nextLine().value(0).toUInt(), second);
    // The other way round: the peer registers this name first, and this process has to find the
    // number already given.
    MessagePeer newName({"register", "VOSSAL_Pindle_Extension_Init"});
    const std::uint32_t third = newName.nextLine().value(0).toUInt();
    EXPECT_EQ(registerMessage(QStringLiteral("vossal_pindle_extension_init")), third);
    EXPECT_NE(third, second);

    // Zero says that the name cannot be registered.
    EXPECT_EQ(registerMessage({}), 0u);
    EXPECT_EQ(registerMessage(QStringLiteral("two\nlines")), 0u);
}

TEST(WindowMessages, PostReachesTheReceiversThreadAndSendReturnsItsResult)
{
    Window window;
    ASSERT_TRUE(window.receiver.handle());
    ASSERT_TRUE(postMessage(window.receiver.handle(), 0x403, 1, 0));
    EXPECT_TRUE(window.seen.empty()) << "a post waits for the event loop";
    ASSERT_TRUE(support::waitUntil([&] { return window.seen.size() == 1; }));

    EXPECT_EQ(sendMessage(window.receiver.handle(), kRepaint, 40, 2), 42);
    EXPECT_EQ(window.seen.size(), 2u) << "a send on the receiver's thread is handled at once";

    std::optional<std::int64_t> fromWorker;
    // The send blocks the worker until this thread handles the message. waitUntil() keeps the
    // events running meanwhile; a plain worker->wait() would leave both threads waiting for each
    // other.
    QThread* worker = QThread::create(
        [&] { fromWorker = sendMessage(window.receiver.handle(), kRepaint, 1, -3); });
    worker->start();
    ASSERT_TRUE(support::waitUntil([&] { return worker->isFinished(); }));
    delete worker;
    EXPECT_EQ(fromWorker, -2);
    EXPECT_EQ(window.threads.back(), QThread::currentThread());
}

TEST(WindowMessages, AReceiverOnAnotherThreadGetsItsPostsThere)
{
    QThread worker;
    worker.start();
    std::unique_ptr<Window> window;
    // Made on the worker, so that the receiver belongs to that thread.
    ASSERT_TRUE(callOnThread(&worker, [&] { window = std::make_unique<Window>(); }));

    ASSERT_TRUE(postMessage(window->receiver.handle(), 0x401));
    ASSERT_TRUE(postMessage(window->receiver.handle(), 0x402));
    std::vector<std::uint32_t> seen;
    std::vector<QThread*> threads;
    ASSERT_TRUE(support::waitUntil([&] {
        // The window adds to its lists on the worker, so they are copied there; reading them from
        // this thread would be a data race.
        callOnThread(&worker, [&] {
            seen = window->seen;
            threads = window->threads;
        });
        return seen.size() == 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x401, 0x402}));
    EXPECT_EQ(threads, (std::vector<QThread*>{&worker, &worker}));

    // Destroyed on the worker, where it was made, and before quit() ends that thread.
    ASSERT_TRUE(callOnThread(&worker, [&] { window.reset(); }));
    worker.quit();
    worker.wait();
}

TEST(WindowMessages, AGoneReceiverTakesNothing)
{
    WindowHandle handle;
    {
        Window window;
        handle = window.receiver.handle();
        // Still waiting in the queue when the window goes at the end of the block.
        ASSERT_TRUE(postMessage(handle, 0x401));
    }
    // Gives the post left behind its chance to arrive, which must do no harm.
    support::processPendingEvents();
    EXPECT_FALSE(postMessage(handle, 0x401));
    EXPECT_EQ(sendMessage(handle, 0x401), std::nullopt);
    EXPECT_EQ(describeReceiver(handle), std::nullopt);
    EXPECT_FALSE(postMessage(WindowHandle(), 0x401));

    auto* object = new Window;
    const WindowHandle deleted = object->receiver.handle();
    delete object;
    EXPECT_FALSE(postMessage(deleted, 0x401));
}

TEST(WindowMessages, BroadcastsReachTopLevelReceiversOnly)
{
    Window top(QStringLiteral("KavrelTop"));
    Window child(QStringLiteral("KavrelChild"), top.receiver.handle());
    const std::uint32_t hello = registerMessage(QStringLiteral("Kavrel.Test.Hello"));

    ASSERT_TRUE(broadcastMessage(hello, 1, 2));
    ASSERT_TRUE(support::waitUntil([&] { return top.seen.size() == 1; }));
    // The broadcast has reached `top` by now. Handling what else is pending gives a wrong delivery
    // to `child` the time to show.
    support::processPendingEvents();
    EXPECT_TRUE(child.seen.empty());

    const auto receivers = topLevelReceivers();
    EXPECT_TRUE(lists(receivers, top.receiver.handle()));
    EXPECT_FALSE(lists(receivers, child.receiver.handle()));

    // A child is left out of the list, but can still be described by its handle.
    const auto description = describeReceiver(child.receiver.handle());
    ASSERT_TRUE(description);
    EXPECT_EQ(description->className, QStringLiteral("KavrelChild"));
    EXPECT_EQ(description->title, QStringLiteral("KavrelChild title"));
    EXPECT_EQ(description->parent, top.receiver.handle());
    EXPECT_EQ(description->processId, ::getpid());
}

TEST(WindowMessages, TwoProcessesFindEachOtherByABroadcastAndAnswerInsideTheirWaits)
{
    // Has to be ready before the asker starts, as the asker broadcasts once and a receiver made
    // later would miss it.
    MessagePeer answerer({"answer", "Kavrel.Test.Extension.Init"});
    const QStringList answererReady = answerer.nextLine();
    ASSERT_EQ(answererReady.value(0), "ready");

    const auto listed = topLevelReceivers();
    const auto entry =
        std::ranges::find(listed, handleIn(answererReady), &ReceiverDescription::handle);
    ASSERT_NE(entry, listed.end());
    EXPECT_EQ(entry->processId, answerer.processId());
    EXPECT_EQ(entry->className, QStringLiteral("KavrelAnswerer"));

    // Spelt in another case than the answerer's name; both have to get the same number for the
    // question to arrive.
    MessagePeer asker({"ask", "KAVREL.TEST.EXTENSION.INIT"});
    const QStringList askerReady = asker.nextLine();
    ASSERT_EQ(askerReady.value(0), "ready");

    // The handle is the asker's own, carried in lParam. "inside" means that the message was
    // handled while waitPumping() ran.
    EXPECT_EQ(answerer.nextLine(), QStringList({"asked", askerReady.value(1), "inside"}));
    EXPECT_EQ(asker.nextLine(), QStringList({"answered", answererReady.value(1), "inside"}));
    EXPECT_EQ(answerer.result(), 0);
    EXPECT_EQ(asker.result(), 0);
}

TEST(WindowMessages, AnotherProcessTakesPostsAndSendsUntilItIsKilled)
{
    MessagePeer idler({"idle"});
    const QStringList ready = idler.nextLine();
    ASSERT_EQ(ready.value(0), "ready");
    const WindowHandle handle = handleIn(ready);

    ASSERT_TRUE(postMessage(handle, 0x2405, 2, -1));
    EXPECT_EQ(idler.nextLine(), QStringList({"got", QString::number(0x2405)}));
    EXPECT_FALSE(postMessage(handle, 0x401, 0, std::int64_t(1) << 40))
        << "lParam travels as 32 bits";
    // 5 + -6 = -1, a real answer, unlike the std::nullopt of a send that fails.
    EXPECT_EQ(sendMessage(handle, 0x401, 5, -6), -1);
    // The idler says a line for each message, so each has to be read before the next check, or
    // that would get the older line.
    EXPECT_EQ(idler.nextLine(), QStringList({"got", QString::number(0x401)}));

    const auto description = describeReceiver(handle);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->processId, idler.processId());

    // The other process sends back while this thread is blocked in its send.
    Window here;
    // The idler sends 0x500 back with wParam 40 and no lParam; `here` answers 40, and the idler
    // adds one, which gives 41. Had the send back failed, the result would be -1000 + 1 = -999.
    EXPECT_EQ(sendMessage(handle, 0x500, 40, here.receiver.handle().value()), 41);
    EXPECT_EQ(idler.nextLine(), QStringList({"got", QString::number(0x500)}));
    EXPECT_EQ(here.seen, std::vector<std::uint32_t>{0x500});

    // Returns after the process has ended, so the checks below do not race with its end.
    idler.crash();
    EXPECT_FALSE(postMessage(handle, 0x401));
    EXPECT_EQ(sendMessage(handle, 0x401), std::nullopt);
    EXPECT_FALSE(lists(topLevelReceivers(), handle));
}

/*
 * Tests calls between processes, with the platform_automationpeer program as the server. The
 * fixture registers that program for two classes, so creating an object starts it if need be, and
 * kills the servers it has noted after each test. The tests go through call(), which returns the
 * code and the result together. Process ids and the server's own count of live objects show
 * whether a server is shared and whether its objects are gone.
 */
#include "platform/automation/automation.h"
#include "platform/componentfactory.h"
#include "platform/event.h"
#include "platform/messagepipe.h"

#include "platform/automation/testserver.h"
#include "support/process.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace platform;

namespace {

/// What a call answered.
struct Answer
{
    HResult code = -1;
    Variant value;
};

Answer call(const ComponentPtr<IAutomation>& object, std::int32_t member,
            const QList<Variant>& arguments = {})
{
    Answer answer;
    answer.code = object->invoke(member, arguments, answer.value);
    return answer;
}

/// A client's own object, which the server calls back.
class Sink final : public Component<IAutomation>
{
public:
    // Knows only member 1, which answers ten times its first argument: index 2 gives 20. It also
    // notes the thread and the text of the call, for the test to compare afterwards.
    HResult invoke(std::int32_t member, const QList<Variant>& arguments, Variant& result) override
    {
        if (member != 1)
            return DISP_E_MEMBERNOTFOUND;
        threads << QThread::currentThread();
        texts << arguments.value(1).toText();
        result = arguments.value(0).toInt32() * 10;
        return 0;
    }

    QList<QThread*> threads;
    QStringList texts;
};

// Derives from IComponent alone, so an object that has only this interface offers no invoke() to
// forward a call to.
struct IPlain : IComponent
{
    static constexpr Guid kInterfaceId = Guid::of("{3C8F1E53-9B47-4A06-8D21-6E5A0B7C4F93}");
};

class Plain final : public Component<IPlain>
{
};

QString peerProgram()
{
    return QCoreApplication::applicationDirPath() + "/platform_automationpeer";
}

bool isRunning(std::int32_t processId)
{
    // Signal 0 delivers nothing and only asks whether the process exists. A process that has ended
    // but has not been reaped still counts as running here.
    return ::kill(processId, 0) == 0 && QFileInfo::exists(QString("/proc/%1").arg(processId));
}

class Automation : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both classes name the same program, which publishes the two of them from one process.
        ClassRegistration registration{kTestServerClass, kTestServerProgId};
        registration.program = peerProgram();
        ASSERT_TRUE(registerClass(registration));
        ClassRegistration second{kSecondTestServerClass, kSecondTestServerProgId};
        second.program = peerProgram();
        ASSERT_TRUE(registerClass(second));
    }

    void TearDown() override
    {
        // A server is listed once for each object created in it, so an id can come up several
        // times, also after its process has ended. The result of kill does not matter.
        for (const std::int32_t processId : m_servers)
            ::kill(processId, SIGKILL);
    }

    /// A new object in the test server, which is started when none runs.
    ComponentPtr<IAutomation> create(const QString& progId = kTestServerProgId)
    {
        // Starts as a failure, so the check below proves that createComponent itself reported 0.
        HResult failure = -1;
        auto object = createComponent(progId, &failure).as<IAutomation>();
        EXPECT_EQ(failure, 0);
        if (object)
            m_servers << serverOf(object);
        return object;
    }

    static std::int32_t serverOf(const ComponentPtr<IAutomation>& object)
    {
        // This is a call into the server, so the id has to be fetched while the server lives. A
        // test that kills it keeps the id first.
        return call(object, ProcessId).value.toInt32();
    }

private:
    QList<std::int32_t> m_servers;
};

} // namespace

TEST_F(Automation, StartsTheServerByProgIdAndCallsIt)
{
    const auto object = create();
    ASSERT_TRUE(object);
    EXPECT_NE(serverOf(object), ::getpid());

    // The arguments differ in width, 32 and 16 bits. The server reads both as 32 bits, and so the
    // sum 2 + 40 comes back as an Int32.
    const Answer sum = call(object, Add, {std::int32_t(2), std::int16_t(40)});
    EXPECT_EQ(sum.code, 0);
    EXPECT_EQ(sum.value.type(), Variant::Type::Int32);
    EXPECT_EQ(sum.value.toInt32(), 42);

    QString text = QStringLiteral("Ωμέγα");
    std::int32_t number = 7;
    // Both variables live in this process, so the values the server changed have to travel back
    // with its answer.
    EXPECT_EQ(call(object, Swap, {Variant::reference(&text), Variant::reference(&number)}).code, 0);
    EXPECT_EQ(text, QStringLiteral("αγέμΩ"));
    EXPECT_EQ(number, -7);

    // The server's object throws a C++ exception here, which has to arrive as a code and must not
    // end the server.
    EXPECT_EQ(call(object, Throw).code, DISP_E_EXCEPTION);
    EXPECT_EQ(call(object, 999).code, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(object, Add, {1, 2}).value.toInt32(), 3) << "the server goes on after both";
}

TEST_F(Automation, ValuesComeBackAsTheyWent)
{
    const auto object = create();
    ASSERT_TRUE(object);

    // Covers a value that holds nothing, negative numbers, both truth values, a null text, which
    // must still come back as a text, and a long text outside ASCII.
    const Variant values[] = {
        Variant(),      Variant(std::int16_t(-2)), Variant(std::int32_t(-70000)),  Variant(true),
        Variant(false), Variant(QString()),        Variant(QString(100'000, u'ä'))};
    for (const Variant& value : values) {
        const Answer echo = call(object, Echo, {value});
        EXPECT_EQ(echo.code, 0);
        EXPECT_EQ(echo.value.type(), value.type());
        EXPECT_EQ(echo.value.toInt32(), value.toInt32());
        EXPECT_EQ(echo.value.toText(), value.toText());
    }
}

TEST_F(Automation, ObjectsTravelBothWaysAndComeHomeAsThemselves)
{
    const auto object = create();
    ASSERT_TRUE(object);

    const auto made = call(object, NewObject).value.toObject<IAutomation>();
    ASSERT_TRUE(made);
    EXPECT_EQ(call(made, Add, {1, 1}).value.toInt32(), 2);
    // The object from create() and the one just made are the two.
    EXPECT_EQ(call(object, LiveObjects).value.toInt32(), 2);

    const auto echoed = call(object, Echo, {made}).value.toObject<IAutomation>();
    EXPECT_EQ(echoed.get(), made.get()) << "the server's object, handed back, is the same proxy";

    const auto sink = ComponentPtr<IAutomation>(new Sink);
    const auto mine = call(object, Echo, {sink}).value.toObject<IAutomation>();
    EXPECT_EQ(mine.get(), sink.get()) << "an object of this process comes back as itself";

    // An object value that holds null has to stay an object value, so the type is checked apart
    // from the content.
    const Answer none = call(object, Echo, {Variant(ComponentPtr<IComponent>())});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.value.type(), Variant::Type::Object);
    EXPECT_FALSE(none.value.toObject());

    const auto plain = ComponentPtr<IPlain>(new Plain);
    EXPECT_EQ(call(object, Echo, {plain}).code, DISP_E_TYPEMISMATCH)
        << "only what answers automation can be called from another process";
}

TEST_F(Automation, TwoClassesOfOneServerShareOneConnection)
{
    const auto first = create();
    const auto second = create(kSecondTestServerProgId);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(serverOf(first), serverOf(second));

    const auto echoed = call(first, Echo, {second}).value.toObject<IAutomation>();
    EXPECT_EQ(echoed.get(), second.get())
        << "the server's object came home through the other class";
}

TEST_F(Automation, ASecondClientSharesTheServerAndItsObjectsGoWhenItIsKilled)
{
    const auto object = create();
    ASSERT_TRUE(object);

    QProcess client;
    client.start(peerProgram(), {"hold", "3"});
    // The client prints its line only after it has made its objects, so once the line is here the
    // count below is settled: one object of this test and three of the client.
    ASSERT_TRUE(support::waitUntil([&] { return client.canReadLine(); }));
    EXPECT_EQ(client.readLine().trimmed(), "held " + QByteArray::number(serverOf(object)));
    EXPECT_EQ(call(object, LiveObjects).value.toInt32(), 4);

    client.kill();
    client.waitForFinished();
    // A killed client releases nothing itself. The server has to notice the lost connection, which
    // takes a moment, so the count is asked again until only this test's object is left.
    EXPECT_TRUE(support::waitUntil([&] { return call(object, LiveObjects).value.toInt32() == 1; }));
}

TEST_F(Automation, CallsBackIntoTheSinkWhileTheClientWaits)
{
    const auto object = create();
    ASSERT_TRUE(object);

    auto* sink = new Sink;
    // Owns the sink for the whole test. The plain pointer only serves to read its notes
    // afterwards.
    const ComponentPtr<IAutomation> held(sink);
    const Answer sum = call(object, CallBack, {held, 3});
    EXPECT_EQ(sum.code, 0);
    // The server calls the sink with the indexes 0, 1 and 2 and adds up the tenfold answers.
    EXPECT_EQ(sum.value.toInt32(), 0 + 10 + 20);
    EXPECT_EQ(sink->texts, QStringList(3, "from the server"));
    EXPECT_EQ(sink->threads, QList<QThread*>(3, QThread::currentThread()))
        << "served on the thread that handed the sink over, while it waited";
}

TEST_F(Automation, CallsArriveInsideTheServersPumpingWait)
{
    const auto object = create();
    ASSERT_TRUE(object);

    // A worker's call keeps the server's thread in its pumping wait.
    NamedEvent go("go");
    // The server sets this event just before it begins to wait. Without it the calls below could
    // be served before the worker's call and prove nothing.
    NamedEvent waiting("go.waiting");
    // Stays -1 while the call is under way. The server answers 0 once "go" is set, and 1 if that
    // takes longer than its minute.
    std::atomic<HResult> waited = -1;
    std::thread worker([&] { waited = call(object, WaitFor, {QString("go")}).code; });
    EXPECT_TRUE(waiting.wait(support::kPatience));

    EXPECT_EQ(call(object, Add, {20, 22}).value.toInt32(), 42);
    const support::Finished other = support::run(peerProgram(), {"add", "1", "2"});
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_EQ(other.output.trimmed(), "3") << "another client is served too";
    EXPECT_EQ(waited, -1) << "the wait goes on";

    go.set();
    worker.join();
    EXPECT_EQ(waited, 0);
}

TEST_F(Automation, AKilledServerFailsTheNextCallAndTheNextCreationStartsAnother)
{
    const auto object = create();
    ASSERT_TRUE(object);
    const auto kept = ComponentPtr<IAutomation>(new Sink);
    // The server now holds an object of this process, so it dies with references in both
    // directions.
    EXPECT_EQ(call(object, Keep, {kept}).code, 0);

    const std::int32_t first = serverOf(object);
    ::kill(first, SIGKILL);
    // kill only sends the signal, so the test waits for the process to be gone before it calls
    // again.
    ASSERT_TRUE(support::waitUntil([&] { return !isRunning(first); }));
    EXPECT_EQ(call(object, Add, {1, 2}).code, kServerUnavailable);
    EXPECT_EQ(call(object, Add, {1, 2}).code, kServerUnavailable) << "and every call after it";

    const auto again = create();
    ASSERT_TRUE(again);
    EXPECT_NE(serverOf(again), first);
    EXPECT_EQ(call(again, Add, {1, 2}).value.toInt32(), 3);
}

TEST_F(Automation, AServerThatEndsDuringACallFailsIt)
{
    const auto object = create();
    ASSERT_TRUE(object);
    // The server's process exits inside this call and never answers it.
    EXPECT_EQ(call(object, Die).code, kServerUnavailable);
    EXPECT_TRUE(create()) << "and a new one serves the class";
}

TEST_F(Automation, AClientThatSendsNonsenseIsCutOffAndTheServerGoesOn)
{
    const auto object = create();
    ASSERT_TRUE(object);

    // The pipe is named after the class id, here that of the first class.
    const QString pipe = "automation-" + QString::fromStdString(kTestServerClass.toString());
    EXPECT_EQ(QFileInfo(MessagePipe::socketPath(pipe)).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "only its owner may connect";
    // Where a zero byte is part of the message the length has to be given, as a QByteArray made
    // from a plain literal ends at the first zero.
    for (const QByteArray& nonsense : {QByteArray("\x03\x01\x02", 3), QByteArray(5000, '\xff'),
                                       QByteArray("\x04\x00\x00\x00\x00", 5)}) {
        auto client = MessagePipe::connect(pipe);
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->receive(std::chrono::seconds(10))) << "the server greets first";
        ASSERT_TRUE(client->send(QByteArray("\x01\x31\x56\x41\x4b", 5) + QByteArray(16, 'e')));
        ASSERT_TRUE(client->send(nonsense));
        // An empty result within the ten seconds is what the test takes for the hang-up.
        EXPECT_FALSE(client->receive(std::chrono::seconds(10))) << "and then hangs up";
    }
    // The connection made before the three bad clients still has to work.
    EXPECT_EQ(call(object, Add, {1, 2}).value.toInt32(), 3);
}

TEST_F(Automation, AProgramThatDoesNotPublishTheClassFailsToStart)
{
    // The first program runs but returns without publishing a class, the second does not exist. No
    // object is created beforehand, so no server of this test is running that could answer
    // instead.
    for (const QStringList& command :
         {QStringList{"platform_automationpeer", "idle"}, QStringList{"no-such-program"}}) {
        ClassRegistration registration{kTestServerClass, kTestServerProgId};
        registration.program = QCoreApplication::applicationDirPath() + '/' + command[0];
        registration.arguments = command.mid(1);
        ASSERT_TRUE(registerClass(registration));

        HResult failure = 0;
        EXPECT_FALSE(createComponent(kTestServerClass, &failure));
        EXPECT_EQ(failure, CO_E_SERVER_EXEC_FAILURE) << command.join(' ').toStdString();
    }
}

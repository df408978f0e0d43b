// The other process of the automation tests. Started with the automation argument it serves the
// test class, and ends when its last object does. "hold COUNT" makes that many objects of the
// class, prints the server's process id, and waits to be killed. "add A B" prints what a new
// object answers to Add. "idle" ends without serving.

#include "platform/automation/automationserver.h"
#include "platform/componentfactory.h"
#include "platform/event.h"
#include "platform/threads/pumpingwait.h"

#include "platform/automation/testserver.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

using namespace platform;

namespace {

// Counts the objects of both published classes, as they share one factory. LiveObjects reports it,
// and the program quits when it falls back to 0.
int g_liveObjects = 0;

class TestObject final : public Component<IAutomation>
{
public:
    TestObject() { ++g_liveObjects; }

    // A missing argument reads as an empty Variant, since value() checks the range. A member
    // without a case falls out of the switch to DISP_E_MEMBERNOTFOUND.
    HResult invoke(std::int32_t member, const QList<Variant>& arguments, Variant& result) override
    {
        switch (member) {
        case Add:
            result = arguments.value(0).toInt32() + arguments.value(1).toInt32();
            return 0;
        case Swap:
            return swap(arguments);
        case ProcessId:
            result = std::int32_t(::getpid());
            return 0;
        case CallBack:
            return callBack(arguments.value(0).toObject<IAutomation>(),
                            arguments.value(1).toInt32(), result);
        case LiveObjects:
            result = g_liveObjects;
            return 0;
        case Throw:
            // Leaves invoke() as an exception, so it is up to the calling side to turn it into a
            // code.
            throw std::runtime_error("asked to");
        case WaitFor: {
            const QString name = arguments.value(0).toText();
            // Opened before the ".waiting" event is set, so a client that sees that one knows that
            // this object has reached its wait.
            NamedEvent event(name);
            NamedEvent(name + ".waiting").set();
            // Incoming calls are served during the wait, which is what lets other clients in
            // meanwhile. After a minute without the event the answer is 1.
            return waitPumping(event, std::chrono::minutes(1)) ? 0 : 1;
        }
        case Keep:
            // Takes the place of the object kept before and is held until the next Keep or the end
            // of this object.
            m_kept = arguments.value(0).toObject<IAutomation>();
            return 0;
        case CallKept:
            return m_kept ? m_kept->invoke(arguments.value(0).toInt32(), {}, result) : 1;
        case NewObject:
            result = ComponentPtr<IAutomation>(new TestObject);
            return 0;
        case Echo:
            result = arguments.value(0);
            return 0;
        // Ends the process at once, without destructors or a return to the event loop, so the
        // caller gets no answer.
        case Die:
            ::_exit(3);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Private, so an object cannot live on the stack or be deleted through a TestObject pointer
    // from outside; it goes through the virtual destructor of its base. The zero timer queues the
    // quit, so the call that released the last object can finish first.
    ~TestObject() override
    {
        // The program ends with its last object, as a program started for automation does.
        if (--g_liveObjects == 0)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    static HResult swap(const QList<Variant>& arguments)
    {
        QString* text = arguments.value(0).textReference();
        std::int32_t* number = arguments.value(1).int32Reference();
        // Both are checked before either is changed, so a mismatch leaves the caller's values as
        // they were.
        if (!text || !number)
            return DISP_E_TYPEMISMATCH;
        std::reverse(text->begin(), text->end());
        *number = -*number;
        return 0;
    }

    static HResult callBack(const ComponentPtr<IAutomation>& sink, std::int32_t count,
                            Variant& result)
    {
        // Stays 0 for a null sink or a count below 1. The first code other than 0 ends the loop
        // and is passed on, and then result is left untouched.
        std::int32_t sum = 0;
        for (std::int32_t index = 0; sink && index < count; ++index) {
            Variant answer;
            if (const HResult failure =
                    sink->invoke(1, {index, QStringLiteral("from the server")}, answer))
                return failure;
            sum += answer.toInt32();
        }
        result = sum;
        return 0;
    }

    ComponentPtr<IAutomation> m_kept;
};

int serve()
{
    const auto factory = [] { return ComponentPtr<IAutomation>(new TestObject); };
    // Lives in this frame until exec() returns, so it is there for as long as calls are served.
    AutomationServer server;
    const bool published =
        server.publish(kTestServerClass, kTestServerProgId, factory)
        && server.publish(kSecondTestServerClass, kSecondTestServerProgId, factory);
    return published ? QCoreApplication::exec() : 1;
}

int hold(int count)
{
    // Never emptied while exec() runs, so the objects stay alive in the server until this process
    // ends.
    QList<ComponentPtr<IComponent>> objects;
    for (int index = 0; index < count; ++index)
        objects << createComponent(kTestServerProgId);

    const auto first = objects.value(0).as<IAutomation>();
    Variant processId;
    if (!first || first->invoke(ProcessId, {}, processId) != 0)
        return 1;
    std::printf("held %d\n", processId.toInt32());
    // Output to a pipe is buffered, and this program stays in its event loop, so without the flush
    // the waiting test would not see the line.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int add(int first, int second)
{
    const auto object = createComponent(kTestServerProgId).as<IAutomation>();
    Variant sum;
    if (!object || object->invoke(Add, {first, second}, sum) != 0)
        return 1;
    std::printf("%d\n", sum.toInt32());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Comes before the automation check, because a registration with the argument "idle" is
    // started for automation too and has to end without publishing.
    if (arguments.value(1) == "idle")
        return 0;
    if (isAutomationStart())
        return serve();
    if (arguments.value(1) == "hold")
        return hold(arguments.value(2).toInt());
    if (arguments.value(1) == "add")
        return add(arguments.value(2).toInt(), arguments.value(3).toInt());
    return 1;
}

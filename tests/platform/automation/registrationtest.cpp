/*
 * Tests what registering a class writes to the user's part of the registry, what unregistering
 * takes away again, and what is refused. Where nothing else may change, the whole tree is dumped
 * before and after, so a key too many is noticed like a missing one. Two sample registrations put
 * the same class in a library or in a program, which shows in whether its key has InprocServer32
 * or LocalServer32 below it.
 */
#include "platform/automation/automationserver.h"
#include "platform/componentfactory.h"
#include "platform/registry.h"

#include "platform/peers/counter.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kProgId = QStringLiteral("Test.Counter");
const QString kClassKey =
    "Software\\Classes\\CLSID\\" + QString::fromStdString(kCounterClass.toString());

/// Every key and value of the user's part below `key`, one a line.
QStringList dump(const QString& key = {})
{
    const Registry user = Registry::user();
    QStringList lines;
    for (const QString& name : user.valueNames(key))
        lines << key + " : " + name + " = " + user.value(key, name).toString();
    // Each key gets a line of its own before its content, so one without values shows as well. The
    // top has an empty path and adds no separator: "Software" comes first, then
    // "Software\Classes".
    for (const QString& below : user.subkeys(key)) {
        const QString path = key.isEmpty() ? below : key + '\\' + below;
        lines << path << dump(path);
    }
    return lines;
}

// Names a library beside the test program, so the class can really be created from it.
ClassRegistration counterInLibrary()
{
    ClassRegistration registration{kCounterClass, kProgId};
    registration.library = QCoreApplication::applicationDirPath() + "/platform_testcomponent.dll";
    registration.threadingModel = "Apartment";
    return registration;
}

// The tests only register this program and never start it. The space in its path and the quotes in
// an argument are there to need quoting in the command line.
ClassRegistration counterInProgram()
{
    ClassRegistration registration{kCounterClass, kProgId};
    registration.program = "/opt/some folder/Counter Server";
    registration.arguments = {"-quiet", "say \"hello\""};
    return registration;
}

/// Something of the user's already, which registering must leave alone.
void writeOtherSettings()
{
    // One neighbour lies beside Classes and one inside it, where registering itself writes.
    ASSERT_TRUE(Registry::user().setNumber("Software\\Kavrel\\Portmoot", "enabled", 1));
    ASSERT_TRUE(Registry::user().setString("Software\\Classes\\.lml", {}, "LogFile"));
}

} // namespace

TEST(ClassRegistration, WritesTheKeysThatCreateTheClass)
{
    ASSERT_TRUE(registerClass(counterInLibrary()));

    const Registry user = Registry::user();
    EXPECT_EQ(user.string(kClassKey + "\\ProgID"), kProgId);
    EXPECT_EQ(user.string(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // This is the way from a ProgID to its class. The class key above names the ProgID in turn.
    EXPECT_EQ(user.string("Software\\Classes\\Test.Counter\\CLSID"),
              QString::fromStdString(kCounterClass.toString()));

    HResult failure = -1;
    const auto counter = createComponent(kProgId, &failure).as<ICounter>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(failure, 0);
    // A first number from the counter shows that the keys led to a working object, beyond being
    // written.
    EXPECT_EQ(counter->next(), 1);
}

TEST(ClassRegistration, AgainReplacesWhereTheClassLives)
{
    ASSERT_TRUE(registerClass(counterInLibrary()));
    const QStringList once = dump();
    ASSERT_TRUE(registerClass(counterInLibrary()));
    EXPECT_EQ(dump(), once);

    ASSERT_TRUE(registerClass(counterInProgram()));
    const Registry user = Registry::user();
    // If the library's key stayed, the class would live in two places, which registerClass refuses
    // within a single registration.
    EXPECT_FALSE(user.hasKey(kClassKey + "\\InprocServer32"));
    // A missing key gives an empty command, which fails the comparison below. Splitting the
    // command checks the arguments a program would get, whatever way they are quoted.
    const QString command = user.string(kClassKey + "\\LocalServer32").value_or("");
    EXPECT_EQ(QProcess::splitCommand(command),
              QStringList({"/opt/some folder/Counter Server", "-quiet", "say \"hello\""}))
        << command.toStdString();
}

TEST(ClassRegistration, UnregisteringLeavesTheRegistryAsItWas)
{
    for (const auto& registration : {counterInLibrary(), counterInProgram()}) {
        // Written anew in each round with the same values, so the second round starts from the
        // same neighbours as the first.
        writeOtherSettings();
        const QStringList before = dump();

        ASSERT_TRUE(registerClass(registration));
        // Makes sure that registering did write something, as otherwise the comparison after
        // unregistering would pass for nothing.
        EXPECT_NE(dump(), before);
        EXPECT_TRUE(unregisterClass(kCounterClass, kProgId));
        EXPECT_EQ(dump(), before);

        // Having nothing left to remove counts as success.
        EXPECT_TRUE(unregisterClass(kCounterClass, kProgId)) << "twice";
        EXPECT_EQ(dump(), before);
    }
}

TEST(ClassRegistration, UnregisteringInAnEmptyRegistryLeavesNothingBehind)
{
    ASSERT_TRUE(registerClass(counterInProgram()));
    EXPECT_TRUE(unregisterClass(kCounterClass, kProgId));
    // The whole dump is compared, so this test needs a registry that holds nothing else.
    EXPECT_EQ(dump(), QStringList{"Software"}) << "only the top of the user's keys stays";
}

TEST(ClassRegistration, RefusesProgIdsThatWouldReachOtherKeys)
{
    writeOtherSettings();
    const QStringList before = dump();

    ClassRegistration registration = counterInLibrary();
    // A ProgID becomes the name of a key below Software\Classes. A backslash separates keys, so a
    // name that has one reaches past its own key, and an empty name would mean Software\Classes
    // itself.
    for (const QString progId : {"", "..\\Kavrel", "Kavrel\\Portmoot"}) {
        registration.progId = progId;
        EXPECT_FALSE(registerClass(registration)) << progId.toStdString();
        // Unregistering must not reach the other keys either. Its result is left open, and only
        // the dump counts.
        unregisterClass(kCounterClass, progId);
        EXPECT_EQ(dump(), before) << progId.toStdString();
    }
}

TEST(ClassRegistration, RefusesAClassThatLivesNowhereOrInTwoPlaces)
{
    const QStringList before = dump();
    ClassRegistration nowhere{kCounterClass, kProgId};
    ClassRegistration twice = counterInLibrary();
    // Now both library and program are set, while the registration above has neither.
    twice.program = counterInProgram().program;
    for (const ClassRegistration& registration : {nowhere, twice}) {
        EXPECT_FALSE(registerClass(registration));
        EXPECT_EQ(dump(), before);
    }
}

TEST(ClassRegistration, AnUnknownClassIsNotRegistered)
{
    // Starts as success, so the code checked after the first call has to come from
    // createComponent.
    HResult failure = 0;
    EXPECT_FALSE(createComponent(kCounterClass, &failure));
    EXPECT_EQ(failure, REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(createComponent("No.Such.Class", &failure));
    EXPECT_EQ(failure, REGDB_E_CLASSNOTREG);
}

TEST(ClassRegistration, AServerRegistersItsClassesUnderItsOwnProgram)
{
    constexpr auto kServed = Guid::of("{3C8F1E54-9B47-4A06-8D21-6E5A0B7C4F93}");
    AutomationServer server;
    // Nothing here creates an object, so a factory that returns null will do.
    ASSERT_TRUE(server.publish(kServed, "Test.Served", [] { return ComponentPtr<IAutomation>(); }));
    // The temporary server is refused because the first one still holds the class.
    EXPECT_FALSE(AutomationServer().publish(kServed, "Test.Served", {})) << "one server a class";

    ASSERT_TRUE(server.registerClasses());
    const QString key = "Software\\Classes\\CLSID\\" + QString::fromStdString(kServed.toString());
    const QString command = Registry::user().string(key + "\\LocalServer32").value_or("");
    // The command is the path of the running test program alone, without arguments.
    EXPECT_EQ(QProcess::splitCommand(command),
              QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_EQ(Registry::user().string("Software\\Classes\\Test.Served\\CLSID"),
              QString::fromStdString(kServed.toString()));
}

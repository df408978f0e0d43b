/*
 * Checks when the binder loads a function family, initialises it, lets go of it and takes it up
 * again. A family gets its library from the path registered under the API key, or from the
 * fallback path given to ApiFamily. The sample library answers with the version it was last
 * initialised with, so a test can tell the library's answer from the binder's own codes. Unload
 * and reload are named events heard on watcher threads, so after a signal the tests poll with
 * waitUntil instead of looking at once.
 */
#include "phone/api/conversions.h"
#include "phone/api/devices.h"
#include "phone/apiscope.h"
#include "phone/binder/apifamily.h"
#include "phone/binder/apiwatcherthread.h"
#include "platform/event.h"
#include "platform/registry.h"
#include "support/process.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace phone;
using binder::ApiFamily;
using support::waitUntil;

namespace {

// ASSERT_TRUE leaves only this helper: after a failed write the calling test is marked as failed
// but runs on.
void registerLibrary(const QString& family, const QString& path)
{
    ASSERT_TRUE(platform::Registry::machine().setString(binder::kApiKey.toString(), family, path));
}

/// Resets the event at once, as the first process to hear it does.
void pulse(QStringView name)
{
    platform::NamedEvent event(name.toString());
    event.set();
    event.reset();
}

// SampleVersion returns what SAMPLE_Initialize stored last, so 30 proves that the library is
// loaded and which initialisation reached it.
Code versionOf(const ApiFamily& family)
{
    return family.call<Code()>("SampleVersion");
}

TEST(Binder, WithoutALibraryUsersAreStillCounted)
{
    ApiFamily family("SAMPLE", "Absent.dll");
    EXPECT_EQ(versionOf(family), ESARV_NOT_INITIALIZED);
    EXPECT_EQ(family.initialize(30, nullptr), ESARV_API_NOT_FOUND);
    EXPECT_EQ(versionOf(family), ESARV_NOT_INITIALIZED);
    // The initialisation that found no library still counted its user, so the first terminate
    // succeeds and only the second finds nobody.
    EXPECT_EQ(family.terminate(nullptr), SARV_OK);
    EXPECT_EQ(family.terminate(nullptr), ESARV_NOT_INITIALIZED);
}

TEST(Binder, TheFirstUserInitialisesAndTheLastTerminates)
{
    registerLibrary("SAMPLE", SAMPLE_FAMILY);
    ApiFamily family("SAMPLE", "Absent.dll");
    EXPECT_EQ(family.initialize(30, nullptr), SARV_OK);
    // The second user's 31 never reaches the library, or SampleVersion would give 31 below. That
    // the first call succeeds shows the registered path winning over the fallback Absent.dll.
    EXPECT_EQ(family.initialize(31, nullptr), SARV_OK);
    EXPECT_EQ(versionOf(family), 30);
    // The return type decides how a lacking function is told: a Code gets the binder's code, a
    // pointer gets null.
    EXPECT_EQ(family.call<Code()>("Absent"), ESARV_ENTRY_POINT_MISSING);
    EXPECT_EQ(family.call<void*()>("Absent"), nullptr);

    int terminations = 0;
    family.terminate(&terminations);
    EXPECT_EQ(versionOf(family), 30);
    family.terminate(&terminations);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(versionOf(family), ESARV_NOT_INITIALIZED);
}

TEST(Binder, AFailedInitialisationIsTriedAgain)
{
    ApiFamily lacking("OTHER", SAMPLE_FAMILY);
    EXPECT_EQ(lacking.initialize(30, nullptr), ESARV_ENTRY_POINT_MISSING);
    EXPECT_EQ(lacking.initialize(30, nullptr), ESARV_ENTRY_POINT_MISSING);

    // The registered path leads nowhere, so the fallback is loaded. The refusal of version 0 comes
    // from SAMPLE_Initialize itself, which proves that the library was reached.
    registerLibrary("SAMPLE", "/nowhere/Sample.dll");
    ApiFamily family("SAMPLE", SAMPLE_FAMILY);
    EXPECT_EQ(family.initialize(0, nullptr), ESARV_UNSUPPORTED_API_VERSION);
    EXPECT_EQ(versionOf(family), ESARV_NOT_INITIALIZED);
    EXPECT_EQ(family.initialize(30, nullptr), SARV_OK);
}

TEST(Binder, AFailedReloadLeavesTheFamilyReleased)
{
    registerLibrary("SAMPLE", SAMPLE_FAMILY);
    ApiFamily family("SAMPLE", "Absent.dll");
    ASSERT_EQ(family.initialize(30, nullptr), SARV_OK);
    pulse(binder::kUnloadEvent);
    ASSERT_TRUE(waitUntil([&] { return !family.isLoaded(); }));

    // This library can be loaded but has no SAMPLE functions, so the reload fails at the entry
    // points and not at the file.
    registerLibrary("SAMPLE", "Ketl.dll");
    // Set without a reset, unlike in pulse: when the event is found reset, somebody has heard it.
    platform::NamedEvent reload(binder::kReloadEvent.toString());
    reload.set();
    ASSERT_TRUE(waitUntil([&] { return !reload.isSet(); }));
    EXPECT_EQ(versionOf(family), ESARV_NOT_INITIALIZED);
    EXPECT_EQ(family.initialize(30, nullptr), ESARV_ENTRY_POINT_MISSING);
}

TEST(Binder, AnOptionTurnsTheWatcherOff)
{
    const auto registry = platform::Registry::machine();
    const qsizetype threadsBefore = support::ownThreadCount();
    registry.setNumber(binder::kApiKey.toString(), "Options", 1);
    const ApiScope unwatched(Api::Devices);
    EXPECT_LE(support::ownThreadCount(), threadsBefore);

    // Only the number 1 turns the watcher off. The same value as text does not, so the file family
    // hears the unload signal while the device family, bound before without a watcher, keeps
    // answering 36.
    registry.setString(binder::kApiKey.toString(), "Options", "1");
    const ApiScope watched(Api::Files);
    pulse(binder::kUnloadEvent);
    EXPECT_TRUE(waitUntil([] { return FSAPI_GetAPIVersion() == ESARV_NOT_INITIALIZED; }));
    EXPECT_EQ(DMAPI_GetAPIVersion(), 36);
}

TEST(Binder, EveryProcessLetsGoAndTakesUpAgain)
{
    support::Conversation other(BOUND_PROCESS);
    const auto bothAnswer = [&](Code expected) {
        return other.ask({}).toInt() == expected && DMAPI_GetAPIVersion() == expected;
    };
    const ApiScope api(Api::Devices);
    ASSERT_TRUE(bothAnswer(36));

    pulse(binder::kUnloadEvent);
    EXPECT_TRUE(waitUntil([&] { return bothAnswer(ESARV_NOT_INITIALIZED); }));
    pulse(binder::kReloadEvent);
    EXPECT_TRUE(waitUntil([&] { return bothAnswer(36); }));

    EXPECT_EQ(other.finish(), 0);
}

TEST(Binder, ReloadingIsSafeWhileAThreadKeepsCalling)
{
    ApiFamily family("SAMPLE", SAMPLE_FAMILY);
    ASSERT_EQ(family.initialize(30, nullptr), SARV_OK);
    // SampleCallBack reads the library's own version after the callback returns, so unloading it
    // in the middle of a call would crash or spoil the code. The thread is declared after the
    // family and is therefore stopped and joined before the family is destroyed.
    const std::jthread caller([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const Code code = family.call<Code(void (*)())>(
                "SampleCallBack", +[] { std::this_thread::yield(); });
            ASSERT_TRUE(code == 30 || code == ESARV_NOT_INITIALIZED) << code;
        }
    });
    for (int round = 0; round < 20; ++round) {
        pulse(binder::kUnloadEvent);
        ASSERT_TRUE(waitUntil([&] { return versionOf(family) == ESARV_NOT_INITIALIZED; }));
        pulse(binder::kReloadEvent);
        ASSERT_TRUE(waitUntil([&] { return versionOf(family) == 30; }));
    }
}

TEST(Binder, AHangingCallBlocksNobodyAndKeepsItsLibrary)
{
    // The callback is a plain function pointer and can capture nothing, so the events it uses must
    // be static.
    static platform::Event entered(platform::Reset::Automatic);
    static platform::Event mayReturn(platform::Reset::Automatic);
    ApiFamily family("SAMPLE", SAMPLE_FAMILY);
    ASSERT_EQ(family.initialize(30, nullptr), SARV_OK);
    auto hanging = std::async(std::launch::async, [&] {
        return family.call<Code(void (*)())>(
            "SampleCallBack", +[] {
                entered.set();
                mayReturn.wait();
            });
    });
    entered.wait();
    EXPECT_EQ(versionOf(family), 30);

    int terminations = 0;
    // Returns although a call is still inside the library. The termination is put off until that
    // call comes back, and the library then counts it in the variable passed here, which must
    // still exist.
    family.terminate(&terminations);
    EXPECT_EQ(terminations, 0);
    mayReturn.set();
    EXPECT_EQ(hanging.get(), 30);
    EXPECT_EQ(terminations, 1);
}

TEST(Binder, AWatcherHandlesEverySignalAtOnce)
{
    // A signal as a watcher starts, and then as it goes back to waiting after the one before.
    for (int watcherRound = 1; watcherRound <= 100; ++watcherRound) {
        // Declared before the watcher, whose handler writes to it, so that it outlives the
        // watcher.
        std::atomic_int unloads = 0;
        const binder::ApiWatcherThread watcher([&] { ++unloads; }, [] {});
        for (int round = 1; round <= 3; ++round) {
            pulse(binder::kUnloadEvent);
            ASSERT_TRUE(
                waitUntil([&] { return unloads == round; }, std::chrono::milliseconds(1000)))
                << "watcher " << watcherRound << ", signal " << round;
        }
    }
}

TEST(Binder, AWatcherEndsOnlyAfterTheHandlerThatRuns)
{
    // Shared with the handler, which before outlived the watcher and the test.
    const auto entered = std::make_shared<std::atomic_bool>(false);
    const auto finished = std::make_shared<std::atomic_bool>(false);
    auto watcher = std::make_unique<binder::ApiWatcherThread>(
        [entered, finished] {
            *entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            *finished = true;
        },
        [] {});
    pulse(binder::kUnloadEvent);
    ASSERT_TRUE(waitUntil([&] { return entered->load(); }));
    // Destroying the watcher has to wait for the rest of the handler's 1500 ms; returning earlier
    // would find finished still false.
    watcher.reset();
    EXPECT_TRUE(finished->load());
}

TEST(Binder, TextsWorkForAnyUserOfTheMainLibrary)
{
    EXPECT_EQ(SARVAllocString(u"text"), nullptr);
    const ApiScope files(Api::Files);
    char16_t* text = SARVAllocString(u"text");
    EXPECT_EQ(fromWide(text), "text");
    EXPECT_EQ(SARVFreeString(text), SARV_OK);
    EXPECT_EQ(CFAPI_GetAPIVersion(), ESARV_NOT_INITIALIZED);
}

} // namespace

// What the launcher's phone layer costs as a phone grows, and what it holds of the GUI.
//
// ReadMessages/500 against /5000, from 500 contacts (at most 12 times: each sender's number is
// looked up once, and the sort is n log n). Drop/100 against /1000 small files, from the drop to
// the summary (at most 12 times). SlowPhone: the longest hold of the GUI thread while a phone
// that takes two seconds for every call is plugged, renamed, read and given a drop (under 100 ms).

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/messagesthread.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/operations/asyncmanager.h"
#include "harvane/operations/asyncoperationcopytophone.h"
#include "harvane/operations/asyncoperationresults.h"
#include "harvane/operations/progresshandler.h"

#include "phone/apiscope.h"
#include "phone/filesession.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace harvane;
using support::waitUntil;

namespace {

constexpr int kContacts = 500;

/// What the launcher has at start: its families, settings with notifications on, short waits.
struct Launcher
{
    Launcher()
        : settings(QDir(folder.path()).filePath("Settings.xml"), false)
    {
        for (const char* key : {"NotifyCall", "NotifyBattery", "NotifySMS"})
            settings.setValue("Notifications", key, "1");
        QellUtil::setStandaloneSettings(&settings);
        PhoneDelays& delays = phoneDelays();
        delays.firstSession = 10;
        delays.firstMessageReading = 0;
        delays.messageSettle = 0;
        delays.contactReading = 0;
    }
    ~Launcher() { QellUtil::setStandaloneSettings(nullptr); }

    QTemporaryDir folder;
    QellSettings settings;
    phone::ApiScope devices{phone::Api::Devices};
    phone::ApiScope content{phone::Api::Content};
    phone::ApiScope calls{phone::Api::Calls};
    phone::ApiScope files{phone::Api::Files};
};

/// The longest time between two turns of the GUI thread's event loop while it lives.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
        m_sinceLast.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

void ReadMessages(benchmark::State& state)
{
    const Launcher launcher;
    const support::VirtualPhone phone;
    phone.seed(kContacts, int(state.range(0)));

    MessagesThread thread(phone.serial(), false, false);
    qsizetype listed = -1;
    QObject::connect(&thread, &MessagesThread::messageUpdate, qApp, [&](QellMessageList* messages) {
        listed = messages ? messages->size() : 0;
        deleteMessageList(messages);
    });
    thread.moveToThread(&thread);
    thread.start();
    if (!waitUntil([&] { return listed >= 0; }))
        state.SkipWithError("no first reading");
    for (auto _ : state) {
        listed = -1;
        QCoreApplication::postEvent(&thread, new QEvent(QEvent::Type(EventReadMessages)));
        if (!waitUntil([&] { return listed >= 0; }))
            state.SkipWithError("no reading");
    }
    state.counters["messages"] = double(listed);
    thread.setRunning(false);
    thread.stop();
    thread.wait();
}

/// A phone that takes two seconds for every call needs long waits.
constexpr std::chrono::minutes kSlowPatience{5};

/// Drops the files into the folder and waits for the summary; false when none came.
bool dropFiles(const QString& serial, const QStringList& files, const QString& target)
{
    QellAsyncManager manager;
    QellProgressHandler progress;
    QellDevice device(serial, {}, {}, {});
    auto* results = new QellAsyncOperationResults(&manager);
    bool summarised = false;
    QObject::connect(results, &QellAsyncOperation::Sig_message, &progress,
                     [&](const QString&, int, int* answer, QellAsyncOperation* asking) {
                         summarised = true;
                         asking->answer(answer, 1);
                     });
    for (const QString& file : files) {
        auto* copy =
            new QellAsyncOperationCopyToPhone(&manager, -1, file, target, &device, true, false);
        QObject::connect(copy, &QellAsyncOperation::Sig_operationSuccess, results,
                         &QellAsyncOperationResults::addToSuccess);
        QObject::connect(copy, &QellAsyncOperation::Sig_operationFailed, results,
                         &QellAsyncOperationResults::addToFailed);
        QObject::connect(copy, &QellAsyncOperation::Sig_fileSent, results,
                         &QellAsyncOperationResults::addFile);
        progress.addOperation(copy);
        results->addToTarget(manager.addOperation(copy));
    }
    manager.addOperation(results);
    manager.scheduleThreads();
    return waitUntil([&] { return summarised && manager.operationCount() == 0; }, kSlowPatience);
}

void Drop(benchmark::State& state)
{
    const Launcher launcher;
    const support::VirtualPhone phone;
    QTemporaryDir pc;
    QStringList files;
    for (int index = 0; index < state.range(0); ++index)
        files.append(support::writeFile(pc.filePath(QString("file%1.txt").arg(index)), "small"));
    const auto session = phone::FileSession::open(phone.serial());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = QString("Drop%1").arg(++round);
        session->createFolder(phone::PhonePath(u"E:") / folder);
        state.ResumeTiming();
        if (!dropFiles(phone.serial(), files, "\\\\E:\\" + folder + "\\"))
            state.SkipWithError("no summary");
    }
    state.counters["files"] = double(files.size());
}

/// Skips the benchmark when `condition` does not come about.
bool reach(benchmark::State& state, const std::function<bool()>& condition, const char* what)
{
    if (waitUntil(condition, kSlowPatience))
        return true;
    state.SkipWithError(what);
    return false;
}

void SlowPhone(benchmark::State& state)
{
    const Launcher launcher;
    support::VirtualPhone phone;
    phone.unplug();
    phone.seed(3, 3);
    phone.fault({"slow", "2000"});
    QTemporaryDir pc;
    const QStringList files = {support::writeFile(pc.filePath("song.txt"), "la")};
    for (auto _ : state) {
        StallWatch watch;
        QellDeviceManagement management;
        management.initialize({});
        // Plugged in and renamed by another process, as the user's phone is: waiting for that
        // program on the GUI thread would count as a hold of the launcher's.
        support::runBesideEventLoop([&] { phone.plug(); });
        if (!reach(
                state, [&] { return bool(management.getDevice(phone.serial())); }, "plugged"))
            break;
        support::runBesideEventLoop([&] { phone.set({"name", "Renamed"}); });
        const QPointer<QellDevice> device = management.getDevice(phone.serial());
        if (!reach(
                state, [&] { return device->friendlyName() == "Renamed"; }, "renamed"))
            break;
        device->doUpdateMessages();
        if (!reach(
                state, [&] { return device->messages() != nullptr; }, "read"))
            break;
        if (!dropFiles(phone.serial(), files, "\\\\E:\\"))
            state.SkipWithError("no summary");
        state.counters["longestStallMs"] = double(watch.longest());
    }
}

BENCHMARK(ReadMessages)->Arg(500)->Arg(5'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Drop)->Arg(100)->Arg(1'000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SlowPhone)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

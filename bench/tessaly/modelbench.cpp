#include "corbane/contacts/contactmanager.h"
#include "gantry/mmscodec2.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kContacts = 5000;
constexpr int kHeartbeatMs = 10;

/// Runs the event loop, as the workspace does, until the condition holds.
void runUntil(const std::function<bool()>& condition)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    check.start(kHeartbeatMs);
    loop.exec();
}

int countLinkedSenders(const CMessageManager& manager)
{
    int linked = 0;
    for (const CMessageFolder* folder : manager.GetFolders()) {
        for (const AMessage* message : folder->GetMessages())
            linked += message->GetSender().GetContact() ? 1 : 0;
    }
    return linked;
}

/// Both passes of a first load of every folder, until the senders have their contacts. The second
/// argument says whether the contacts were read before, or are left to the manager as in the view.
/// The longest time for which the GUI thread did not come back to its event loop is reported beside
/// it.
void loadMessages(benchmark::State& state)
{
    const bool contactsReadBefore = state.range(1) != 0;
    support::VirtualPhone device;
    device.seed(kContacts, int(state.range(0)));
    CContext context;
    CPhoneDevice phone;
    phone.ReadDeviceInfo(device.serial());

    for ([[maybe_unused]] auto iteration : state) {
        CContactManager contacts;
        contacts.SetPhoneImei(device.serial());
        if (contactsReadBefore) {
            contacts.Initialize();
            contacts.Read(CContactManager::ReadContacts);
            if (!support::waitUntil([&] { return contacts.IsContactsLoaded(); }))
                throw std::runtime_error("the contacts were not read");
        }

        CMessageManager manager(&context, nullptr);
        manager.SetPhone(&phone);
        manager.SetContactManager(&contacts);
        manager.SetConnected(true);

        QElapsedTimer beat;
        qint64 longestStall = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, beat.restart()); });
        heartbeat.start(kHeartbeatMs);
        beat.start();

        QElapsedTimer clock;
        clock.start();
        manager.SetActive(true);
        runUntil([&] {
            return manager.GetMessageLoadState() == CMessageManager::Loaded && !manager.IsLoading()
                   && !contacts.IsReading();
        });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);

        int loaded = 0;
        for (const CMessageFolder* folder : manager.GetFolders())
            loaded += folder->GetMessageCount();
        state.counters["messages"] = loaded;
        state.counters["linkedSenders"] = countLinkedSenders(manager);
        state.counters["longestStallMs"] = double(longestStall);
    }
}
BENCHMARK(loadMessages)
    ->ArgNames({"messages", "contactsRead"})
    ->Args({5000, 1})
    ->Args({50000, 1})
    ->Args({5000, 0})
    ->Args({50000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// Reads the contacts again with every message loaded, as each editor that opens does. The list
/// finds the row of every message whose sender changes; the longest time for which the GUI thread
/// did not come back to its event loop is reported.
void rereadContacts(benchmark::State& state)
{
    support::VirtualPhone device;
    device.seed(kContacts, int(state.range(0)));
    CContext context;
    CPhoneDevice phone;
    phone.ReadDeviceInfo(device.serial());
    CContactManager contacts;
    contacts.SetPhoneImei(device.serial());
    CMessageManager manager(&context, nullptr);
    manager.SetPhone(&phone);
    manager.SetContactManager(&contacts);
    manager.SetConnected(true);
    manager.SetActive(true);
    runUntil([&] {
        return manager.GetMessageLoadState() == CMessageManager::Loaded && !manager.IsLoading()
               && contacts.IsContactsLoaded() && !contacts.IsReading();
    });
    int changedRows = 0;
    QObject::connect(&manager, &CMessageManager::MessageChanged, [&](AMessage* message) {
        const auto* folder = qobject_cast<CMessageFolder*>(message->parent());
        changedRows += folder && folder->IndexOfMessage(message) >= 0 ? 1 : 0;
    });

    for ([[maybe_unused]] auto iteration : state) {
        QElapsedTimer beat;
        qint64 longestStall = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, beat.restart()); });
        heartbeat.start(kHeartbeatMs);
        beat.start();
        changedRows = 0;

        QElapsedTimer clock;
        clock.start();
        contacts.Read(CContactManager::ReadEverythingInBackground);
        runUntil([&] { return !contacts.IsReading(); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["changedRows"] = changedRows;
        state.counters["linkedSenders"] = countLinkedSenders(manager);
        state.counters["longestStallMs"] = double(std::max(longestStall, beat.elapsed()));
    }
}
BENCHMARK(rereadContacts)
    ->ArgName("messages")
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

CMessageFolder* largestFolder(const CMessageManager& manager)
{
    CMessageFolder* largest = nullptr;
    for (CMessageFolder* folder : manager.GetFolders()) {
        if (!largest || folder->GetMessageCount() > largest->GetMessageCount())
            largest = folder;
    }
    return largest;
}

/// Deletes every message of the fullest folder in one request, as "Delete" on a whole selection
/// does, in the folder's order or, as a list sorted the other way hands them over, reversed. Only
/// the deletion is timed, the phone's part included.
void deleteWholeFolder(benchmark::State& state)
{
    support::VirtualPhone device;
    CContext context;
    CPhoneDevice phone;

    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        // The fullest folder gets about two thirds of the seeded messages.
        device.seed(0, int(state.range(0)) * 3 / 2);
        phone.ReadDeviceInfo(device.serial());
        CMessageManager manager(&context, nullptr);
        manager.SetPhone(&phone);
        manager.SetConnected(true);
        manager.SetActive(true);
        runUntil([&] {
            return manager.GetMessageLoadState() == CMessageManager::Loaded && !manager.IsLoading();
        });
        CMessageFolder* folder = largestFolder(manager);
        QList<AMessage*> all = folder->GetMessages();
        if (state.range(1) != 0)
            std::reverse(all.begin(), all.end());
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const bool deleted = manager.DeleteMessages(folder, all);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!deleted || folder->GetMessageCount() != 0)
            throw std::runtime_error("the folder was not emptied");
        state.counters["deleted"] = double(all.size());
    }
}
BENCHMARK(deleteWholeFolder)
    ->ArgNames({"messages", "reversed"})
    ->ArgsProduct({{5000, 20000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// A received message of `count` text parts of 8 octets, all of one name, without a presentation.
QString writeManyParts(int count)
{
    gantry::CMMSCodec2 codec;
    codec.GetHeader()->SetMessageType(gantry::kMessageTypeRetrieveConfirmation);
    for (int index = 0; index < count; ++index) {
        auto* part = new gantry::CMultipartFile;
        part->PutMIMEType("text/plain");
        part->PutFilename("part.txt");
        const QByteArray data = QByteArray::number(index).rightJustified(8, '0');
        part->PutFileData(data.constData(), int(data.size()));
        codec.GetMultipartContainer()->AttachMultipartFile(part);
    }
    const QString path = QDir::temp().filePath(u"many-parts-%1.mms"_qs.arg(count));
    if (codec.WriteMMSMessageToFile(path.toStdU16String().c_str(), codec.GetHeader(),
                                    codec.GetMultipartContainer())
        != 0)
        throw std::runtime_error("the message was not written");
    return path;
}

/// Opens a message of many parts as the viewer does: read from its file, a working copy made and
/// its slides built, one for each part. The time per thousand parts stays level as they grow.
void openManyParts(benchmark::State& state)
{
    const int count = int(state.range());
    const QString path = writeManyParts(count);
    for ([[maybe_unused]] auto iteration : state) {
        QElapsedTimer clock;
        clock.start();
        CMessageMMS message;
        if (message.LoadFromFile(path) != 0)
            throw std::runtime_error("the message was not read");
        std::unique_ptr<CMessageMMS> copy(static_cast<CMessageMMS*>(message.Clone(false)));
        copy->ParseSmil();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (copy->GetSlideCount() != count)
            throw std::runtime_error("a part is missing from the slides");
        state.counters["msPerThousandParts"] = double(clock.elapsed()) * 1000 / count;
    }
    QFile::remove(path);
}
BENCHMARK(openManyParts)
    ->ArgName("parts")
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

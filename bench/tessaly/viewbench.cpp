// The message view in Palisade with a full phone: how long the Inbox takes to be listed, against
// the time that the phone layer alone takes to hand over the same messages, the two timed in turns;
// the longest time that the GUI thread is held meanwhile; the memory that one listing leaves the
// process using, and whether a message that arrives is shown without the folder being read again.
// Ten times the messages may take at most twelve times as long. Then the longest times that the
// GUI thread is held while the contacts are read again, as each editor that opens asks for, and
// while the user switches folders, sorts and searches the listed Inbox, and while the phone is
// unplugged and plugged in again beside the same view, which lists it anew.

#include "corbane/contacts/contactmanager.h"
#include "phone/contentconnection.h"
#include "support/inturns.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const QUuid kTessalyId{"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"};
constexpr int kContacts = 5'000;
/// Of the phone's invented messages, two in three lie in the Inbox.
constexpr int kInboxShare = 3;
/// Samples of the listing and of the bare read, taken in turns.
constexpr int kTurns = 3;

/// The longest gap between the ticks of a timer that wants to run every millisecond.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

/// Runs the event loop as the program does, testing the condition now and then; false when the
/// deadline passed first. (A loop that sleeps between its passes would slow every worker that
/// waits for the GUI thread.) The condition is tested often enough to tell the end of a step
/// within a small part of its time, and once more only when the deadline passed: a test may be
/// slow, such as one that asks another program.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    bool met = false;
    // Not tested again while a test under way turns the event loop itself.
    QObject::connect(&check, &QTimer::timeout, [&] {
        check.stop();
        met = condition();
        if (met)
            loop.quit();
        else
            check.start();
    });
    check.start(10);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    return met || condition();
}

double residentMiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QWidget* viewOf(const support::Workspace& workspace)
{
    return qobject_cast<QWidget*>(workspace.plugin(kTessalyId));
}

int listedRows(const support::Workspace& workspace)
{
    QWidget* view = viewOf(workspace);
    auto* rows = view ? view->findChild<QTreeView*>() : nullptr;
    if (!rows)
        return 0;
    int count = 0;
    const QAbstractItemModel& model = *rows->model();
    for (int group = 0; group < model.rowCount(); ++group)
        count += model.rowCount(model.index(group, 0));
    return count;
}

/// The whole Inbox is listed and the load has ended.
bool inboxListed(const support::Workspace& workspace, int expected)
{
    QWidget* view = viewOf(workspace);
    auto* refresh = view ? view->findChild<QPushButton*>("mp_buttonRefresh") : nullptr;
    return refresh && refresh->isEnabled() && listedRows(workspace) >= expected;
}

/// The folders of a target and their sub-folders.
void collectFolderIds(const phone::ContentFolder& folder, QList<std::uint32_t>& ids)
{
    for (const phone::ContentFolder& sub : folder.subFolders) {
        ids.append(sub.id);
        collectFolderIds(sub, ids);
    }
}

/// The phone layer alone handing over every message of a target, as the view asks for them: each
/// folder listed, then each item read into its record, with nothing else done. The number read.
template<typename Record>
int readBareTarget(const QString& serial, phone::Target target)
{
    const auto connection = phone::ContentConnection::open(serial, target);
    if (!connection)
        return 0;
    const auto root = connection->rootFolder();
    if (!root)
        return 0;
    QList<std::uint32_t> folderIds;
    collectFolderIds(*root, folderIds);
    int read = 0;
    for (const std::uint32_t folderId : std::as_const(folderIds)) {
        const phone::Code code = connection->readAll<Record>(
            [&](const phone::ReadItem<Record>&) { ++read; }, {.folderId = folderId});
        if (phone::failed(code))
            return read;
    }
    return read;
}

/// A phone with the given number of messages and the view that lists its Inbox.
struct ListedPhone
{
    explicit ListedPhone(int messages)
        : inbox(messages * 2 / kInboxShare)
    {
        phone.unplug();
        phone.seed(kContacts, messages);
        workspace.start();
        workspace.selectView(kTessalyId);
    }

    /// False when the Inbox was not listed in time.
    bool plugAndList()
    {
        // Plugged in by another process, as the user's phone is: waiting for it on the GUI thread
        // would count as a hold of the view's.
        support::runBesideEventLoop([this] {
            phone.plug();
            phone.select();
        });
        // The view follows the phone's changes once the last pass of the load has ended. The
        // handles are counted by another program, waited for beside the event loop as above.
        return runUntil(
            [&] {
                if (!inboxListed(workspace, inbox))
                    return false;
                qsizetype handles = 0;
                support::runBesideEventLoop([&] { handles = phone.openHandleCount(); });
                return handles >= 2;
            },
            std::chrono::minutes(5));
    }

    const int inbox;
    support::VirtualPhone phone;
    support::Workspace workspace{{"Tessaly"}};
};

/// The phone layer handing over every message of the phone with nothing else done.
int readBare(const support::VirtualPhone& phone)
{
    return readBareTarget<phone::CA_DATA_MSG>(phone.serial(), phone::Target::TextMessages)
           + readBareTarget<phone::CA_MMS_DATA>(phone.serial(), phone::Target::MultimediaMessages);
}

/// One phone, listed by a new view each time, and read bare in turns with that: the bare read
/// with no view running, so that nothing but the read touches the phone.
class InboxInTurns
{
public:
    explicit InboxInTurns(int messages)
        : m_messages(messages)
    {
        m_barePhone.unplug();
        m_barePhone.seed(kContacts, messages);
    }

    benchsupport::TurnCase bareRead()
    {
        return {[this] {
                    closeLastListing();
                    m_barePhone.plug();
                },
                [this] { m_bareCount = readBare(m_barePhone); }};
    }

    benchsupport::TurnCase listing()
    {
        return {[this] {
                    m_barePhone.unplug();
                    closeLastListing();
                    m_listed = std::make_unique<ListedPhone>(m_messages);
                    m_watch.reset();
                },
                [this] {
                    m_watch = std::make_unique<StallWatch>();
                    m_allListed = m_listed->plugAndList() && m_allListed;
                    m_longestStall = std::max(m_longestStall, m_watch->longestMs());
                }};
    }

    /// The view of the last listing, still running.
    ListedPhone* lastListed() const { return m_listed.get(); }
    int bareCount() const { return m_bareCount; }
    qint64 longestStall() const { return m_longestStall; }
    bool allListed() const { return m_allListed; }

private:
    /// What the last view leaves to be deleted later goes now, so that neither the bare read nor
    /// the next listing pays for it.
    void closeLastListing()
    {
        m_listed.reset();
        support::processPendingEvents();
    }

    const int m_messages;
    support::VirtualPhone m_barePhone;
    std::unique_ptr<ListedPhone> m_listed;
    std::unique_ptr<StallWatch> m_watch;
    int m_bareCount = 0;
    qint64 m_longestStall = 0;
    bool m_allListed = true;
};

/// The Inbox listed, against the phone layer's bare read of the same messages, timed in turns.
void listInbox(benchmark::State& state)
{
    const int messages = int(state.range());
    InboxInTurns inTurns(messages);
    benchsupport::CompareInTurns(state, inTurns.bareRead(), inTurns.listing());
    if (!inTurns.allListed())
        state.SkipWithError("the Inbox was not listed");
    if (ListedPhone* listed = inTurns.lastListed())
        listed->workspace.close();

    state.counters["bare_read_ms"] = state.counters["small_ms"];
    state.counters["list_ms"] = state.counters["large_ms"];
    state.counters["list_to_bare_read"] = state.counters["ratio"];
    state.counters.erase("small_ms");
    state.counters.erase("large_ms");
    state.counters.erase("ratio");
    state.counters["bare_read_count"] = inTurns.bareCount();
    state.counters["gui_stall_ms"] = double(inTurns.longestStall());
}

/// One listing of the Inbox: the memory that the process then uses, and whether a message that
/// arrives is shown without the folders being read again. The memory is that of one listing only
/// when this benchmark runs alone (--benchmark_filter=inboxListedOnce): the listings before leave
/// the allocator holding more.
void inboxListedOnce(benchmark::State& state)
{
    const int messages = int(state.range());
    double memory = 0;
    bool newOneShown = false;
    bool reloaded = false;

    for (auto _ : state) {
        ListedPhone listed(messages);
        if (!listed.plugAndList())
            state.SkipWithError("the Inbox was not listed");
        memory = residentMiB();
        // A reload would disable the refresh command while it runs.
        const int before = listedRows(listed.workspace);
        auto* refresh = viewOf(listed.workspace)->findChild<QPushButton*>("mp_buttonRefresh");
        listed.phone.deliver("+15550000001", "Arrived while the bench watched");
        newOneShown = runUntil(
            [&] {
                reloaded = reloaded || !refresh->isEnabled();
                return listedRows(listed.workspace) == before + 1;
            },
            std::chrono::minutes(1));
        listed.workspace.close();
    }
    state.counters["resident_MiB"] = memory;
    state.counters["new_one_shown"] = newOneShown ? 1 : 0;
    state.counters["folders_read_again"] = reloaded ? 1 : 0;
}

/// The contacts read anew while the Inbox is listed: every message whose sender is a contact is
/// linked to the new contact, and its row changes.
void rereadContacts(benchmark::State& state)
{
    const int messages = int(state.range());
    qint64 longestStall = 0;

    for (auto _ : state) {
        state.PauseTiming();
        ListedPhone listed(messages);
        if (!listed.plugAndList())
            state.SkipWithError("the Inbox was not listed");
        auto* contacts = viewOf(listed.workspace)->findChild<CContactManager*>();
        if (!contacts || !runUntil([&] { return !contacts->IsReading(); }, std::chrono::minutes(1)))
            state.SkipWithError("the view read no contacts");
        state.ResumeTiming();

        StallWatch watch;
        if (!contacts || !contacts->Read(CContactManager::ReadEverythingInBackground)
            || !runUntil([&] { return !contacts->IsReading(); }, std::chrono::minutes(5)))
            state.SkipWithError("the contacts were not read again");
        // What the new contacts change is shown in the next turns of the event loop.
        runUntil([] { return false; }, std::chrono::milliseconds(500));
        longestStall = std::max(longestStall, watch.longestMs());

        state.PauseTiming();
        listed.workspace.close();
        state.ResumeTiming();
    }
    state.counters["gui_stall_ms"] = double(longestStall);
}

QListView* folderListOf(const support::Workspace& workspace)
{
    QWidget* pane = workspace.window()
                        ? workspace.window()->findChild<QWidget*>("MessagesSubnavigation")
                        : nullptr;
    return pane ? pane->findChild<QListView*>("mp_listMessages") : nullptr;
}

void selectFolder(const support::Workspace& workspace, const QString& name)
{
    QListView* folders = folderListOf(workspace);
    const QAbstractItemModel* model = folders ? folders->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::EditRole).toString() == name)
            folders->setCurrentIndex(model->index(row, 0));
}

/// The view has let go of the phone: its folders are gone.
bool phoneLetGo(const support::Workspace& workspace)
{
    const QListView* folders = folderListOf(workspace);
    return folders && folders->model() && folders->model()->rowCount() == 0;
}

/// The phone unplugged and plugged in again beside one view, which lists the Inbox again each
/// time: the longest time that the GUI thread is held in each cycle, from the unplugging until the
/// Inbox is listed and followed again.
void replugInbox(benchmark::State& state)
{
    constexpr int kCycles = 8;
    const int messages = int(state.range());
    std::vector<qint64> stalls;

    for (auto _ : state) {
        state.PauseTiming();
        ListedPhone listed(messages);
        if (!listed.plugAndList())
            state.SkipWithError("the Inbox was not listed");
        state.ResumeTiming();
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            StallWatch watch;
            support::runBesideEventLoop([&] { listed.phone.unplug(); });
            if (!runUntil([&] { return phoneLetGo(listed.workspace); }, std::chrono::minutes(1))
                || !listed.plugAndList())
                state.SkipWithError("the Inbox was not listed again");
            stalls.push_back(watch.longestMs());
        }
        state.PauseTiming();
        listed.workspace.close();
        state.ResumeTiming();
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["gui_stall_longest_ms"] = double(stalls.back());
    state.counters["gui_stall_median_ms"] = double(stalls[stalls.size() / 2]);
    state.counters["cycles_over_100_ms"] =
        double(std::count_if(stalls.begin(), stalls.end(), [](qint64 ms) { return ms > 100; }));
}

/// The longest time that the GUI thread is held from `action` until `done`.
qint64 longestStallOf(const char* step, const std::function<void()>& action,
                      const std::function<bool()>& done)
{
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    action();
    const qint64 held = clock.elapsed();
    if (!runUntil(done, std::chrono::minutes(1)))
        qWarning("The bench's step \"%s\" did not end", step);
    // What follows the change, such as a sort that was put off, comes in the next turns.
    runUntil([] { return false; }, std::chrono::milliseconds(300));
    return std::max(held, watch.longestMs());
}

/// What the user does with a listed Inbox: going to another folder and back, sorting by sender,
/// searching and clearing the search.
void workWithInbox(benchmark::State& state)
{
    const int messages = int(state.range());
    qint64 switching = 0;
    qint64 sorting = 0;
    qint64 searching = 0;

    for (auto _ : state) {
        state.PauseTiming();
        ListedPhone listed(messages);
        if (!listed.plugAndList())
            state.SkipWithError("the Inbox was not listed");
        QWidget* view = viewOf(listed.workspace);
        QWidget* list = view->findChild<QWidget*>("mp_list");
        auto* search = view->findChild<QLineEdit*>("mp_editSearch");
        auto* clear = view->findChild<QPushButton*>("mp_buttonClearSearch");
        const auto all = [&] { return listedRows(listed.workspace) >= listed.inbox; };
        state.ResumeTiming();

        switching = longestStallOf(
            "to Sent", [&] { selectFolder(listed.workspace, "Sent"); }, [&] { return !all(); });
        switching = std::max(
            switching, longestStallOf(
                           "to Inbox", [&] { selectFolder(listed.workspace, "Inbox"); }, all));
        sorting = longestStallOf(
            "sort", [&] { QMetaObject::invokeMethod(list, "onSortbyColumn", Q_ARG(int, 0)); }, all);
        // As typed: the view searches on edits only.
        searching = longestStallOf(
            "search",
            [&] {
                search->setText("lunch");
                QMetaObject::invokeMethod(search, "textEdited", Q_ARG(QString, search->text()));
            },
            [&] { return !all(); });
        searching = std::max(searching, longestStallOf(
                                            "clear", [&] { clear->click(); }, all));

        state.PauseTiming();
        listed.workspace.close();
        state.ResumeTiming();
    }
    state.counters["switch_stall_ms"] = double(switching);
    state.counters["sort_stall_ms"] = double(sorting);
    state.counters["search_stall_ms"] = double(searching);
}

// Each repetition's time includes the preparations of both; the counters give the medians of the
// listing and of the bare read alone.
BENCHMARK(listInbox)->Arg(5'000)->Arg(50'000)->Iterations(kTurns)->UseRealTime()->Unit(
    benchmark::kMillisecond);

BENCHMARK(inboxListedOnce)
    ->Arg(50'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(workWithInbox)->Arg(50'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(replugInbox)->Arg(50'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(rereadContacts)->Arg(50'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

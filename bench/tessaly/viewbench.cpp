// The message view in Palisade with a full phone: how long the Inbox takes to be listed, against
// the time that the phone layer alone takes to hand over the same messages, the two timed in turns
// from the same plugged-in phone; the longest time that the GUI thread is held meanwhile; the
// memory that one listing leaves the process using, and whether a message that arrives is shown
// without the folder being read again. Ten times the messages may take at most twelve times as
// long. Then the longest times that the GUI thread is held while the contacts are read again, as
// each editor that opens asks for, and while the user switches folders, sorts and searches the
// listed Inbox, and while the phone is unplugged and plugged in again beside the same view, which
// lists it anew.

#include "corbane/contacts/contactmanager.h"
#include "phone/contentconnection.h"
#include "phone/devicemanager.h"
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
#include <atomic>
#include <optional>
#include <vector>

namespace {

const QUuid kTessalyId{"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"};
constexpr int kContacts = 5'000;
/// Of the phone's invented messages, two in three lie in the Inbox.
constexpr int kInboxShare = 3;
/// Pairs of a listing and a bare read, taken in turns after one that is not counted.
constexpr int kTurns = 5;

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

/// How often runUntil tests its condition, unless told otherwise.
constexpr std::chrono::milliseconds kConditionInterval{10};

/// Runs the event loop as the program does, testing the condition every `interval`; false when
/// the deadline passed first. (A loop that sleeps between its passes would slow every worker that
/// waits for the GUI thread.) The condition is tested often enough to tell the end of a step
/// within a small part of its time, and once more only when the deadline passed: a test may be
/// slow, such as one that asks another program.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline,
              std::chrono::milliseconds interval = kConditionInterval)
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
    check.start(interval);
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

using Clock = std::chrono::steady_clock;

/// The moment at which the phone layer tells its programs that a phone was plugged in: the view
/// starts its work then, as the bare read starts with the phone plugged in. The program that plugs
/// it in, which the user's phone does not need, comes before.
class PluggedNotice final : public phone::IDMAPIDeviceNotify
{
public:
    explicit PluggedNotice(QString serial)
        : m_serial(std::move(serial))
        , m_manager(phone::DeviceManager::open())
    {
        if (m_manager)
            if (auto registration = m_manager->listen(this))
                m_registration = std::move(*registration);
    }
    ~PluggedNotice() { m_registration.reset(); }
    Q_DISABLE_COPY_MOVE(PluggedNotice)

    /// Forgets the last notice: the next one counts.
    void forget() { m_at = 0; }
    std::optional<Clock::time_point> at() const
    {
        const Clock::rep at = m_at;
        return at == 0 ? std::nullopt : std::optional(Clock::time_point(Clock::duration(at)));
    }

    void OnDeviceListUpdated() override {}
    void OnDeviceAdded(const char16_t* serial, std::uint32_t /*status*/) override
    {
        Clock::rep none = 0;
        if (QString::fromUtf16(serial) == m_serial)
            m_at.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    }
    void OnDeviceRemoved(const char16_t* /*serial*/, std::uint32_t /*status*/) override {}
    void OnDeviceUpdated(const char16_t* /*serial*/, std::uint32_t /*status*/) override {}

private:
    const QString m_serial;
    std::atomic<Clock::rep> m_at = 0;
    phone::Result<phone::DeviceManager> m_manager;
    phone::Registration m_registration;
};

/// How one listing went: whether the whole Inbox was listed, and the seconds from the phone
/// layer's notice that the phone was plugged in until it was.
struct Listing
{
    bool listed = false;
    double seconds = 0;
};

/// A phone with the given number of messages and the view that lists its Inbox. The phone is its
/// own, or one seeded before, which it leaves seeded.
struct ListedPhone
{
    explicit ListedPhone(int messages)
        : inbox(inboxOf(messages))
        , ownPhone(seeded(messages))
        , phone(*ownPhone)
    {
        startView();
    }

    ListedPhone(support::VirtualPhone& seededPhone, int messages)
        : inbox(inboxOf(messages))
        , phone(seededPhone)
    {
        startView();
    }

    /// The Inbox listed; false when it was not listed in time.
    bool plugAndList() { return plugAndTime().listed; }

    /// The Inbox listed, timed from the phone layer's notice that the phone was plugged in until
    /// the whole Inbox shows.
    Listing plugAndTime()
    {
        notice.forget();
        // Plugged in by another process, as the user's phone is: waiting for it on the GUI thread
        // would count as a hold of the view's.
        support::runBesideEventLoop([this] {
            phone.plug();
            phone.select();
        });
        // The view follows the phone's changes once the last pass of the load has ended. The
        // handles are counted by another program, waited for beside the event loop as above,
        // once the Inbox shows: the listing ended when it first showed.
        std::optional<Clock::time_point> shown;
        const bool listed = runUntil(
            [&] {
                if (!inboxListed(workspace, inbox))
                    return false;
                shown = shown.value_or(Clock::now());
                qsizetype handles = 0;
                support::runBesideEventLoop([&] { handles = phone.openHandleCount(); });
                return handles >= 2;
            },
            std::chrono::minutes(5), std::chrono::milliseconds(1));
        const std::optional<Clock::time_point> plugged = notice.at();
        if (!listed || !plugged || !shown)
            return {};
        return {true, std::chrono::duration<double>(*shown - *plugged).count()};
    }

    const int inbox;
    std::unique_ptr<support::VirtualPhone> ownPhone;
    support::VirtualPhone& phone;
    PluggedNotice notice{phone.serial()};
    support::Workspace workspace{{"Tessaly"}};

private:
    static int inboxOf(int messages) { return messages * 2 / kInboxShare; }

    static std::unique_ptr<support::VirtualPhone> seeded(int messages)
    {
        auto phone = std::make_unique<support::VirtualPhone>();
        phone->seed(kContacts, messages);
        return phone;
    }

    void startView()
    {
        phone.unplug();
        workspace.start();
        workspace.selectView(kTessalyId);
    }
};

/// The phone layer handing over every message of the phone with nothing else done.
int readBare(const support::VirtualPhone& phone)
{
    return readBareTarget<phone::CA_DATA_MSG>(phone.serial(), phone::Target::TextMessages)
           + readBareTarget<phone::CA_MMS_DATA>(phone.serial(), phone::Target::MultimediaMessages);
}

/// One phone, listed by a new view each time, and read bare in turns with that: the bare read
/// with no view running, so that nothing but the read touches the phone. Both start with the phone
/// plugged in: the bare read once it is, the listing once the phone layer tells of it.
class InboxInTurns
{
public:
    explicit InboxInTurns(int messages)
        : m_messages(messages)
    {
        m_phone.seed(kContacts, messages);
    }

    /// The seconds of one bare read or one listing, each prepared first: `kListing` or `kBareRead`.
    double measure(int which) { return which == kListing ? listOnce() : readBareOnce(); }

    /// The view of the last listing, still running.
    ListedPhone* lastListed() const { return m_listed.get(); }
    int bareCount() const { return m_bareCount; }
    qint64 longestStall() const { return m_longestStall; }
    bool allListed() const { return m_allListed; }

    static constexpr int kBareRead = 0;
    static constexpr int kListing = 1;

private:
    double readBareOnce()
    {
        closeLastListing();
        m_phone.plug();
        return benchsupport::secondsOf([this] { m_bareCount = readBare(m_phone); });
    }

    double listOnce()
    {
        closeLastListing();
        m_listed = std::make_unique<ListedPhone>(m_phone, m_messages);
        StallWatch watch;
        const Listing listing = m_listed->plugAndTime();
        m_allListed = listing.listed && m_allListed;
        m_longestStall = std::max(m_longestStall, watch.longestMs());
        return listing.seconds;
    }

    /// What the last view leaves to be deleted later goes now, so that neither the bare read nor
    /// the next listing pays for it.
    void closeLastListing()
    {
        m_listed.reset();
        support::processPendingEvents();
    }

    const int m_messages;
    support::VirtualPhone m_phone;
    std::unique_ptr<ListedPhone> m_listed;
    int m_bareCount = 0;
    qint64 m_longestStall = 0;
    bool m_allListed = true;
};

/// The Inbox listed, against the phone layer's bare read of the same messages, timed in turns.
void listInbox(benchmark::State& state)
{
    const int messages = int(state.range());
    InboxInTurns inTurns(messages);
    benchsupport::measurePairs(state, InboxInTurns::kBareRead, InboxInTurns::kListing,
                               [&](int which) { return inTurns.measure(which); });
    if (!inTurns.allListed())
        state.SkipWithError("the Inbox was not listed");
    if (ListedPhone* listed = inTurns.lastListed())
        listed->workspace.close();

    state.counters["bare_read_ms"] = state.counters["smaller_s"] * 1e3;
    state.counters["list_ms"] = state.counters["larger_s"] * 1e3;
    state.counters["list_to_bare_read"] = state.counters["ratio"];
    state.counters.erase("smaller_s");
    state.counters.erase("larger_s");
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

// Each repetition's time is that of its pair, a bare read and a listing; the counters give the
// medians of each alone and of the pairs' ratios.
BENCHMARK(listInbox)->Arg(5'000)->Arg(50'000)->Iterations(kTurns)->UseManualTime()->Unit(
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

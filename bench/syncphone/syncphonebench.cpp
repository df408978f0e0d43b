// The phone data application with 1,000 and 10,000 contacts: the phone's Items read into the
// synchronizer's stream, and the synchronizer's records written as commands for the phone. Time
// per contact should stay about the same from one size to the other.
//
// The machine's speed can change by a factor of two from one minute to the next, so the two sizes
// are not measured one after the other: every repetition runs both, in turns, and the counter
// `ratio` is the median time of the large size over the median time of the small one.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

using namespace duzezudaruzi;

namespace {

constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kReadAdded = 1;
constexpr std::int16_t kAdd = 1;
constexpr std::int32_t kTaken = 3;
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;
constexpr int kRepetitions = 21;

QByteArray phoneCard(int number)
{
    const QByteArray n = QByteArray::number(number);
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Family" + n + ";Given" + n + "\r\nTEL;CELL:+1555" + n
           + "\r\nEMAIL;INTERNET:person" + n + "@example.org\r\nADR;HOME:;;Street " + n
           + ";Town;;12345;Country\r\nEND:VCARD\r\n";
}

QByteArray pcCard(int number)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:pc-" + QByteArray::number(number)
           + "\r\n" + phoneCard(number).sliced(26) + "END:VCARD\r\n";
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// Runs `timed` for both sizes in every repetition, the small one first in every other, and
/// reports the medians and their ratio. `timed` answers the seconds of its measured part, or a
/// negative value when the work failed.
void measureBothSizes(benchmark::State& state, const std::function<double(int)>& timed)
{
    std::vector<double> small;
    std::vector<double> large;
    bool smallFirst = true;
    for ([[maybe_unused]] auto repetition : state) {
        double seconds = 0;
        for (const int count :
             smallFirst ? std::vector{kSmall, kLarge} : std::vector{kLarge, kSmall}) {
            const double taken = timed(count);
            if (taken < 0) {
                state.SkipWithError("the work failed");
                return;
            }
            (count == kSmall ? small : large).push_back(taken);
            seconds += taken;
        }
        smallFirst = !smallFirst;
        state.SetIterationTime(seconds);
    }
    state.counters["small_ms"] = median(small) * 1e3;
    state.counters["large_ms"] = median(large) * 1e3;
    state.counters["ratio"] = median(large) / median(small);
    state.SetItemsProcessed(state.iterations() * (kSmall + kLarge));
}

/// The phone's Items for that many contacts, made once.
const std::vector<std::unique_ptr<syncml::CSMLItemObject>>& phoneItems(int count)
{
    static std::map<int, std::vector<std::unique_ptr<syncml::CSMLItemObject>>> made;
    auto& items = made[count];
    if (items.empty()) {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<syncml::CSMLItemObject>();
            item->SetSourceLocURI(QString::number(i + 1));
            item->SetData(syncmodel::CByteStream(phoneCard(i)));
            items.push_back(std::move(item));
        }
    }
    return items;
}

/// Seconds of one ReadSource2 of that many added contacts.
double timeRead(int count)
{
    static platform::NamedEvent ready(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    CSMLEngineSession engineSession;
    auto session = std::make_unique<CSMLSyncSession>();
    session->m_wDataType = 0x2;
    for (const auto& item : phoneItems(count)) {
        item->SetDataTypeTag(8);
        session->m_IncomingAddArray.Add(item.get());
    }
    engineSession.AddSyncSession(std::move(session));
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&engineSession, 1, nullptr);
    application->Init2(nullptr, nullptr, nullptr);
    auto stream = platform::createMemoryStream();
    ready.set();

    const Clock::time_point start = Clock::now();
    const std::int32_t result =
        application->ReadSource2(nullptr, stream.get(), kContacts, kReadAdded, {});
    const double seconds = secondsSince(start);
    return result == 0 ? seconds : -1;
}

/// The synchronizer's records for that many contacts, made once.
const std::vector<QByteArray>& pcCards(int count)
{
    static std::map<int, std::vector<QByteArray>> made;
    auto& cards = made[count];
    if (cards.empty()) {
        for (int i = 0; i < count; ++i)
            cards.push_back(pcCard(i));
    }
    return cards;
}

/// Seconds of the WriteSource2 calls that add that many contacts.
double timeWrite(int count)
{
    CSMLEngineSession engineSession;
    auto session = std::make_unique<CSMLSyncSession>();
    session->m_wDataType = 0x2;
    session->m_nSyncMode = 2;
    session->m_nMaxGUIDSize = 8;
    CSMLSyncSession* contacts = session.get();
    engineSession.AddSyncSession(std::move(session));
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&engineSession, 1, nullptr);
    application->Init2(nullptr, nullptr, nullptr);
    const std::vector<QByteArray>& cards = pcCards(count);

    bool taken = true;
    const Clock::time_point start = Clock::now();
    for (const QByteArray& card : cards) {
        auto stream = platform::createMemoryStream(card);
        taken &= application->WriteSource2(nullptr, stream.get(), kContacts, kAdd, {}) == kTaken;
    }
    const double seconds = secondsSince(start);
    return taken && contacts->m_OutgoingAddArray.GetSize() == count ? seconds : -1;
}

void readContacts(benchmark::State& state)
{
    measureBothSizes(state, timeRead);
}

void writeContacts(benchmark::State& state)
{
    measureBothSizes(state, timeWrite);
}

BENCHMARK(readContacts)->UseManualTime()->Iterations(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(writeContacts)->UseManualTime()->Iterations(kRepetitions)->Unit(benchmark::kMillisecond);

} // namespace

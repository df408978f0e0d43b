// The phone data application with 1,000 and 10,000 contacts: the phone's Items read into the
// synchronizer's stream, and the synchronizer's records written as commands for the phone. Time
// per contact should stay about the same from one size to the other: the two sizes are timed in
// turns, and `ratio` is the median time of the large size over that of the small one.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/inturns.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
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

/// The phone application's work on that many contacts, on a contacts session and an application
/// made afresh before every run; making them, and letting go of the last ones, is not timed.
class PhoneApplicationRun
{
public:
    explicit PhoneApplicationRun(int count)
        : m_count(count)
    {}
    virtual ~PhoneApplicationRun() = default;

    benchsupport::TurnCase turn()
    {
        return {[this] { prepare(); }, [this] { m_failed |= !work(); }};
    }
    bool failed() const { return m_failed; }

protected:
    /// What the timed work finds in the contacts session.
    virtual void fill(CSMLSyncSession& contacts) = 0;
    /// The timed work; false when it failed.
    virtual bool work() = 0;

    int m_count;
    /// The session outlives the application that serves it.
    std::unique_ptr<CSMLEngineSession> m_engineSession;
    CSMLSyncSession* m_contacts = nullptr;
    platform::ComponentPtr<CSynchApp2> m_application;

private:
    void prepare()
    {
        m_application = {};
        m_engineSession = std::make_unique<CSMLEngineSession>();
        auto session = std::make_unique<CSMLSyncSession>();
        session->m_wDataType = 0x2;
        m_contacts = session.get();
        fill(*session);
        m_engineSession->AddSyncSession(std::move(session));
        m_application = platform::ComponentPtr<CSynchApp2>(new CSynchApp2);
        m_application->BindEngineSession(m_engineSession.get(), 1, nullptr);
        m_application->Init2(nullptr, nullptr, nullptr);
    }

    bool m_failed = false;
};

/// One ReadSource2 of that many contacts that the phone added.
class ReadRun : public PhoneApplicationRun
{
public:
    using PhoneApplicationRun::PhoneApplicationRun;

private:
    void fill(CSMLSyncSession& contacts) override
    {
        for (const auto& item : phoneItems(m_count)) {
            item->SetDataTypeTag(8);
            contacts.m_IncomingAddArray.Add(item.get());
        }
        m_stream = platform::createMemoryStream();
        m_ready.set();
    }

    bool work() override
    {
        return m_application->ReadSource2(nullptr, m_stream.get(), kContacts, kReadAdded, {}) == 0;
    }

    platform::NamedEvent m_ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    platform::ComponentPtr<platform::IStream> m_stream;
};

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

/// The WriteSource2 calls that add that many contacts in a slow sync.
class WriteRun : public PhoneApplicationRun
{
public:
    using PhoneApplicationRun::PhoneApplicationRun;

private:
    void fill(CSMLSyncSession& contacts) override
    {
        contacts.m_nSyncMode = 2;
        contacts.m_nMaxGUIDSize = 8;
    }

    bool work() override
    {
        bool taken = true;
        for (const QByteArray& card : pcCards(m_count)) {
            auto stream = platform::createMemoryStream(card);
            taken &=
                m_application->WriteSource2(nullptr, stream.get(), kContacts, kAdd, {}) == kTaken;
        }
        return taken && m_contacts->m_OutgoingAddArray.GetSize() == m_count;
    }
};

/// Both sizes of a run in turns; a run whose work failed makes the benchmark fail.
template<typename Run>
void compareSizes(benchmark::State& state)
{
    Run small(kSmall);
    Run large(kLarge);
    benchsupport::CompareInTurns(state, small.turn(), large.turn());
    if (small.failed() || large.failed())
        state.SkipWithError("the work failed");
}

void readContacts(benchmark::State& state)
{
    compareSizes<ReadRun>(state);
}

void writeContacts(benchmark::State& state)
{
    compareSizes<WriteRun>(state);
}

BENCHMARK(readContacts)->Iterations(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(writeContacts)->Iterations(kRepetitions)->Unit(benchmark::kMillisecond);

} // namespace

// The phone data application with 1,000 and 10,000 contacts: the phone's Items read into the
// synchronizer's stream, and the synchronizer's records written as commands for the phone. Time
// per contact should stay about the same from one size to the other.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include <benchmark/benchmark.h>

using namespace duzezudaruzi;

namespace {

constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kReadAdded = 1;
constexpr std::int16_t kAdd = 1;
constexpr std::int32_t kTaken = 3;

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

void readContacts(benchmark::State& state)
{
    const int count = int(state.range(0));
    static platform::NamedEvent ready(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    std::vector<std::unique_ptr<syncml::CSMLItemObject>> items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<syncml::CSMLItemObject>();
        item->SetSourceLocURI(QString::number(i + 1));
        const QByteArray data = phoneCard(i);
        item->SetData(syncmodel::CByteStream(data.constData(), int(data.size())));
        items.push_back(std::move(item));
    }
    for (auto _ : state) {
        state.PauseTiming();
        CSMLEngineSession engineSession;
        auto session = std::make_unique<CSMLSyncSession>();
        session->m_wDataType = 0x2;
        for (const auto& item : items) {
            item->SetDataTypeTag(8);
            session->m_IncomingAddArray.Add(item.get());
        }
        engineSession.AddSyncSession(std::move(session));
        platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
        application->BindEngineSession(&engineSession, 1, nullptr);
        application->Init2(nullptr, nullptr, nullptr);
        auto stream = platform::createMemoryStream();
        ready.set();
        state.ResumeTiming();
        if (application->ReadSource2(nullptr, stream.get(), kContacts, kReadAdded, {}) != 0)
            state.SkipWithError("the read failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void writeContacts(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<QByteArray> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(pcCard(i));
    for (auto _ : state) {
        state.PauseTiming();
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
        state.ResumeTiming();
        for (const QByteArray& card : cards) {
            auto stream = platform::createMemoryStream(card);
            if (application->WriteSource2(nullptr, stream.get(), kContacts, kAdd, {}) != kTaken)
                state.SkipWithError("a write failed");
        }
        if (contacts->m_OutgoingAddArray.GetSize() != count)
            state.SkipWithError("not every contact became a command");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(readContacts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(writeContacts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

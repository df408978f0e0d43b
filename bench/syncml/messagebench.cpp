// Reading and writing messages of 100, 1,000 and 10,000 Adds with a Status for each, as text
// XML and WBXML: the time should grow with the commands, not faster.

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"
#include "syncml/parser/messagehandler.h"
#include "syncml/parser/smlparser.h"

#include <benchmark/benchmark.h>

using namespace syncml;

namespace {

// Builds a SyncML message of n Statuses and n Adds, and times both turning it into bytes and
// parsing those bytes back. Message lays out the frame of the document in its constructor, fill()
// puts the commands in at m_nInsertIndex, and bytes() writes the whole through the parser into
// m_stream, so fill() has to come before bytes(). The write benchmark goes through all three steps
// in each iteration; the read benchmark does so once, before its loop, and parses the same bytes
// each time.
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\nTEL;CELL:+441234567\r\n"
                         "EMAIL:john@example.org\r\nEND:VCARD\r\n";

std::unique_ptr<CXMLObject> structural(const QString& name, std::int32_t type, std::int32_t flags)
{
    auto object = std::make_unique<CXMLObject>();
    object->SetName(name);
    object->SetType(type);
    object->SetFlags(flags);
    return object;
}

/// A message body as the server engine fills one: Statuses for the client's commands, then a
/// Sync of Adds, then Final.
class Message : public CSMLMessageHandler
{
public:
    Message(bool wbxml)
    {
        m_parser.SetWbxml(wbxml);
        SetParser(&m_parser);
        SetOutputFormat(wbxml, &m_mode);
        m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlElement, 1));
        m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlElement, 1));
        m_Elements.Add(structural(u"Final"_qs, syncmodel::kXmlEmptyElement, 0));
        m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlEndMarker, 0));
        m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlEndMarker, 0));
        // Final stands at index 2, after the two start tags at 0 and 1, so what is inserted there
        // comes inside SyncBody and ahead of Final.
        m_nInsertIndex = 2;
        m_bMessageStarted = true;
    }

    // Call it once for each Message: it leaves m_nInsertIndex inside the Sync, so a second call
    // would insert its own Sync within the first.
    void fill(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto status = std::make_unique<CSMLStatusObject>();
            status->SetMsgRef(1);
            status->SetCmdRef(QString::number(i));
            status->SetCmd(u"Add"_qs);
            status->SetSourceRef(QString::number(i));
            status->SetStatusCode(201);
            add(std::move(status));
        }
        auto sync = std::make_unique<CSMLSyncObject>();
        sync->SetFlags(1);
        sync->SetTargetLocURI(u"./C/Contacts"_qs);
        sync->SetSourceLocURI(u"./contacts"_qs);
        m_Elements.InsertAt(m_nInsertIndex, std::move(sync));
        m_Elements.InsertAt(m_nInsertIndex + 1,
                            structural(u"Sync"_qs, syncmodel::kXmlEndMarker, 0));
        // Steps from the Sync's start to its end marker, so that the Adds go between the two. With
        // a count of 0 the Sync is at 2, its end marker at 3, where the index now points, and
        // Final at 4.
        ++m_nInsertIndex;
        for (int i = 1; i <= count; ++i) {
            auto command = std::make_unique<CSMLAddObject>();
            command->CreateMeta();
            command->GetMeta()->SetType(u"text/x-vcard"_qs);
            command->CreateItems();
            auto item = std::make_unique<CSMLItemObject>();
            item->SetSourceLocURI(QString::number(i));
            item->SetData(CByteStream(kCard));
            command->GetItems()->Add(std::move(item));
            add(std::move(command));
        }
    }

    QByteArray bytes()
    {
        CByteStream body;
        GetMessageBody(&body, IsWbxml());
        m_parser.WriteMessage(&body, &m_mode);
        std::unique_ptr<CByteStream> output = m_stream.TakeOutput();
        return output ? output->bytes() : QByteArray();
    }

private:
    void add(std::unique_ptr<CXMLObject> object)
    {
        // AddCommand takes the pointer by reference; whatever it leaves in `kept` is freed on
        // return.
        std::unique_ptr<CXMLObject> kept = std::move(object);
        AddCommand(kept);
    }

    CProtocolMode m_mode{kSyncML12};
    // Declared before m_parser, which is built with its address and must be destroyed first.
    CStreamHandler m_stream;
    CSMLParser m_parser{&m_stream};
};

void BM_WriteMessage(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool wbxml = state.range(1) != 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        Message message(wbxml);
        message.fill(count);
        // Summed over the iterations, so the total below is not multiplied by their number.
        bytes += message.bytes().size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["commands"] = 2.0 * count;
}

void BM_ReadMessage(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool wbxml = state.range(1) != 0;
    Message source(wbxml);
    source.fill(count);
    const QByteArray bytes = source.bytes();
    for (auto _ : state) {
        CStreamHandler stream;
        CSMLParser parser(&stream);
        CXMLObjectArray objects;
        parser.SetObjectArray(&objects);
        stream.AppendInput(std::make_unique<CByteStream>(bytes));
        // The Statuses and the Adds alone make 2 * count objects, so 100 Adds need at least 200; a
        // parse that stops early without an error code is caught by the count.
        if (parser.ParseStream(false, false, false) != 0 || objects.GetSize() < 2 * count)
            state.SkipWithError("the message did not read");
        benchmark::DoNotOptimize(objects.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["commands"] = 2.0 * count;
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int wbxml : {0, 1}) {
        // The order is that of range(0) and range(1) in both benchmarks, and of the names below.
        for (const int count : {100, 1000, 10000})
            benchmark->Args({count, wbxml});
    }
    benchmark->ArgNames({"adds", "wbxml"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteMessage)->Apply(sizes);
BENCHMARK(BM_ReadMessage)->Apply(sizes);

} // namespace

/*
 * Takes one engine through a session: the constructor creates it and calls Init, then Open;
 * close() calls Close, and the destructor calls only Term. Records travel between the caller and
 * the engine as bytes in memory streams. Results of Init, Open, WriteSource and Close go through
 * check(), which adds to the warning count.
 */
#include "engines/openengine.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <cstdlib>

using namespace platform;
using namespace syncmodel;

namespace benchsupport {

OpenEngine::OpenEngine(const support::EngineUnderTest& engine, IStream* mainSettings,
                       const QByteArray& ownSettings)
    : m_type(engine.dataType)
    , m_engine(support::createEngine(engine))
    , m_sink(new support::RecordingSink)
{
    if (!m_engine)
        std::abort();
    const auto own = support::streamOf(ownSettings);
    check(m_engine->Init(m_sink.get(), mainSettings, own.get()));
    check(m_engine->Open(nullptr));
}

OpenEngine::~OpenEngine()
{
    m_engine->Term(nullptr);
}

QList<QByteArray> OpenEngine::read()
{
    const auto stream = support::streamOf({});
    // Stricter than check(): a positive result, elsewhere a counted warning, also aborts here.
    if (m_engine->ReadSource(nullptr, stream.get(), m_type, 0, {}) != 0)
        std::abort();
    // The reader shares this stream with the engine, so it must go back to the start before the
    // first entry can be read.
    stream->seek(0, SeekOrigin::Start);
    CvStream reader(stream.get());
    QList<QByteArray> records;
    // Ends at the first non-zero result or null entry; the records gathered until then are
    // returned.
    for (int result = 0; result == 0;) {
        auto entry = reader.ReadEntry(0, &result);
        if (result != 0 || !entry)
            break;
        const auto one = createMemoryStream();
        CvStream writer(one.get());
        writer.WriteBegin(GetContainerKind(m_type));
        writer.WriteEntry(*entry, false);
        writer.WriteEnd(GetContainerKind(m_type));
        records << support::bytesOf(one.get());
    }
    return records;
}

void OpenEngine::write(const QByteArray& record, std::int16_t action)
{
    const auto stream = support::streamOf(record);
    check(m_engine->WriteSource(nullptr, stream.get(), m_type, action, {}));
}

void OpenEngine::close()
{
    check(m_engine->Close(nullptr));
}

void OpenEngine::check(std::int32_t result)
{
    if (result < 0)
        std::abort();
    if (result > 0)
        ++m_warnings;
}

QList<QByteArray> changedRecords(QList<QByteArray> records, std::int16_t type)
{
    // The list is taken by value, so the caller's records stay as they were. "SUMMARY:Call"
    // becomes "SUMMARY:Changed Call", and a second pass would add the word again.
    for (QByteArray& record : records) {
        if (type == kContacts)
            record.replace("N:Family", "N:Changed");
        else
            record.replace("SUMMARY:", "SUMMARY:Changed ");
    }
    return records;
}

} // namespace benchsupport

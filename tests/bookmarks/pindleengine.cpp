#include "pindleengine.h"

#include "bookmarks/browser/bookmarkshelper.h"

#include "support/process.h"
#include "support/wait.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/resolver.h"
#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

namespace pindletest {

namespace {

// A property that is missing and one that is empty both give an empty string.
QString valueOf(const syncmodel::CEntry& entry, const QString& name)
{
    const syncmodel::CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

} // namespace

std::vector<Record> recordsOf(platform::IStream* stream)
{
    // Whoever filled the stream may have left its position at the end, so reading starts over from
    // the beginning.
    stream->seek(0, platform::SeekOrigin::Start);
    syncmodel::CvStream reader(stream);
    std::vector<Record> records;
    for (;;) {
        int result = 0;
        std::unique_ptr<syncmodel::CEntry> entry = reader.ReadEntry(0, &result);
        // Any nonzero result ends the reading, as does a missing entry; the records gathered until
        // then are returned without a sign of which it was.
        if (result != 0 || !entry)
            break;
        records.push_back({entry->GetUid() ? entry->GetUid()->GetValue() : QString(),
                           valueOf(*entry, u"X-VOSSA-TYPE"_qs),
                           valueOf(*entry, u"X-VOSSA-PARENT-UID"_qs),
                           valueOf(*entry, u"X-VOSSA-PARENTPATH"_qs), valueOf(*entry, u"TITLE"_qs),
                           valueOf(*entry, u"URL"_qs)});
    }
    return records;
}

Record titled(const std::vector<Record>& records, const QString& title)
{
    for (const Record& record : records) {
        if (record.title == title)
            return record;
    }
    return {};
}

// An empty `uid` leaves the UID line out altogether. The lines go in as given, with only the line
// end added, so the caller does any escaping.
QByteArray requestOf(const QString& uid, const QStringList& lines)
{
    QString text = u"BEGIN:VBKM\r\nVERSION:1.0\r\nBEGIN:VBKM\r\n"_qs;
    if (!uid.isEmpty())
        text += u"UID:"_qs + uid + u"\r\n"_qs;
    for (const QString& line : lines)
        text += line + u"\r\n"_qs;
    text += u"END:VBKM\r\nEND:VBKM\r\n"_qs;
    return text.toUtf8();
}

support::EngineUnderTest pindle()
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_Pindle"_qs;
    engine.engineKey = u"PINDLE"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.PINDLE.ISynchAppU"_qs;
    engine.dataType = syncmodel::kBookmarks;
    engine.writesMapiValue = false;
    return engine;
}

// Without a version nothing is installed, and the browser that is already there is started.
RunningBrowser::RunningBrowser(const QString& version)
{
    if (!version.isEmpty()) {
        EXPECT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs, u"--version"_qs, version}).exitCode,
                  0);
    }
    m_process.start(platform::findProgram(u"vbrowser"_qs), {});
    EXPECT_TRUE(m_process.waitForStarted());
    // A started process is not yet one that the helper recognises as the running browser, so the
    // constructor waits for that too.
    EXPECT_TRUE(support::waitUntil([] { return bookmarks::CFirefoxHelper::IsFirefoxRunning(); }));
}

RunningBrowser::~RunningBrowser()
{
    // A test may have ended the browser itself through `process()`.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

// `adjust` is only kept here; it is handed on with the main settings in `init`.
Engine::Engine(const std::function<void(syncmodel::CSynchSetup&)>& adjust)
    : m_adjust(adjust)
    , m_sink(new support::RecordingSink)
    , m_engine(support::createEngine(pindle()))
{
    EXPECT_TRUE(m_engine);
}

Engine::Engine(const std::function<void(syncmodel::CSynchSetup&)>& adjust,
               platform::ComponentPtr<ISynchAppU> engine)
    : m_adjust(adjust)
    , m_sink(new support::RecordingSink)
    , m_engine(std::move(engine))
{
    EXPECT_TRUE(m_engine);
}

// Ends the engine whether or not `init` was called or succeeded.
Engine::~Engine()
{
    if (m_engine)
        m_engine->Term(nullptr);
}

// Each call makes the settings anew, so what an earlier `Init` left in them is dropped.
std::int32_t Engine::init()
{
    support::EngineUnderTest engine = pindle();
    engine.adjustMainSettings = m_adjust;
    m_main = support::mainSettingsStream(engine, engine.engineKey);
    return m_engine->Init(m_sink.get(), m_main.get(), nullptr);
}

void Engine::settings(syncmodel::CSynchSetup& setup) const
{
    m_main->seek(0, platform::SeekOrigin::Start);
    setup.Load(m_main.get());
}

// The records are returned even when the read fails, so a test that cares has to ask for `result`.
std::vector<Record> Engine::read(std::int32_t* result)
{
    const auto stream = platform::createMemoryStream();
    const std::int32_t read =
        m_engine->ReadSource(nullptr, stream.get(), syncmodel::kBookmarks, 0, {});
    if (result)
        *result = read;
    return recordsOf(stream.get());
}

std::int32_t Engine::write(std::int16_t action, const QByteArray& request,
                           std::vector<Record>* answer)
{
    const auto stream = platform::createMemoryStream(request);
    const std::int32_t result =
        m_engine->WriteSource(nullptr, stream.get(), syncmodel::kBookmarks, action, {});
    // The engine answers in the stream that carried the request, so the same stream is read again
    // from its start.
    if (answer)
        *answer = recordsOf(stream.get());
    return result;
}

} // namespace pindletest

#pragma once

// The bookmark engine by its ProgID, as the synchronizer drives it, with the records it reads
// and answers taken apart.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/component.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <vector>

namespace pindletest {

/// One vBookmark record as the engine wrote it.
struct Record
{
    QString uid;
    QString type;
    QString parentUid;
    QString parentPath;
    QString title;
    QString url;
};

/// The records of a stream, in order.
std::vector<Record> recordsOf(platform::IStream* stream);
/// The first record whose title is `title`; an empty record when there is none.
Record titled(const std::vector<Record>& records, const QString& title);

/// A record as the synchronizer hands it to the engine: container, entry, the given lines.
QByteArray requestOf(const QString& uid, const QStringList& lines);

support::EngineUnderTest pindle();

/// The browser stand-in installed as that version and running until the test ends.
class RunningBrowser
{
public:
    explicit RunningBrowser(const QString& version = {});
    ~RunningBrowser();
    RunningBrowser(const RunningBrowser&) = delete;
    RunningBrowser& operator=(const RunningBrowser&) = delete;

    qint64 processId() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

class Engine
{
public:
    /// A new engine with the browser and options that `adjust` sets on the main settings.
    explicit Engine(const std::function<void(syncmodel::CSynchSetup&)>& adjust);
    /// An engine made in this process, as the test links it.
    Engine(const std::function<void(syncmodel::CSynchSetup&)>& adjust,
           platform::ComponentPtr<ISynchAppU> engine);
    ~Engine();

    std::int32_t init();
    std::int32_t open() { return m_engine->Open(nullptr); }
    /// The records of a read; `result` its answer.
    std::vector<Record> read(std::int32_t* result = nullptr);
    /// Applies a record: its result, and the answer's records in `answer`.
    std::int32_t write(std::int16_t action, const QByteArray& request,
                       std::vector<Record>* answer = nullptr);

    ISynchAppU& app() { return *m_engine.get(); }
    support::RecordingSink& sink() { return *m_sink.get(); }
    /// The main settings as the last `Init` left them, into `setup`.
    void settings(syncmodel::CSynchSetup& setup) const;

private:
    std::function<void(syncmodel::CSynchSetup&)> m_adjust;
    platform::ComponentPtr<support::RecordingSink> m_sink;
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<platform::IStream> m_main;
};

} // namespace pindletest

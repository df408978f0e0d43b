/*
 * Runs each call of the engine interface inside a common frame that times it and turns an escaping
 * exception into an error code, then hands the work to the engine's virtual methods. Init prepares
 * what the other calls share: the progress client, the side and the two settings records. Term
 * takes the client away again but leaves the side and the settings as they are. The library object
 * behind all this is shared by every shell, and its descriptor decides which of the optional steps
 * are taken.
 */
#include "engineshell/synchappshell.h"

#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/timing/functiontimer.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kVersitFlagsOfEngines = 2;
constexpr int kClaimableTypes = 8;

} // namespace

CSynchAppShell::CSynchAppShell()
{
    // The record gets a pointer to the main settings. They are declared before it in the class and
    // so are destroyed after it, which keeps the pointer valid for the record's whole life.
    if (library().descriptor().createSettings)
        m_engineSettings = library().descriptor().createSettings(&m_mainSettings);
    library().objectCreated();
}

CSynchAppShell::~CSynchAppShell()
{
    library().objectDestroyed();
}

bool CSynchAppShell::timing()
{
    return library().descriptor().timed
           && (library().environment().GetLoggingLevel() & kLogFunctionTimings) != 0;
}

template<typename Work>
std::int32_t CSynchAppShell::framed(const QString& method, Work work)
{
    // Init is timed only where the descriptor asks for it as well. An untimed call still makes a
    // timer, but with an empty trace name.
    const bool timed = timing() && (library().descriptor().timedInit || method != u"Init()");
    syncmodel::CFunctionTimer timer(library().timer(),
                                    timed ? library().descriptor().traceName : QString(), method);
    try {
        return work(timer);
    } catch (...) {
        // Whatever the engine throws ends here, so the caller of the interface only ever sees a
        // result code.
        return kSynchAppException;
    }
}

QString CSynchAppShell::perTypeMethod(const char* method, std::int16_t dataType)
{
    const QString type =
        library().descriptor().timesPerDataType ? syncmodel::DataTypeKey(dataType) : QString();
    return QString::fromLatin1(method) + u'(' + type + u')';
}

std::int32_t CSynchAppShell::Init(IProgress3* sink, platform::IComponent* mainSetup,
                                  platform::IComponent* engineSetup)
{
    // The library stays loaded from one run to the next; each run takes the level the user set.
    library().environment().GetLoggingLevel(true);
    return framed(u"Init()"_qs, [&](syncmodel::CFunctionTimer&) {
        // The client comes first, so that the steps after it can log.
        attachSink(sink);
        if (m_progress)
            syncmodel::LogModuleVersion(library().modulePath(), m_progress.get());
        m_mainStream = mainSetup;
        m_engineStream = engineSetup;
        if (mainSetup) {
            const std::int32_t taken = loadMainSettings(mainSetup);
            // A refusal leaves the engine settings unloaded and StartEngine uncalled.
            if (taken != kSynchAppDone)
                return taken;
        }
        if (engineSetup && m_engineSettings)
            loadEngineSettings(engineSetup);
        return StartEngine();
    });
}

void CSynchAppShell::attachSink(IProgress3* sink)
{
    // A repeated Init keeps the client it has and ignores the new sink until Term has dropped the
    // old one.
    if (m_progress)
        return;
    m_progress = std::make_unique<syncmodel::ISynchProgress3>(library().abortClock());
    m_progress->AttachDispatch(sink, false);
}

std::int32_t CSynchAppShell::loadMainSettings(platform::IComponent* stream)
{
    const EngineDescriptor& descriptor = library().descriptor();
    m_mainSettings.Load(stream);
    const QString firstKey = m_mainSettings.GetApplicationKey(0, descriptor.sideDataType);
    // Node 1 is the answer for every other key, an empty one included; node 1's own key is not
    // compared. This has to be settled before the claim, which writes the engine's key on the
    // chosen side.
    m_side = firstKey == descriptor.engineKey ? 0 : 1;
    ClaimDataTypes(m_mainSettings, m_side);
    const std::int32_t taken = TakeMainSettings(m_mainSettings);
    if (taken == kSynchAppDone)
        m_mainSettings.Save(stream);
    return taken;
}

void CSynchAppShell::ClaimDataTypes(syncmodel::CSynchSetup& setup, int side)
{
    const EngineDescriptor& descriptor = library().descriptor();
    // Bit n of the claimed types stands for data type n: 0x5 gives types 0 and 2 the character set
    // and leaves the others as they were.
    for (int type = 0; type < kClaimableTypes; ++type) {
        if (descriptor.claimedTypes & (1u << type))
            setup.SetPrefChar(side, type, descriptor.characterSet);
    }
    setup.SetUseShadowTimes(side, 0);
    setup.SetUseUndeletes(side, 0);
    setup.SetApplicationKeys(side, descriptor.claimedTypes, descriptor.engineKey);
    setup.AddVersitFlags(kVersitFlagsOfEngines);
}

void CSynchAppShell::loadEngineSettings(platform::IComponent* stream)
{
    m_engineSettings->Load(stream);
    const bool snapshots = (library().environment().GetLoggingLevel() & kLogSettingsSnapshots) != 0
                           && !library().descriptor().snapshotTitle.isEmpty();
    // The snapshot is logged before the engine takes its settings, so it shows them as they were
    // loaded.
    if (m_progress && snapshots) {
        QString dump;
        m_engineSettings->Dump(&dump, true);
        if (!dump.isEmpty())
            m_progress->LogEx(kLogCfg, 0, 0, 0, library().descriptor().snapshotTitle, dump,
                              QString());
    }
    TakeEngineSettings();
}

std::int32_t CSynchAppShell::Term(IProgress3*)
{
    // The frame's answer is dropped. If EndEngine throws, the report is skipped, but the closing
    // and the release of the client below still happen.
    framed(u"Term()"_qs, [&](syncmodel::CFunctionTimer& timer) {
        EndEngine();
        // Ends this measurement before the report is read, instead of at the end of the frame.
        timer.Stop();
        logTimings();
        return kSynchAppDone;
    });
    // Close has a frame of its own and runs after the report, which therefore does not hold its
    // time. The client is still attached, so CloseStore can log.
    if (library().descriptor().termCloses)
        Close(nullptr);
    if (m_progress) {
        m_progress->DetachDispatch();
        m_progress.reset();
    }
    return kSynchAppDone;
}

void CSynchAppShell::logTimings()
{
    if (!m_progress || !timing())
        return;
    QString report;
    library().timer().GetReport(report);
    m_progress->LogEx(kLogTmg, 0, 0, 0, library().descriptor().timingTitle, report,
                      QString(u""_qs));
}

std::int32_t CSynchAppShell::Open(IProgress3*)
{
    return framed(u"Open()"_qs, [&](syncmodel::CFunctionTimer&) { return OpenStore(); });
}

std::int32_t CSynchAppShell::Close(IProgress3*)
{
    return framed(u"Close()"_qs, [&](syncmodel::CFunctionTimer&) { return CloseStore(); });
}

std::int32_t CSynchAppShell::CheckSource(IProgress3*)
{
    return framed(u"CheckSource()"_qs, [&](syncmodel::CFunctionTimer&) { return CheckStore(); });
}

std::int32_t CSynchAppShell::ReadSource(IProgress3*, platform::IComponent* stream,
                                        std::int16_t dataType, std::int16_t mode,
                                        const QString& text)
{
    return framed(perTypeMethod("ReadSource", dataType), [&](syncmodel::CFunctionTimer&) {
        return ReadStore(stream, dataType, mode, text);
    });
}

std::int32_t CSynchAppShell::WriteSource(IProgress3*, platform::IComponent* stream,
                                         std::int16_t dataType, std::int16_t action,
                                         const QString& text)
{
    return framed(perTypeMethod("WriteSource", dataType), [&](syncmodel::CFunctionTimer&) {
        return WriteStore(stream, dataType, action, text);
    });
}

bool CSynchAppShell::hasReadBefore(std::int16_t dataType) const
{
    // The side is tested first, so that -1 is never used as a node; before any main settings were
    // loaded the answer is false.
    return m_side >= 0 && !m_mainSettings.GetShadowTime(m_side, dataType).isEmpty();
}

} // namespace engineshell

/*
 * Opens and closes a profile for a run, saves its settings and shadow, and gives the run's stages
 * their timing, logging and sink helpers. Control enters through Init or Init2, which share
 * initialise, and leaves through Term, which the destructor also calls. Failed saves from
 * WriteSetup and saveSetup meet in reportSaveFailure, which records the first one in
 * m_saveFailure; from then on WriteSetup commits nothing until the next initialise clears it.
 * Exceptions caught in terminate, ReadSetup and WriteSetup become a failure code or a null pointer
 * for the caller.
 */
#include "synch.h"

#include "codes.h"
#include "failurewords.h"
#include "sync/synch/shadow/names.h"
#include "synchapp.h"

#include <QFileInfo>

#include <exception>

namespace synch {

namespace {
constexpr int kStringMediumFull = 1030;
constexpr int kStringSynchronizerCaption = 1009;
constexpr int kStringNotSaved = 1032;

QString hexCode(std::int32_t code)
{
    // The unsigned cast shows a negative code by its bit pattern, always in eight digits: 5 gives
    // 00000005 and -1 gives FFFFFFFF.
    return QString::number(std::uint32_t(code), 16).toUpper().rightJustified(8, u'0');
}
} // namespace

CSynch::CSynch() = default;

CSynch::~CSynch()
{
    Term();
}

std::int32_t CSynch::Init(const QString& path, std::int32_t parentWindow)
{
    return initialise(path, parentWindow, HolderWait::kNone);
}

std::int32_t CSynch::Init2(const QString& path, std::int32_t parentWindow, ISynchApp2* phoneSide)
{
    // A null phone side leaves one handed in earlier in place.
    if (phoneSide)
        m_pPhoneAppDispatch = platform::ComponentPtr<ISynchApp2>(phoneSide);
    return initialise(path, parentWindow, HolderWait::kForThisProcess);
}

std::int32_t CSynch::initialise(const QString& path, std::int32_t parentWindow, HolderWait wait)
{
    // Counted once however often Init is called before Term, and counted even when Open fails, so
    // Term is still needed to take the count back.
    if (!m_opened) {
        CSynchApp::instance().synchronizerOpened();
        m_opened = true;
    }
    CSynchApp::instance().environment().GetLoggingLevel(true);
    auto timing = timed(u"CSynch"_qs, u"Init"_qs);
    const std::int32_t result = Open(path, parentWindow, wait);
    // The state of the last run is cleared whatever Open answered; a negative m_saveFailure left
    // over would make WriteSetup refuse at once.
    m_bShadowRead = false;
    m_saveFailure = 0;
    m_notRepeatedWarnings.clear();
    m_firstDaysGiven.clear();
    m_dueFromStart.clear();
    return result;
}

std::int32_t CSynch::Synchronise2(std::int16_t mode, IProgress3* sink)
{
    if (sink)
        m_pSinkDispatch = platform::ComponentPtr<IProgress3>(sink);
    return Synchronise(mode);
}

std::int32_t CSynch::Term()
{
    const std::int32_t result = terminate();
    // Runs after a failed terminate too, since that answers with a code instead of throwing. The
    // flag keeps a second Term, such as the destructor's, from lowering the count twice.
    if (m_opened) {
        CSynchApp::instance().synchronizerClosed();
        m_opened = false;
    }
    return result;
}

std::int32_t CSynch::terminate()
{
    try {
        auto timing = timed(u"CSynch"_qs, u"Term"_qs);
        CloseEngines();
        m_pShadow.reset();
        TermEngines();
        std::int32_t result = Close();
        // Stopped here because reportTimings reads the timer below, before the end of the scope
        // would stop it.
        timing.Stop();
        if (m_pProgress) {
            reportTimings();
            m_pProgress->DetachDispatch();
            m_pProgress.reset();
            // Replaces what Close answered. The driver is gone by now, so a repeated Term answers
            // with the result of Close.
            result = kSinkWasUsed;
        }
        return result;
    } catch (const std::exception&) {
        // The destructor comes through here, and an exception that left it would end the process.
        return kFailure;
    }
}

platform::IComponent* CSynch::ReadSetup(std::int16_t which)
{
    try {
        return GetSetupStream(which);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::int32_t CSynch::WriteSetup()
{
    try {
        auto timing = timed(u"CSynch"_qs, u"WriteSetup"_qs);
        if (m_saveFailure < 0)
            return m_saveFailure;
        // The shadow is committed before the settings, and its failure returns early, so new
        // settings are never committed over a shadow that was not saved.
        if (m_pShadow) {
            if (const std::int32_t committed = m_pShadow->commitStorages(); committed < 0)
                return reportSaveFailure(committed);
        }
        return reportWriteSetup(CControl::WriteSetup());
    } catch (const std::exception&) {
        return reportSaveFailure(kFailure);
    }
}

std::int32_t CSynch::reportWriteSetup(std::int32_t result)
{
    // The failure in words comes first: the window shows the first one.
    const std::int32_t answer = result < 0 ? reportSaveFailure(result) : 0;
    // Zero is not logged. A positive result is logged as succeeded but answered as 0: 1 is shown
    // as 0x00000001.
    if (result != 0 && m_pProgress && (loggingLevel() & 0xFFFF) > kLogCommitFailures) {
        const QString outcome = result < 0 ? u"failed"_qs : u"succeeded"_qs;
        const QString text = u"CControl::WriteSetup() has '%1' with return code: 0x%2"_qs.arg(
            outcome, hexCode(result));
        m_pProgress->LogEx(kLogWrn, 0, 0, 0, CSynchApp::instance().string(kStringErrorTitle), text,
                           {});
    }
    return answer;
}

/// The settings file or the shadow in it could not be saved: the log says so once a run, and
/// a full disk is also told to the user. Answers the failure.
std::int32_t CSynch::reportSaveFailure(std::int32_t result)
{
    if (m_saveFailure < 0)
        return result;
    // Recorded before the progress check, so later commits are held back even when there is no
    // driver to tell.
    m_saveFailure = result;
    if (!m_pProgress)
        return result;
    CSynchApp& module = CSynchApp::instance();
    const FailureWords words = fileFailureWordsOf(result);
    const QString text = FormatText(
        module.string(kStringNotSaved),
        {QFileInfo(path()).fileName(), module.string(words.happened), module.string(words.remedy)});
    // The text names the file, which the window shows; the detail gives where it lies, and the
    // code goes with the entry.
    m_pProgress->LogEx(kLogWrn, 0, 0, result, module.string(kStringErrorTitle), text, path());
    const QString mediumFull = module.string(kStringMediumFull);
    if (result == kMediumFull && !mediumFull.isEmpty())
        m_pProgress->Report(mediumFull, module.string(kStringSynchronizerCaption), kExclamationIcon,
                            true);
    return result;
}

syncmodel::CFunctionTimer CSynch::timed(const QString& component, const QString& function)
{
    return syncmodel::CFunctionTimer(CSynchApp::instance().timer(), component, function);
}

syncmodel::CFunctionTimer CSynch::engineCall(const QString& engine, const QString& function)
{
    m_warningsBeforeCall = m_watchedSink->warningCount();
    return timed(engine, function);
}

void CSynch::reportTimings()
{
    if (!(loggingLevel() & kTimingReports))
        return;
    QString report;
    // GetReport answers 0 when it has filled the report.
    if (!CSynchApp::instance().timer().GetReport(report))
        m_pProgress->LogEx(kLogTmg, 0, 0, 0, u"\nEngine Timings\n"_qs, report, {});
}

QString CSynch::engineKey(int application, int type) const
{
    QString key = applicationKey(application, type);
    // A type without a key of its own uses the key of the whole application.
    return key.isEmpty() ? applicationKey(application, kWholeApplication) : key;
}

IProgress3* CSynch::sink() const
{
    IProgress3* attached = m_pProgress ? m_pProgress->IsAttached() : nullptr;
    if (!attached)
        return nullptr;
    // The target is set anew on each call, while the watched sink stays the same object and keeps
    // its warning count for engineCall. The caller gets a borrowed pointer, or null when nothing
    // is attached.
    m_watchedSink->setTarget(attached);
    return m_watchedSink.get();
}

bool CSynch::cancelled()
{
    return m_pProgress && m_pProgress->Aborted();
}

std::uint16_t CSynch::loggingLevel()
{
    return CSynchApp::instance().environment().GetLoggingLevel();
}

bool CSynch::takesPart(int type) const
{
    return m_Setup.IsDataTypeEnabled(type) != 0 && m_Setup.GetDataRequired(type) == 0;
}

bool CSynch::anyTypeTakesPart() const
{
    for (int type = 0; type < kDataTypes; ++type) {
        if (takesPart(type))
            return true;
    }
    return false;
}

QString CSynch::applicationKey(int application, int type) const
{
    return m_Setup.GetApplicationKey(application, type);
}

void CSynch::snapshot(const QString& title, const QString& text)
{
    if (!m_pProgress || text.isEmpty() || !(loggingLevel() & kSettingsSnapshots))
        return;
    m_pProgress->LogEx(kLogCfg, 0, 0, 0, title, text, {});
}

QString CSynch::dumpSetup(bool all)
{
    QString text;
    m_Setup.Dump(&text, all);
    return text;
}

void CSynch::reloadSetup()
{
    // Without a stream the settings in memory stay as they are.
    if (platform::IStream* stream = GetSetupStream(-1))
        m_Setup.Load(stream);
}

std::int32_t CSynch::saveSetup()
{
    platform::IStream* stream = GetSetupStream(-1);
    // A missing stream counts as a failed save, and so also stops later commits by WriteSetup.
    const std::int32_t saved = stream ? m_Setup.Save(stream) : kFailure;
    return saved < 0 ? reportSaveFailure(saved) : 0;
}

} // namespace synch

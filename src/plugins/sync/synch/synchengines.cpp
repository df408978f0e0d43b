// Opening, checking, closing and ending the engines of both applications.

#include "codes.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include <exception>

namespace synch {

namespace {

constexpr int kStringFullResynchQuestion = 1008;
constexpr int kStringCaption = 1009;
constexpr int kStringApplicationCaption = 1018;
constexpr int kStringCheckFailed = 1019;
constexpr int kStringCleanUpQuestion = 1036;
constexpr int kCloseTraceType = 8;
constexpr std::int32_t kPlainCancel = -1;
constexpr char16_t kAddressBookKey[] = u"WADRB";
constexpr char16_t kMailKey[] = u"OUTLOOKX";

bool isProtocolAnswer(std::int32_t value)
{
    return value == kSlowSynch || value == kRereadSource;
}

} // namespace

std::int32_t CSynch::OpenEngines()
{
    auto timing = timed(u"CSynch"_qs, u"Open"_qs);
    std::int32_t result = 0;
    for (int application = 0; application < kApplications && result == 0; ++application) {
        if (cancelled())
            break;
        if (hasPhoneSide(application)) {
            auto call = engineCall(engineKey(application, kWholeApplication), u"Open2"_qs);
            result = m_pPhoneApp->open(sink());
            if (result < 0)
                TraceFailure(application, u"Open"_qs, kWholeApplication, 0, result);
            continue;
        }
        for (int type = 0; type < kDataTypes && result == 0; ++type) {
            if (EngineDriver* session = m_pSession[application][type]) {
                auto call = engineCall(engineKey(application, type), u"Open"_qs);
                result = session->open(sink());
                if (result < 0)
                    TraceFailure(application, u"Open"_qs, type, 0, result);
            }
        }
    }
    return result;
}

std::int32_t CSynch::askCleanUp()
{
    if (!m_Setup.GetWarnCleanUp())
        return 0;
    CSynchApp& module = CSynchApp::instance();
    for (int application = 0; application < kApplications; ++application) {
        if (!m_Setup.GetUseCleanUp(application))
            continue;
        const std::int16_t answer =
            m_pProgress->Report(module.string(kStringCleanUpQuestion),
                                module.string(kStringCaption), kYesNoCancel, true);
        if (answer == kAnswerNo)
            m_Setup.SetWarnCleanUp(0);
        else if (answer != kAnswerYes)
            return kCancelled;
        return 0;
    }
    return 0;
}

/// The answers of one application's checks. A real failure ends the checks and is the result;
/// a slow synchronisation or a re-read that an engine asks for holds for every data type it serves.
struct CheckAnswers
{
    std::uint16_t slowMask = 0;
    std::array<std::uint16_t, 2> sourceMask{};
    bool sourceFlag = false;
    bool changed = false;
    bool askUser = false;
    std::int32_t protocolAnswer = 0;
    std::int32_t failure = 0;
    int failedApplication = -1;
};

std::int32_t CSynch::Check()
{
    auto timing = timed(u"CSynch"_qs, u"Check"_qs);
    if (std::int32_t asked = askCleanUp(); asked != 0)
        return asked;

    CheckAnswers answers;
    for (int application = 0; application < kApplications && answers.failure == 0; ++application) {
        if (cancelled())
            break;
        if (hasPhoneSide(application))
            checkPhoneSide(answers);
        else
            checkPcSide(application, answers);
        if (answers.failure != 0)
            answers.failedApplication = application;
    }
    return settleCheck(answers);
}

void CSynch::checkPhoneSide(CheckAnswers& answers)
{
    for (int type = 0; type < kDataTypes; ++type) {
        if (!takesPart(type))
            continue;
        auto call = engineCall(engineKey(0, kWholeApplication), u"CheckSource2"_qs);
        const std::int32_t value = m_pPhoneApp->checkSource(sink(), std::int16_t(type));
        call.Stop();
        if (value == kLeaveTypeOut) {
            m_Setup.SetDataRequired(type, 1);
            answers.changed = true;
        } else if (value == kSlowSynch) {
            answers.slowMask |= std::uint16_t(1u << type);
        } else if (value == kRereadSource) {
            answers.sourceMask[0] |= std::uint16_t(1u << type);
            answers.sourceFlag = true;
        } else if (value < 0 || value == kAskFullResynch) {
            if (value == kAskFullResynch)
                answers.askUser = true;
            else
                answers.failure = value;
            return;
        }
    }
}

void CSynch::checkPcSide(int application, CheckAnswers& answers)
{
    for (int type = 0; type < kDataTypes; ++type) {
        EngineDriver* session = m_pSession[application][type];
        if (!session)
            continue;
        auto call = engineCall(engineKey(application, type), u"CheckSource"_qs);
        const std::int32_t value = session->checkSource(sink(), std::int16_t(type));
        call.Stop();
        if (isProtocolAnswer(value)) {
            markServedTypes(application, session, value, answers);
            answers.protocolAnswer = value;
        } else if (value == kAskFullResynch) {
            answers.askUser = true;
        } else if (value < 0) {
            answers.failure = value;
            return;
        }
    }
}

/// Every data type that the engine serves shares its answer.
void CSynch::markServedTypes(int application, EngineDriver* engine, std::int32_t value,
                             CheckAnswers& answers)
{
    for (int type = 0; type < kDataTypes; ++type) {
        if (m_pEngine[application][type].get() != engine)
            continue;
        const auto bit = std::uint16_t(1u << type);
        if (value == kRereadSource) {
            answers.sourceMask[application] |= bit;
            answers.sourceFlag = true;
        } else if (m_pPhoneApp && applicationKey(0, type) == syncmodel::kSyncMLPhoneKey) {
            // The phone side cannot be synchronised slowly now: next time.
            m_Setup.GetResynchFlags()->SetResynch(type, 1);
            answers.changed = true;
        } else {
            answers.slowMask |= bit;
        }
    }
}

std::int32_t CSynch::settleCheck(CheckAnswers& answers)
{
    CSynchApp& module = CSynchApp::instance();
    std::int32_t result = answers.failure;
    if (result == 0 && answers.askUser)
        result = kAskFullResynch;

    QString caption;
    if (result != 0) {
        const int application = answers.failedApplication < 0 ? 0 : answers.failedApplication;
        caption = FormatText(module.string(kStringApplicationCaption),
                             {displayName(application, kWholeApplication)});
    }

    syncmodel::CResynchFlags* flags = m_Setup.GetResynchFlags();
    // A slow synchronisation that an engine asks for keeps the shadow's pairs; one that the user
    // asks for begins without the shadow.
    std::uint16_t slowTypes = 0;
    if (result == kAskFullResynch) {
        std::int16_t answer = kAnswerCancel;
        if (!cancelled())
            answer = m_pProgress->Report(module.string(kStringFullResynchQuestion), caption,
                                         kQuestionYesNoCancel, true);
        if (answer == kAnswerCancel)
            return kCancelled;
        result = 0;
        if (answer == kAnswerYes) {
            flags->SetNewShadow(0xFFFF);
            flags->SetNewSynch(1);
            answers.changed = true;
        }
    } else if (result == 0
               && (answers.protocolAnswer != 0 || answers.sourceFlag || answers.slowMask != 0)) {
        flags->SetNewShadow(answers.slowMask);
        slowTypes = answers.slowMask;
        for (int application = 0; application < kApplications; ++application)
            flags->SetNewSource2(application,
                                 answers.sourceMask[application] | m_mayLack[application]);
        flags->SetNewSynch(1);
        answers.changed = true;
    }

    if (answers.changed) {
        rebuildShadow(slowTypes);
    } else if (result < 0) {
        m_pProgress->Report(module.string(kStringCheckFailed), caption, kErrorIcon, true);
        if (result == kPlainCancel)
            result = kCancelled;
    }
    return result;
}

std::int32_t CSynch::CloseEngines()
{
    auto timing = timed(u"CSynch"_qs, u"Close"_qs);
    std::int32_t result = 0;
    for (int application = 0; application < kApplications; ++application) {
        if (!m_bAppCreated[application])
            continue;
        std::int32_t closed = 0;
        auto keepFirst = [&closed](std::int32_t value) {
            if (value < 0 && closed >= 0)
                closed = value;
        };
        if (hasPhoneSide(application)) {
            auto call = engineCall(engineKey(application, kWholeApplication), u"Close2"_qs);
            keepFirst(m_pPhoneApp->close(sink()));
        } else {
            for (int type = 0; type < kDataTypes; ++type) {
                EngineDriver* session = m_pSession[application][type];
                if (!session)
                    continue;
                auto call = engineCall(engineKey(application, type), u"Close"_qs);
                const std::int32_t result = session->close(sink());
                keepFirst(result);
                if (result < 0)
                    keepFirst(resynchroniseNextTime(application, session));
            }
        }
        if (closed < 0) {
            TraceFailure(application, u"Close"_qs, kCloseTraceType, 0, closed);
            if (result >= 0)
                result = closed;
        }
    }
    if (IsOpen() && m_bAppCreated[0]) {
        std::uint16_t mask = 0;
        for (int type = 0; type < kDataTypes; ++type) {
            if (m_Setup.GetResynchNextTime(type))
                mask |= std::uint16_t(1u << type);
        }
        std::int32_t saved = 0;
        if (mask != 0) {
            m_Setup.GetResynchFlags()->ModifyNewShadow(mask, 0);
            saved = saveSetup();
        }
        if (saved >= 0)
            saved = WriteSetup();
        if (saved < 0 && result >= 0)
            result = saved;
    }
    return result;
}

/// A store that failed to close may lack what the shadow says was written to it. The next run
/// reads its data types from it whole and keeps the shadow's pairs: what the store lacks goes
/// back to it from the other side, and nothing is taken for deleted. Compared without the pairs,
/// each item that the store keeps otherwise than the other side (a name in a script that it
/// cannot hold) would come back doubled on both sides.
std::int32_t CSynch::resynchroniseNextTime(int application, const EngineDriver* session)
{
    std::uint16_t types = 0;
    for (int type = 0; type < kDataTypes; ++type) {
        if (m_pEngine[application][type].get() == session)
            types |= std::uint16_t(1u << type);
    }
    m_Setup.GetResynchFlags()->ModifyNewSource2(application, types, 0);
    return saveSetup();
}

/// The data types of each side whose source is to be read again with the shadow's pairs, as
/// after a close that failed; a run that ends well clears them.
void CSynch::noteStoresThatMayLackWrites()
{
    for (int side = 0; side < kApplications; ++side)
        m_mayLack[side] = m_Setup.GetNewSource2(side) & ~m_Setup.GetNewShadow();
}

void CSynch::rebuildShadow(std::uint16_t slowTypes)
{
    m_pShadow.reset();
    CSynchApp& module = CSynchApp::instance();
    // The phone side gives its entries in the phone's own form; the shadow is made before its
    // engine is, for every run but one that the engines' answers turned slow.
    const SlowRun slow{slowTypes, m_pPhoneAppDispatch ? 0 : -1,
                       typesThePhoneBeganAfresh(slowTypes)};
    m_pShadow = std::make_unique<CShadow>(path(), root(), &m_Setup, &m_MapSetup, module.resources(),
                                          &module.environment(), slow);
    for (int side = 0; side < kApplications; ++side)
        m_pShadow->RestoreWhatSideLacks(side, m_mayLack[side]);
}

/// Of the slow types, those that the phone side began afresh itself; all of them when it cannot
/// tell.
std::uint16_t CSynch::typesThePhoneBeganAfresh(std::uint16_t slowTypes) const
{
    const auto phone = m_pPhoneAppDispatch.as<IPhoneSlowRun>();
    if (!m_pPhoneApp || !phone)
        return slowTypes;
    std::uint16_t afresh = 0;
    for (int type = 0; type < kDataTypes; ++type) {
        const auto bit = std::uint16_t(1u << type);
        if ((slowTypes & bit) && phone->StartedAfresh(std::int16_t(type)))
            afresh |= bit;
    }
    return afresh;
}

void CSynch::TermEngines()
{
    for (int application = 0; application < kApplications; ++application) {
        if (hasPhoneSide(application)) {
            auto call = engineCall(engineKey(application, kWholeApplication), u"Term2"_qs);
            m_pPhoneApp->term(sink());
            m_pPhoneApp.reset();
        }
        for (int type = 0; type < kDataTypes; ++type) {
            std::shared_ptr<EngineDriver> engine = m_pEngine[application][type];
            m_pSession[application][type] = nullptr;
            if (!engine)
                continue;
            auto call = engineCall(engineKey(application, type), u"Term"_qs);
            engine->term(sink());
            for (auto& slot : m_pEngine[application]) {
                if (slot == engine)
                    slot.reset();
            }
        }
        m_bAppCreated[application] = false;
    }
}

QString CSynch::displayName(int application, int type)
{
    QString key = engineKey(application, type);
    // The address book engine hands its e-mail on to the mail engine: the messages lie in the
    // mail client's folders, which is where the user looks for them.
    if (type == syncmodel::kEmail && key == kAddressBookKey)
        key = QString::fromUtf16(kMailKey);
    CSynchApp& module = CSynchApp::instance();
    return syncmodel::GetEngineDisplayName(key, application, &m_Setup, &module.environment(),
                                           module.resources());
}

} // namespace synch

// Verification: the shadow decides what each entry becomes, large deletions are confirmed, and
// the shadow and the settings are saved before anything is written.

#include "codes.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include <exception>

namespace synch {

namespace {

constexpr std::int32_t kCancelChosenWithPhone = 0x4004;
constexpr std::int16_t kConfirmStyle = 0x124;
constexpr int kRestoreChoice = 1;
constexpr int kDeleteChoice = 2;
constexpr int kCancelChoice = 3;
constexpr int kStringOneSide = 1040;
constexpr int kStringBothSides = 1041;
constexpr int kStringRestoreChoice = 1042;
constexpr int kStringDeleteChoice = 1043;
constexpr int kStringCancelChoice = 1044;
constexpr int kStringBothRestore = 1045;
constexpr int kStringBothDelete = 1046;
constexpr int kStringBothNote = 1047;
constexpr int kStringConfirmSide0 = 1048;
constexpr int kStringConfirmSide1 = 1049;
constexpr int kStringConfirm = 1028;
constexpr int kStringConfirmCaption = 1027;
constexpr int kStringSaved = 1029;
constexpr int kStringQuestionFailed = 1050;
constexpr int kStringAnswerUnknown = 1051;
constexpr int kStringCancelChosen = 1055;

/// The choice of an answer to the deletion question: its low half once the question was
/// answered; a question closed without a choice is the cancel choice.
int chosenOf(std::int32_t answer)
{
    constexpr std::uint32_t kAnswered = 1;
    return (std::uint32_t(answer) >> 16) == kAnswered ? int(answer & 0xFFFF) : kCancelChoice;
}

/// The resource text with counts and names placed in the order of its own placeholders.
QString fillCountsAndNames(const QString& format, QStringList counts, QStringList names)
{
    QStringList values;
    for (qsizetype at = format.indexOf(u'%'); at >= 0 && at + 1 < format.size();
         at = format.indexOf(u'%', at + 2)) {
        const QChar kind = format[at + 1];
        if (kind == u'd' && !counts.isEmpty())
            values << counts.takeFirst();
        else if (kind == u's' && !names.isEmpty())
            values << names.takeFirst();
    }
    return FormatText(format, values);
}

} // namespace

/// The applications of a side for every enabled data type, each named once.
QString CSynch::sideNames(int side)
{
    QStringList names;
    for (int type = 0; type < kDataTypes; ++type) {
        if (!m_Setup.IsDataTypeEnabled(type))
            continue;
        const QString name = displayName(side, type);
        if (!names.contains(name))
            names << name;
    }
    return names.join(u" / "_qs);
}

std::int32_t CSynch::Verify()
{
    auto timing = timed(u"CSynch"_qs, u"Verify"_qs);
    m_pShadow->Reconcile(m_pProgress.get(), 0);
    if (m_pProgress->Aborted(true))
        return kCancelled;
    bool cancelChosen = false;
    // Without a sink nobody can answer, and the deletions go ahead as decided.
    if (m_pProgress->IsAttached() && m_pShadow->deleteCount > m_Setup.GetDeleteThreshold()) {
        if (std::int32_t asked = confirmDeletions(cancelChosen); asked != 0)
            return asked;
    }
    m_pShadow->PairInsertions(m_pProgress.get());
    if (m_pProgress->Aborted(true))
        return kCancelled;
    if (m_Setup.GetFilterFlags() & 1) {
        m_pShadow->RetireCompletedTodos(m_pProgress.get());
        if (m_pProgress->Aborted(true))
            return kCancelled;
    }
    std::int32_t result = m_bShadowRead ? m_pShadow->WriteShadow(m_pProgress.get()) : 0;
    if (result < 0)
        return reportSaveFailure(result);
    result = saveAfterVerify();
    return cancelChosen && m_pPhoneApp ? kCancelChosenWithPhone : result;
}

std::int32_t CSynch::saveAfterVerify()
{
    CSynchApp& module = CSynchApp::instance();
    if (const QString saved = module.string(kStringSaved); !saved.isEmpty())
        m_pProgress->Clear(saved);
    syncmodel::CResynchFlags* flags = m_Setup.GetResynchFlags();
    flags->SetNewShadow(0);
    flags->SetNewSource(0);
    flags->SetNewSynch(0);
    for (int slot = 0; slot < 4; ++slot)
        flags->SetNewSource2(slot, 0);
    for (int type = 0; type <= syncmodel::kToDos; ++type) {
        if (m_Setup.IsDataTypeEnabled(type)) {
            m_Setup.SetLastEndDate(0, m_Setup.GetEndTimeText(0));
            break;
        }
    }
    for (int type : {syncmodel::kEmail, syncmodel::kNotes}) {
        if (m_Setup.IsDataTypeEnabled(type))
            m_Setup.SetLastEndDate(type, m_Setup.GetEndTimeText(type));
    }
    snapshot(u"Synch Setup (After Verify)"_qs, dumpSetup(false));
    if (m_Setup.IsModified()) {
        if (const std::int32_t saved = saveSetup(); saved < 0)
            return saved;
    }
    return WriteSetup();
}

/// More deletions than the profile allows: the user decides, until a decision is reached.
std::int32_t CSynch::confirmDeletions(bool& cancelChosen)
{
    CSynchApp& module = CSynchApp::instance();
    for (;;) {
        const QString names[2] = {sideNames(0), sideNames(1)};
        const std::int32_t totals[2] = {m_pShadow->deleteTotal[0], m_pShadow->deleteTotal[1]};
        const int carrying = (totals[0] ? 2 : 0) | (totals[1] ? 1 : 0);
        if (carrying == 0)
            return 0;
        if (m_pProgress->Aborted(true))
            return kCancelled;
        QString main, note, choiceA, choiceB;
        if (carrying == 3) {
            main = fillCountsAndNames(module.string(kStringBothSides),
                                      {QString::number(totals[0]), QString::number(totals[1])},
                                      {names[0], names[1]});
            choiceA = FormatText(module.string(kStringBothRestore), {names[0], names[1]});
            choiceB = FormatText(module.string(kStringBothDelete), {names[0], names[1]});
            note = module.string(kStringBothNote);
        } else {
            const int side = carrying == 2 ? 0 : 1;
            main = fillCountsAndNames(module.string(kStringOneSide),
                                      {QString::number(totals[side])}, {names[side]});
            choiceA = FormatText(module.string(kStringRestoreChoice), {names[side]});
            choiceB = FormatText(module.string(kStringDeleteChoice), {names[1 - side]});
            if (!otherSideCanTakeBack(side))
                choiceA.clear();
        }
        std::int32_t answer = 0;
        try {
            answer =
                m_pProgress->Query(main, note, m_Setup.GetSynchronisationName(), choiceA, choiceB,
                                   module.string(kStringCancelChoice), {}, {}, 0, false);
        } catch (const std::exception&) {
            // Nobody said yes: nothing is deleted.
            return refuseDeletions(module.string(kStringQuestionFailed));
        }
        if (m_pProgress->Aborted(true))
            return kCancelled;
        switch (chosenOf(answer)) {
        case kRestoreChoice:
            m_pShadow->Reconcile(m_pProgress.get(), 1);
            return 0;
        case kDeleteChoice: {
            int textId = carrying == 2   ? kStringConfirmSide0
                         : carrying == 1 ? kStringConfirmSide1
                                         : kStringConfirm;
            QString text = module.string(textId);
            if (text.isEmpty())
                text = module.string(kStringConfirm);
            if (m_pProgress->Report(text, module.string(kStringConfirmCaption), kConfirmStyle, true)
                == kAnswerYes)
                return 0;
            continue;
        }
        case kCancelChoice:
            // Told in the log only: the window heads the run as stopped, which a failure named
            // there would turn into a failed one.
            m_pProgress->LogEx(kLogInf, 0, 0, 0, module.string(kStringConfirmCaption),
                               module.string(kStringCancelChosen), {});
            if (!m_pPhoneApp)
                return kCancelled;
            cancelChosen = true;
            return 0;
        default:
            return refuseDeletions(FormatText(module.string(kStringAnswerUnknown),
                                              {QString::number(chosenOf(answer))}));
        }
    }
}

/// The deletion question ended without a decision: the run stops before anything is deleted,
/// and the log says why.
std::int32_t CSynch::refuseDeletions(const QString& reason)
{
    m_pProgress->LogEx(kLogWrn, 0, 0, 0, CSynchApp::instance().string(kStringErrorTitle), reason,
                       {});
    return kCancelled;
}

/// Whether the other side would take back, as new or changed, what this side deleted.
bool CSynch::otherSideCanTakeBack(int side) const
{
    const int other = 1 - side;
    const std::uint16_t refused = m_Setup.GetIgnoreFlags(other, syncmodel::kIgnoreAmends)
                                  | m_Setup.GetIgnoreFlags(other, syncmodel::kIgnoreInserts);
    for (int type = 0; type < kDataTypes; ++type) {
        if (m_pShadow->deleteByType[side][type] != 0 && !(refused & (1u << type)))
            return true;
    }
    return false;
}

} // namespace synch

// Reading: both applications' entries come into the shadow, pass by pass.

#include "codes.h"
#include "outgoing.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "syncmodel/vobject/objectcodes.h"

#include "platform/storage/memorystream.h"

#include <QDateTime>

using namespace syncmodel;

namespace synch {

namespace {

// Brings both applications' entries into the shadow, which must itself be read first. Read goes
// side by side and type by type; for each type readType asks the engine for up to four passes, and
// FileReadAnswer files what comes back in a memory stream. A phone side comes second and is first
// handed what the shadow holds for it. m_notGiven collects, per side, the types whose engine gave
// nothing, and the shadow is told of them. A failed or cancelled type keeps its old shadow time.
constexpr std::int16_t kShadowHandOver = 4;
constexpr std::int16_t kDeletedPass = 3;
constexpr std::int16_t kUndeletedPass = 7;
constexpr int kFilesMarker = 16;
constexpr int kFirstReadWriteInterval = 10000;
constexpr int kStringNotGiven = 1039;

QString nowInUtc()
{
    // The quotes in the format keep T and Z as plain letters: 14:07:09 ends up as T140709Z behind
    // the date digits. Qt does not work out the Z, so it is true only because the time is taken in
    // UTC.
    return QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

} // namespace

/// The shadow's UIDs of that side and type, for an engine that reads them back.
void CSynch::writeShadowUids(platform::IStream* stream, int side, int type, bool wholeBookmarks)
{
    CvStream writer(stream);
    const bool bare = BeginOutgoing(writer, m_Setup, side, type);
    for (const auto& entity : m_pShadow->entities()) {
        const CEntry* entry = entity->type == type ? entity->entry[side].get() : nullptr;
        if (!entry || !entry->GetUid() || entry->GetUid()->GetValue().isEmpty())
            continue;
        if (wholeBookmarks && type == kBookmarks) {
            writer.WriteEntry(*entry, bare);
            continue;
        }
        // Everything else goes out as a shell of begin, UID and end, with a version line where
        // objects are bare. The kind comes from the entry's data, and a vCard gets the contacts'
        // version line whatever type it is filed under.
        const std::int32_t kind = entry->GetData()->GetType();
        writer.WriteBegin(kind);
        if (bare)
            writer.WriteValue({VersionLine(kind == kVCard ? kContacts : type)});
        writer.WriteProperty(entry->GetUid());
        writer.WriteEnd(kind);
    }
    EndOutgoing(writer, type);
}

std::int32_t CSynch::Read()
{
    auto timing = timed(u"CSynch"_qs, u"Read"_qs);
    // The filing asks for the shadow too, but the entity count, the UIDs handed to engines and the
    // shadow times are needed before any entry is filed.
    if (std::int32_t shadow = ensureShadowRead(); shadow != 0)
        return shadow;
    if (m_pShadow->entities().size() == 0)
        m_writeInterval = kFirstReadWriteInterval;
    if (m_pProgress->Aborted(true))
        return kCancelled;
    // The stage loop can come back here after Verify, so marks from an earlier round are cleared;
    // a type that is given this time must not stay marked as not given.
    m_notGiven = {};
    for (int side = 0; side < kApplications; ++side)
        m_pShadow->KeepUnreported(side, 0);

    const bool phone = m_pPhoneApp != nullptr;
    // With a phone the sides run 1, 0, otherwise 0, 1. The phone is thus handed a shadow that
    // already contains what side 1 has just given.
    for (int side = phone ? 1 : 0; side >= 0 && side <= 1; side += phone ? -1 : 1) {
        if (cancelled())
            break;
        std::int16_t stage = 2;
        if (hasPhoneSide(side)) {
            stage = 3;
            if (std::int32_t handedOver = handOverShadow(); handedOver != 0)
                return handedOver;
        }
        m_pProgress->SetStageRange(stage, 0, 8);
        for (int type = 0; type < kDataTypes; ++type) {
            if (takesPart(type)) {
                if (std::int32_t read = readType(side, type); read != 0)
                    return read;
            }
            m_pProgress->SetStageValue(stage, std::int16_t(type));
        }
        m_pProgress->SetStageComplete(stage);
    }
    // Ends the phone's reading, with the marker in place of a type and no stream; the answer is
    // not looked at. A loop left by cancelling still comes through here, a failed read does not.
    if (phone)
        m_pPhoneApp->readSource(sink(), nullptr, kFilesMarker, 0, {});
    return m_pProgress->Aborted(true) ? kCancelled : 0;
}

/// Before it is read, the phone side learns what the shadow holds for it.
std::int32_t CSynch::handOverShadow()
{
    Update(0);
    // One bit per type: a mask of 5 hands over types 0 and 2.
    const std::uint16_t wanted = m_Setup.GetUseShadowUIDs(0);
    for (int type = 0; type < kDataTypes; ++type) {
        if (!takesPart(type) || !(wanted & (1u << type)))
            continue;
        auto stream = platform::createMemoryStream();
        writeShadowUids(stream.get(), 0, type, true);
        TraceStream(stream.get(), 0, u"ReadSource2"_qs, type, kShadowHandOver, u"Out"_qs);
        const std::int32_t result =
            m_pPhoneApp->readSource(sink(), stream.get(), std::int16_t(type), kShadowHandOver, {});
        if (result < 0) {
            TraceFailure(0, u"ReadSource2"_qs, type, kShadowHandOver, result);
            return result;
        }
        if (result == 0)
            TraceStream(stream.get(), 0, u"ReadSource2"_qs, type, kShadowHandOver, u"In"_qs);
        if (m_pProgress->Aborted())
            return kCancelled;
    }
    // Unlike the closing call in Read, a failure of this one ends the run.
    const std::int32_t ended =
        m_pPhoneApp->readSource(sink(), nullptr, kFilesMarker, kShadowHandOver, {});
    if (ended < 0) {
        TraceFailure(0, u"ReadSource2"_qs, kFilesMarker, kShadowHandOver, ended);
        return ended;
    }
    return 0;
}

/// The four passes of one side and type; its shadow time moves on only when all of them worked.
std::int32_t CSynch::readType(int side, int type)
{
    // Taken before the first pass, so that an item changed while the passes run is later than the
    // stored time and is asked for again. A time taken afterwards could skip it.
    const QString started = nowInUtc();
    const auto bit = std::uint16_t(1u << type);
    const bool phone = hasPhoneSide(side);
    const QString member = phone ? u"ReadSource2"_qs : u"ReadSource"_qs;
    EngineDriver* engine = phone ? m_pPhoneApp.get() : m_pEngine[side][type].get();
    // A missing engine is no error: nothing is filed and the shadow time stays.
    if (!engine)
        return 0;
    bool gaveAll = true;
    for (std::int16_t pass : {0, 1, 2, 3}) {
        // The loop variable is a copy, so an engine with undeletes is asked for 0, 1, 2 and 7, and
        // not for 3.
        if (pass == kDeletedPass && (m_Setup.GetUseUndeletes(side) & bit))
            pass = kUndeletedPass;
        auto stream = platform::createMemoryStream();
        if (pass == 0 && (m_Setup.GetUseShadowUIDs(side) & bit)) {
            writeShadowUids(stream.get(), side, type, false);
            TraceStream(stream.get(), side, member, type, pass, u"Out"_qs);
        }
        const QString text = stageText(side, type, true);
        if (!text.isEmpty())
            m_pProgress->SetStageText(-1, text);
        auto call =
            engineCall(phone ? engineKey(0, kWholeApplication) : engineKey(side, type), member);
        const std::int32_t result = engine->readSource(sink(), stream.get(), std::int16_t(type),
                                                       pass, m_pShadow->shadowTime(side, type));
        call.Stop();
        if (result < 0) {
            TraceFailure(side, member, type, pass, result);
            return result;
        }
        // A pass that gives every entry, or the unchanged ones, and answers that it gave
        // nothing has not read the store.
        if (result > 0 && (pass == 0 || pass == kUndeletedPass))
            gaveAll = false;
        if (result == 0) {
            stream->seek(0, platform::SeekOrigin::Start);
            TraceStream(stream.get(), side, member, type, pass, u"In"_qs);
            // Only a negative result ends the read; after a positive one the next pass goes on.
            const std::int32_t filed = FileReadAnswer(side, stream.get(), type, pass);
            if (filed < 0)
                return filed;
        }
        if (m_pProgress->Aborted())
            return kCancelled;
    }
    if (!gaveAll) {
        keepWhatWasNotGiven(side, type);
        return 0;
    }
    m_Setup.SetLastSynchronisedDate(started);
    m_Setup.SetShadowTime(side, type, started);
    // Copied back from the settings, which must therefore be set first for both to hold the same
    // time.
    m_pShadow->setShadowTime(side, type, m_Setup.GetShadowTime(side, type));
    return 0;
}

/// A read that did not give the side's entries of the type leaves them as they were on both
/// sides, and its shadow time where it was, so that the next run asks for the same changes again.
/// Where its silence would have deleted them, the log says so.
void CSynch::keepWhatWasNotGiven(int side, int type)
{
    const auto bit = std::uint16_t(1u << type);
    // The mask grows over the side's types and is passed whole: after types 0 and 2 it is 1 | 4 =
    // 5.
    m_notGiven[side] |= bit;
    m_pShadow->KeepUnreported(side, m_notGiven[side]);
    // An engine asked only for changes may well have none to give, so its silence calls for no
    // warning. With undeletes, or for a slow type, that does not hold.
    const bool changesOnly = (m_Setup.GetUseShadowTimes(side) & bit)
                             && !(m_Setup.GetUseUndeletes(side) & bit)
                             && !(m_pShadow->slowTypes() & bit);
    if (changesOnly || !holdsEntriesOf(side, type))
        return;
    CSynchApp& module = CSynchApp::instance();
    const QString text = FormatText(module.string(kStringNotGiven),
                                    {displayName(side, type), DataTypeName(type).toLower()});
    m_pProgress->LogEx(kLogWrn, type, side, 0, module.string(kStringErrorTitle), text, {});
}

bool CSynch::holdsEntriesOf(int side, int type)
{
    // The first entry with a UID settles it; without one there is nothing that silence could
    // delete.
    for (const auto& entity : m_pShadow->entities()) {
        const CEntry* entry = entity->type == type ? entity->entry[side].get() : nullptr;
        if (entry && entry->GetUid() && !entry->GetUid()->GetValue().isEmpty())
            return true;
    }
    return false;
}

} // namespace synch

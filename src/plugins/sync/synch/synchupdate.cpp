// The update exchange: what the phone side reports between runs, and the outcome of what it was
// handed.

#include "codes.h"
#include "outgoing.h"
#include "synch.h"
#include "synchapp.h"

#include "sync/synch/shadow/describe.h"

#include "syncmodel/vobject/objectcodes.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

namespace synch {

namespace {

constexpr int kStringPhoneReport = 1010;

} // namespace

// Steps run from mode down to 0: a mode of 2 asks for the outcomes of entries with action 2, then
// 1, and step 0 collects the phone's reports. A negative mode skips the loop and still saves. A
// failed report returns at once, ahead of both saves, while a failed outcome waits in accumulated
// and is returned after them.
std::int32_t CSynch::Update(std::int16_t mode)
{
    auto timing = timed(u"CSynch"_qs, u"Update"_qs);
    if (!m_pPhoneApp)
        return 0;
    std::int32_t accumulated = 0;
    for (int step = mode; step >= 0; --step) {
        for (int type = 0; type < kDataTypes; ++type) {
            if (!takesPart(type))
                continue;
            if (step == 0) {
                if (std::int32_t collected = collectPhoneReport(type); collected < 0)
                    return collected;
                continue;
            }
            askOutcomes(type, std::int16_t(step), accumulated);
        }
    }
    // The shadow is written before the setup, and a failure here returns before WriteSetup is
    // reached.
    if (std::int32_t written = m_pShadow->WriteShadow(m_pProgress.get()); written < 0)
        return reportSaveFailure(written);
    if (std::int32_t saved = WriteSetup(); saved < 0)
        return saved;
    return accumulated < 0 ? accumulated : 0;
}

std::int32_t CSynch::collectPhoneReport(int type)
{
    auto stream = platform::createMemoryStream();
    auto call = engineCall(engineKey(0, type), u"UpdateSource2 (SRC)"_qs);
    const std::int32_t result =
        m_pPhoneApp->updateSource(sink(), stream.get(), std::int16_t(type), 0, {});
    call.Stop();
    if (result < 0) {
        TraceFailure(0, u"UpdateSource2"_qs, type, 0, result);
        return result;
    }
    // Zero means that the stream holds a report to file; a positive result ends this type without
    // one and counts as success.
    if (result > 0)
        return 0;
    m_pProgress->Clear(CSynchApp::instance().string(kStringPhoneReport));
    // TraceStream rewinds too, but only while call tracing is on, so it cannot stand in for this
    // seek.
    stream->seek(0, platform::SeekOrigin::Start);
    TraceStream(stream.get(), 0, u"UpdateSource2"_qs, type, 0, u"In"_qs);
    const std::int32_t filed = FileUpdateAnswer(0, stream.get(), type, 0);
    if (filed < 0)
        return filed;
    if (filed != 1)
        m_pShadow->setDirty();
    return 0;
}

/// The phone side tells, entry by entry, what became of what it was handed.
void CSynch::askOutcomes(int type, std::int16_t action, std::int32_t& accumulated)
{
    forgetUnchangedAppointments();
    CEntityArray& entities = m_pShadow->entities();
    for (int index = 0; index < entities.size(); ++index) {
        CEntity& entity = *entities.at(index);
        CEntry* entry = entity.type == type ? entity.entry[1].get() : nullptr;
        // The companion is the id that writeEntry keeps when the phone side answers a write with
        // kWritten. The cast gives null for a missing companion and for one of another kind, and
        // both entries are passed over below.
        const auto* given =
            entry ? dynamic_cast<const CvProperty*>(entry->GetCompanion1()) : nullptr;
        if (!entry || entry->GetAction() != action || !given || given->GetValue().isEmpty())
            continue;
        auto stream = platform::createMemoryStream();
        writeOutcomeQuestion(stream.get(), type, *entry, *given);
        TraceStream(stream.get(), 0, u"UpdateSource2"_qs, type, action, u"Out"_qs);
        const CEntry* phone = entity.entry[0].get();
        const QString display = DescribeEntry(phone ? phone->GetData() : nullptr, type, 0, true,
                                              CSynchApp::instance().resources());
        auto call = engineCall(engineKey(0, type), u"UpdateSource2"_qs);
        std::int32_t result =
            m_pPhoneApp->updateSource(sink(), stream.get(), std::int16_t(type), action, {});
        call.Stop();
        TraceStream(stream.get(), 0, u"UpdateSource2"_qs, type, action, u"In"_qs);
        CommitWrittenEntry(result, stream.get(), index, 1, 0, false, entity, *entry, display,
                           u"UpdateSource2"_qs);
        // The first failure is kept and the loop goes on: results of -5, 0 and -7 leave -5 in
        // accumulated.
        if (result < 0 && accumulated >= 0)
            accumulated = result;
    }
}

// The question is an object of the entry's kind that holds just the given id, after a version line
// where BeginOutgoing returns true. The entry must have data, since its kind is read from there.
void CSynch::writeOutcomeQuestion(platform::IStream* stream, int type, const CEntry& entry,
                                  const CvProperty& given)
{
    CvStream writer(stream);
    const bool bare = BeginOutgoing(writer, m_Setup, 0, type);
    const std::int32_t kind = entry.GetData()->GetType();
    writer.WriteBegin(kind);
    if (bare)
        writer.WriteValue({VersionLine(type)});
    writer.WriteProperty(&given);
    writer.WriteEnd(kind);
    EndOutgoing(writer, type);
}

} // namespace synch

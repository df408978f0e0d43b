// Tracking the nesting of objects line by line, and reading whole entries.

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"

#include <array>
#include <utility>

namespace syncmodel {

namespace {

/// Names as views whose lengths are known when compiling: a name is compared with many of them
/// for every line read.
constexpr std::array<QStringView, 7> kContainerNames = {
    u"VCALENDAR", u"VBKM", u"VMAIL", u"VNOTES", u"VFILES", u"VTIMEZONE", u"VCARD"};

/// The names that open an entry at container level, with their codes.
constexpr std::array<std::pair<QStringView, std::int32_t>, 8> kEntryNames = {{
    {u"VEVENT", kVEvent},
    {u"VTODO", kVTodo},
    {u"VBKM", kVBookmark},
    {u"VMEMO", kVMemo},
    {u"VNOTE", kVNote},
    {u"VFILE", kVFile},
    {u"VCARD", kVCard},
    {u"VTIMEZONE", kVTimeZone},
}};

/// The ten names that nest inside an entry, with the code an END of them returns to.
constexpr std::array<std::pair<QStringView, std::int32_t>, 10> kNestingNames = {{
    {u"VEVENT", kVEvent},
    {u"VTODO", kVTodo},
    {u"VBKM", kVBookmark},
    {u"VMEMO", kVMemo},
    {u"VNOTE", kVNote},
    {u"VFILE", kVFile},
    {u"VTIMEZONE", kVTimeZone},
    {u"STANDARD", kStandard},
    {u"DAYLIGHT", kDaylight},
    {u"VCARD", kVCard},
}};

// The match is exact, letter case included, so "vcalendar" opens nothing.
bool isContainer(const QString& name)
{
    for (const QStringView container : kContainerNames) {
        if (name == container)
            return true;
    }
    return false;
}

// kOutside doubles as the answer "not in the table", so no row may use it as its code.
template<std::size_t N>
std::int32_t codeIn(const std::array<std::pair<QStringView, std::int32_t>, N>& table,
                    const QString& name)
{
    for (const auto& [text, code] : table) {
        if (name == text)
            return code;
    }
    return kOutside;
}

// In these states ReadEntry hands the line to takeIntoEntry. kNested is left out, so the lines of
// an object nested in an entry are read and dropped.
bool isEntryState(std::int32_t state)
{
    switch (state) {
    case kVEvent:
    case kVTodo:
    case kVCard:
    case kVBookmark:
    case kVMemo:
    case kVNote:
    case kVFile:
    case kVTimeZone:
    case kOtherObject:
        return true;
    default:
        return false;
    }
}

bool isSubObjectState(std::int32_t state)
{
    return state == kVAlarm || state == kStandard || state == kDaylight;
}

} // namespace

// Call it once for each line read, in order and before the line is used: the callers decide from
// the state and marks it leaves whether to keep that same line. The default branch serves the
// entry kinds other than the time zone, kOtherObject included.
void CvStream::TrackObject(const CvProperty& property)
{
    const bool begin = property.GetName() == u"BEGIN"_qs;
    const bool end = property.GetName() == u"END"_qs;
    switch (m_state) {
    case kOutside:
        trackOutside(property, begin, end);
        break;
    case kContainerLevel:
        trackContainerLevel(property, begin, end);
        break;
    case kVTimeZone:
        trackTimeZone(property, begin, end);
        break;
    case kVAlarm:
    case kStandard:
    case kDaylight:
        trackSubObject(property, end);
        break;
    case kNested:
        trackNested(property, end);
        break;
    default:
        trackEntry(property, begin, end);
        break;
    }
}

void CvStream::trackOutside(const CvProperty& property, bool begin, bool)
{
    if (begin && isContainer(property.GetValue()))
        m_state = kContainerLevel;
}

// The entry table is asked before the container names, because some names are in both: BEGIN:VCARD
// opens a container when outside but an entry here. A further BEGIN:VCALENDAR is in the container
// list only, so it changes no state and gets no mark.
void CvStream::trackContainerLevel(const CvProperty& property, bool begin, bool end)
{
    m_marks = {};
    if (begin) {
        const std::int32_t code = codeIn(kEntryNames, property.GetValue());
        if (code != kOutside) {
            m_state = code;
        } else if ((m_options & VSF_KEEP_OTHER_OBJECTS) && !isContainer(property.GetValue())
                   && !property.GetValue().isEmpty()) {
            m_state = kOtherObject;
            m_otherName = property.GetValue();
        }
        return;
    }
    if (end && isContainer(property.GetValue())) {
        m_state = kOutside;
        return;
    }
    m_marks.container = true;
}

void CvStream::trackEntry(const CvProperty& property, bool begin, bool end)
{
    const QString& name = property.GetValue();
    // Such an object closes only on its own name, which the nesting table need not hold. Without
    // this test its END would be kept as a property and the entry would run on.
    if (m_state == kOtherObject && end && name == m_otherName) {
        m_state = kContainerLevel;
        m_marks = {};
        m_marks.container = true;
        return;
    }
    // The cleared entry mark and the set begin mark outlast the nested object, since trackNested
    // leaves marks alone. They keep its END line out of the entry; the next ordinary line sets
    // them back.
    if (begin && codeIn(kNestingNames, name) != kOutside) {
        m_state = kNested;
        m_marks = {};
        m_marks.begin = true;
        return;
    }
    if (end && codeIn(kNestingNames, name) != kOutside) {
        m_state = kContainerLevel;
        m_marks = {};
        m_marks.container = true;
        return;
    }
    // In other kinds of entry a BEGIN:VALARM is an ordinary line. The begin mark is still set when
    // END:VALARM restores the state, so takeIntoEntry skips that END line too.
    if (begin && name == u"VALARM"_qs && (m_state == kVEvent || m_state == kVTodo)) {
        m_savedState = m_state;
        m_state = kVAlarm;
        m_marks.begin = true;
        return;
    }
    m_marks.begin = false;
    m_marks.container = false;
    m_marks.entry = true;
}

void CvStream::trackTimeZone(const CvProperty& property, bool begin, bool end)
{
    const QString& name = property.GetValue();
    if (begin && (name == u"STANDARD"_qs || name == u"DAYLIGHT"_qs)) {
        m_savedState = m_state;
        m_state = name == u"STANDARD"_qs ? kStandard : kDaylight;
        m_marks.begin = true;
        return;
    }
    if (end && name == u"VTIMEZONE"_qs) {
        m_state = kContainerLevel;
        m_marks = {};
        m_marks.container = true;
        return;
    }
    // The begin mark stays: after the first block the zone's own later lines are not taken.
    m_marks.entry = true;
    m_marks.container = false;
}

// A STANDARD or DAYLIGHT block ends at an END of either name. Other lines, a BEGIN among them,
// count as content of the block.
void CvStream::trackSubObject(const CvProperty& property, bool end)
{
    const QString& name = property.GetValue();
    const bool closes = m_state == kVAlarm ? name == u"VALARM"_qs
                                           : (name == u"STANDARD"_qs || name == u"DAYLIGHT"_qs);
    if (end && closes) {
        m_state = m_savedState;
        // Cleared so that the BEGIN line of a following block is not taken as that block's first
        // property.
        m_marks.subObject = false;
        return;
    }
    m_marks.subObject = true;
}

// The state comes from the name on the END line, not from m_savedState: after END:VEVENT it is
// kVEvent, so an event nested in an event goes on as an event.
void CvStream::trackNested(const CvProperty& property, bool end)
{
    if (!end)
        return;
    const std::int32_t code = codeIn(kNestingNames, property.GetValue());
    if (code != kOutside)
        m_state = code;
}

// Takes ownership of the property only when it keeps it; otherwise the caller's pointer still
// holds it. The entry is made even for a line that is not kept, such as its BEGIN, and made tells
// ReadEntry that it must delete the entry if the text ends early.
void CvStream::takeIntoEntry(std::unique_ptr<CvProperty>& property, CEntry*& entry, bool& made,
                             std::int16_t action)
{
    if (!entry) {
        entry = new CEntry(action, m_state);
        if (m_state == kOtherObject)
            entry->SetObjectName(m_otherName);
        made = true;
    }
    if (!m_marks.entry || m_marks.begin || property->GetName().isEmpty())
        return;
    if (property->GetName() == u"UID"_qs) {
        entry->SetUid(std::move(property));
        return;
    }
    if (property->GetName() == u"VERSION"_qs)
        return;
    // The reader has refreshed the hash already.
    entry->GetData()->AddProperty(std::move(property));
}

// Fills the entry passed in, or makes one if *entry is null. S_OK means that the entry's end was
// reached, S_FALSE that the text ran out first; a read error is returned as it is.
int CvStream::ReadEntry(CEntry** entry, std::int16_t action)
{
    if (!entry)
        return E_POINTER;
    bool made = false;
    CEntry* current = *entry;
    CEntry* block = nullptr;
    int result = S_FALSE;
    for (;;) {
        std::unique_ptr<CvProperty> property = ReadProperty(&result);
        if (result != S_OK)
            break;
        TrackObject(*property);
        if (isEntryState(m_state)) {
            takeIntoEntry(property, current, made, action);
        } else if (isSubObjectState(m_state) && current) {
            // Each block is a sub-entry of its own.
            if (m_marks.subObject && !property->GetName().isEmpty()) {
                // Made at the first content line, so an empty block leaves no sub-entry. The array
                // owns it and block only points to it.
                if (!block) {
                    block = current->SubEntries().GetAt(
                        current->SubEntries().Add(std::make_unique<CEntry>(action, m_state)));
                }
                block->GetData()->AddProperty(std::move(property));
            }
        } else if (m_state == kContainerLevel && current) {
            *entry = current;
            return S_OK;
        }
        // Forgetting the block once its END is read gives the next one a new sub-entry: two
        // VALARMs in an event become two.
        if (!isSubObjectState(m_state))
            block = nullptr;
    }
    // An unfinished entry is deleted only if it was made here; one that the caller passed in stays
    // theirs, with the properties added so far.
    if (made)
        delete current;
    if (made || !*entry)
        *entry = nullptr;
    return failed(result) ? result : S_FALSE;
}

std::unique_ptr<CEntry> CvStream::ReadEntry(std::int16_t action, int* result)
{
    CEntry* entry = nullptr;
    const int read = ReadEntry(&entry, action);
    if (result)
        *result = read;
    return std::unique_ptr<CEntry>(entry);
}

// Stops after consuming the BEGIN line of the first entry, so ReadEntry can go on from inside it.
// Null data just skips the header. If the stream is already inside an entry, nothing is read and
// the result is S_FALSE.
int CvStream::ReadHeader(CvData* data)
{
    int result = S_FALSE;
    while (m_state == kOutside || m_state == kContainerLevel) {
        std::unique_ptr<CvProperty> property = ReadProperty(&result);
        if (result != S_OK)
            break;
        TrackObject(*property);
        if (data && m_state == kContainerLevel && m_marks.container
            && !property->GetValue().isEmpty())
            data->AddProperty(std::move(property));
    }
    return result;
}

// Searches from the start of the stream up to the first entry, a VTIMEZONE included, and leaves
// the stream there. Both names found give S_OK, one S_FALSE, none E_FAIL.
HRESULT CvStream::ReadTimeZoneProperties(CvData* data)
{
    if (!data)
        return E_POINTER;
    Rewind();
    bool tz = false;
    bool daylight = false;
    while (m_state == kOutside || m_state == kContainerLevel) {
        int result = S_FALSE;
        std::unique_ptr<CvProperty> property = ReadProperty(&result);
        if (result != S_OK)
            break;
        TrackObject(*property);
        if (m_state != kOutside && m_state != kContainerLevel)
            break;
        // Both names are tested before the property is moved into data, after which it can no
        // longer be asked.
        const bool isTz = property->GetName() == u"TZ"_qs;
        const bool isDaylight = property->GetName() == u"DAYLIGHT"_qs;
        if (isTz || isDaylight) {
            tz = tz || isTz;
            daylight = daylight || isDaylight;
            data->AddProperty(std::move(property));
        }
    }
    if (tz && daylight)
        return S_OK;
    return tz || daylight ? S_FALSE : E_FAIL;
}

} // namespace syncmodel

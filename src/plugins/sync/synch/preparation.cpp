// Entries read from an application are brought to what that application can hold, so that they
// compare equal to their shadow copies when nothing changed.

#include "synch.h"

#include "oldrepeats.h"

#include "sync/synch/shadow/summary.h"
#include "sync/synch/shadow/workhours.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

using namespace syncmodel;

namespace synch {

namespace {

// Edits an entry in place so that it holds just what one side's application keeps. PrepareEntry
// reads that side's run flags, hands the properties to the routine for the entry's type, then
// shortens long descriptions and last moves old repeating entries. All of these share one changed
// flag: a helper raises it when it alters something, and the entry's own hash is recomputed once
// at the end if it is up. A property's hash is refreshed where its value or parameters change. For
// a contact the detail level also decides which properties survive, and a missing name has to be
// composed before that filter removes its sources.
enum RunFlag : std::uint16_t {
    kTodoNoCategories = 0x0001,
    kTodoBothDates = 0x0002,
    kTodoSummaryLine = 0x0004,
    kEventMidnight = 0x0008,
    kTodoNoDates = 0x0010,
    kShortDescriptions = 0x0020,
    kPhotoPlainType = 0x0040,
    kCalendarSummaryLine = 0x0080,
    kNumbersWithoutPlus = 0x0100,
    kAnniversaryMidnight = 0x0400,
    kContactName = 0x0800,
    kMoveOldRepeats = 0x1000,
    // Overrides kMoveOldRepeats for anniversaries alone: with 0x5000 an old event is moved but an
    // old anniversary keeps its start.
    kAnniversaryKeepsStart = 0x4000,
    kTodoDatesMidnight = 0x8000,
};

// Counted in QString units. A text of exactly 5000 stays untouched, one of 5001 loses its last
// unit.
constexpr int kDescriptionLimit = 5000;
// A level of zero means no filter. It has to be tested before isSupported, which would find no
// common bit with zero and reject every property.
constexpr std::uint32_t kAnyDetail = 0;

// Where a contact property is kept: its DetailLevel bits with no location, WORK and HOME.
struct DetailBits
{
    std::uint32_t none;
    std::uint32_t work;
    std::uint32_t home;
    // Where set, a property the application lacks stays in the entry with an empty value instead
    // of being removed.
    bool emptied;
};

constexpr DetailBits kOrganisation{0x40, 0x40, 0x40, true};
constexpr DetailBits kTitle{0x100, 0x100, 0x100, false};
// Each location has its own bit: with detail 0x80 a WORK address stays, while a HOME one, which
// needs 0x08, is emptied.
constexpr DetailBits kAddress{0x8000, 0x80, 0x08, true};
constexpr DetailBits kFax{0x10000, 0x200, 0x100000, false};
// One common bit is enough. Detail 0x40000 keeps a cell number without a location but drops a WORK
// or HOME one, which needs 0x20.
constexpr DetailBits kCell{0x40020, 0x20, 0x20, false};
constexpr DetailBits kPager{0x800000, 0x800000, 0x800000, false};
// The zero mask means that an ISDN number without a location is dropped under any filter.
constexpr DetailBits kIsdn{0, 0x200000, 0x400000, false};
constexpr DetailBits kVoice{0x4000, 0x04, 0x02, false};
constexpr DetailBits kEmail{0x20000, 0x400, 0x10, false};
constexpr DetailBits kNote{0x1000, 0x1000, 0x1000, false};
constexpr DetailBits kBirthday{0x2000, 0x2000, 0x2000, false};
constexpr DetailBits kUrl{0x80800, 0x800, 0x800, false};
constexpr DetailBits kNever{0, 0, 0, false};

const DetailBits& telephoneBits(const CvProperty& property)
{
    switch (GetTelType(property.GetParameters())) {
    case kTelFax:
        return kFax;
    case kTelCell:
        return kCell;
    case kTelPager:
        return kPager;
    case kTelIsdn:
        return kIsdn;
    case kTelVoice:
    // Numbers of no particular kind share the voice bits, so they stay or go with the voice
    // numbers of the same location.
    case kTelOther:
        return kVoice;
    default:
        return kNever;
    }
}

const DetailBits& detailBitsOf(const CvProperty& property)
{
    const QString& name = property.GetName();
    if (name == u"ORG")
        return kOrganisation;
    if (name == u"TITLE")
        return kTitle;
    if (name == u"ADR")
        return kAddress;
    if (name == u"TEL")
        return telephoneBits(property);
    if (name == u"EMAIL")
        return kEmail;
    if (name == u"NOTE")
        return kNote;
    if (name == u"BDAY")
        return kBirthday;
    if (name == u"URL")
        return kUrl;
    // A name without a mask matches no detail level, so any active filter removes it, PHOTO
    // included. N and SOUND get their own treatment in prepareContact before this lookup.
    return kNever;
}

// Expects a detail level other than kAnyDetail. The location picks the mask, and one bit shared
// with the level is enough.
bool isSupported(const CvProperty& property, std::uint32_t detail)
{
    const DetailBits& bits = detailBitsOf(property);
    switch (GetWorkHome(property)) {
    case 1:
        return (detail & bits.work) != 0;
    case 2:
        return (detail & bits.home) != 0;
    default:
        return (detail & bits.none) != 0;
    }
}

// Equal text leaves the hash and the flag alone, so an entry that already fits is not reported as
// changed. Callers can therefore pass a computed value without comparing it first.
void setValue(CvProperty& property, const QString& value, bool& changed)
{
    if (property.GetValue() == value)
        return;
    property.SetValue(value);
    property.UpdateHash();
    changed = true;
}

// Takes the result of Find directly; a missing property is no change.
void replaceLineBreaksOf(CvProperty* property, bool& changed)
{
    if (!property)
        return;
    QString value = property->GetValue();
    ReplaceLineBreaks(value, u' ');
    setValue(*property, value, changed);
}

void toMidnight(CvProperty* property, bool& changed)
{
    if (!property)
        return;
    CDateTime date;
    ParseIsoDateTime(&property->GetValue(), date);
    // A value that does not parse as a date stays as it is, since there is no day to keep.
    if (!date.IsValid())
        return;
    CDateTime midnight;
    // Only the time of day is dropped: 5 March 14:30 becomes 5 March 00:00.
    midnight.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    QString text;
    FormatIsoDateTime(midnight, text, false);
    setValue(*property, text, changed);
}

void removeAllNamed(CvData& data, std::initializer_list<QString> names, bool& changed)
{
    CvPropertyArray& properties = data.Properties();
    // Runs from the end because RemoveAt shifts the later properties down; going forwards would
    // skip the one after each removal.
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        const QString& name = properties.GetAt(index)->GetName();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            properties.RemoveAt(index);
            changed = true;
        }
    }
}

} // namespace

CSynch::Prepared CSynch::PrepareEntry(int type, CEntry& entry, int side)
{
    Prepared prepared;
    CvData* data = entry.GetData();
    // An entry without properties goes back untouched, with a default Prepared.
    if (!data || data->GetCount() == 0)
        return prepared;
    bool changed = false;
    const std::uint16_t flags = m_Setup.GetRunFlags(side);
    switch (type) {
    case kAppointments:
        prepareAppointment(*data, flags, changed);
        break;
    case kEvents:
        if (flags & kEventMidnight)
            toMidnight(data->Find(u"DTSTART"_qs), changed);
        if (flags & kCalendarSummaryLine)
            replaceLineBreaksOf(data->Find(u"SUMMARY"_qs), changed);
        break;
    case kAnniversaries:
        if (flags & kAnniversaryMidnight)
            toMidnight(data->Find(u"DTSTART"_qs), changed);
        if (flags & kCalendarSummaryLine)
            replaceLineBreaksOf(data->Find(u"SUMMARY"_qs), changed);
        break;
    case kToDos:
        prepared.dueFromStart = prepareTodo(*data, flags, changed);
        break;
    case kContacts:
        prepareContact(*data, flags, side, changed);
        break;
    case kBookmarks:
        prepareBookmark(*data, side, changed);
        break;
    default:
        break;
    }
    // Relies on the numbering of the entry types: every type up to kToDos is treated as a calendar
    // entry, here and for the old repeats below. A new type has to be numbered with that in mind.
    if (type <= kToDos && (flags & kShortDescriptions)) {
        for (int index = 0; index < data->GetCount(); ++index) {
            CvProperty& property = *data->GetAt(index);
            if (property.GetName() == u"DESCRIPTION"
                && property.GetValue().size() > kDescriptionLimit)
                setValue(property, property.GetValue().left(kDescriptionLimit), changed);
        }
    }
    // Comes after the type's own steps, so dates that were copied or set to midnight are the ones
    // that get moved.
    if (type <= kToDos)
        moveOldRepeats(type, *data, flags, changed);
    if (changed)
        data->UpdateHash();
    return prepared;
}

void CSynch::prepareAppointment(CvData& data, std::uint16_t flags, bool& changed)
{
    const bool workHours = m_Setup.block().entriesWorkHours == 1;
    if (!workHours && !(flags & kCalendarSummaryLine))
        return;
    const CvProperty* start = data.Find(u"DTSTART"_qs);
    // Without a DTSTART there is no hour to judge, and the entry keeps its CLASS. One inside the
    // work hours keeps it too; one outside has any other CLASS overwritten.
    if (workHours && start && !IsInWorkHours(start->GetValue(), m_Setup)) {
        if (CvProperty* privacy = data.Find(u"CLASS"_qs)) {
            setValue(*privacy, u"PRIVATE"_qs, changed);
        } else {
            data.AddProperty(std::make_unique<CvProperty>(u"CLASS"_qs, QString(), u"PRIVATE"_qs));
            changed = true;
        }
    }
    if (flags & kCalendarSummaryLine)
        replaceLineBreaksOf(data.Find(u"SUMMARY"_qs), changed);
}

bool CSynch::prepareTodo(CvData& data, std::uint16_t flags, bool& changed)
{
    if (flags & kTodoNoCategories)
        removeAllNamed(data, {u"CATEGORIES"_qs}, changed);
    // Both dates go before the copying step below looks for them. With kTodoNoDates and
    // kTodoBothDates both set, that step finds neither and makes none.
    if (flags & kTodoNoDates)
        removeAllNamed(data, {u"DUE"_qs, u"DTSTART"_qs}, changed);
    if (!(flags & (kTodoBothDates | kTodoSummaryLine | kTodoDatesMidnight)))
        return false;
    // Looked up only after the removals above, which could otherwise leave these pointers at
    // properties that are gone.
    CvProperty* due = data.Find(u"DUE"_qs);
    CvProperty* start = data.Find(u"DTSTART"_qs);
    bool dueFromStart = false;
    if (flags & kTodoBothDates) {
        if (due && !start) {
            auto copy =
                std::make_unique<CvProperty>(u"DTSTART"_qs, due->GetParameters(), due->GetValue());
            // The pointer is taken before ownership moves into the entry. If the insertion fails
            // it is cleared, so that the midnight step does not touch a copy the entry did not
            // take.
            start = copy.get();
            if (data.InsertAfter(due, std::move(copy)) < 0)
                start = nullptr;
            changed = true;
        } else if (start && !due) {
            auto copy =
                std::make_unique<CvProperty>(u"DUE"_qs, start->GetParameters(), start->GetValue());
            due = copy.get();
            // DUE goes in front of DTSTART, just as the other branch puts DTSTART behind DUE, so a
            // completed pair stands in the same order whichever date was there.
            if (data.InsertBefore(start, std::move(copy)) < 0)
                due = nullptr;
            changed = true;
            // Reported to the caller for this direction only; a DTSTART made from DUE is not.
            dueFromStart = true;
        }
    }
    // Follows the copying so that a made date is reduced too: with flags 0x8002 and only a DTSTART
    // at 09:00, DUE is first copied as 09:00, then both become 00:00.
    if (flags & kTodoDatesMidnight) {
        toMidnight(due, changed);
        toMidnight(start, changed);
    }
    if (flags & kTodoSummaryLine)
        replaceLineBreaksOf(data.Find(u"SUMMARY"_qs), changed);
    return dueFromStart;
}

void CSynch::prepareContact(CvData& data, std::uint16_t flags, int side, bool& changed)
{
    // Has to run before the filter, which may empty the ORG or remove the EMAIL that the name is
    // taken from.
    if (flags & kContactName)
        composeContactName(data, side, changed);
    const std::uint32_t detail = m_Setup.GetDetailLevel(side);
    if (detail != kAnyDetail) {
        CvPropertyArray& properties = data.Properties();
        for (int index = properties.GetSize() - 1; index >= 0; --index) {
            CvProperty& property = *properties.GetAt(index);
            const QString& name = property.GetName();
            if (name == u"N")
                continue;
            if (name == u"SOUND") {
                const QString& parameters = property.GetParameters();
                // The reading of the name stays at every level, as N itself does; the reading of
                // the company stays only if the level includes the company.
                const bool kept = FindParam(parameters, u"X-IRMC-N"_qs) >= 0
                                  || (FindParam(parameters, u"X-IRMC-ORG"_qs) >= 0
                                      && (detail & kOrganisation.none));
                if (!kept) {
                    properties.RemoveAt(index);
                    changed = true;
                }
                continue;
            }
            if (isSupported(property, detail))
                continue;
            // With detail 0x24 a WORK voice number and the cell numbers stay, a HOME voice number
            // is removed, and ORG remains with an empty value.
            if (detailBitsOf(property).emptied) {
                setValue(property, {}, changed);
            } else {
                properties.RemoveAt(index);
                changed = true;
            }
        }
    }
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        if ((flags & kNumbersWithoutPlus) && property.GetName() == u"TEL") {
            QString value = property.GetValue();
            RemoveAny(value, u"+"_qs);
            setValue(property, value, changed);
        }
        if ((flags & kPhotoPlainType) && property.GetName() == u"PHOTO") {
            QString parameters = property.GetParameters();
            for (const QString& kind :
                 {u"TYPE=JPEG"_qs, u"TYPE=.JPEG"_qs, u"TYPE=png"_qs, u"TYPE=.png"_qs})
                RemoveParam(parameters, kind);
            // setValue compares values only, so a change of parameters is detected, hashed and
            // flagged here.
            if (parameters != property.GetParameters()) {
                property.SetParameters(parameters);
                property.UpdateHash();
                changed = true;
            }
        }
    }
}

/// A contact without a name that the application shows is named after its company or mail.
void CSynch::composeContactName(CvData& data, int side, bool& changed)
{
    const std::uint32_t detail = m_Setup.GetDetailLevel(side);
    CvProperty* name = data.Find(u"N"_qs);
    QString nameText;
    if (name) {
        const CvCompoundValue components(5, true, &name->GetValue());
        // Composed with this side's flags, so a name whose filled components do not show there
        // counts as missing.
        ComposeDisplayText(components, nameText, kDisplayName, m_Setup.GetRunFlags(side));
    }
    bool numberFound = false;
    const CvProperty* organisation = nullptr;
    const CvProperty* mail = nullptr;
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetName() == u"TEL" && !numberFound)
            numberFound = detail == kAnyDetail || isSupported(property, detail);
        else if (property.GetName() == u"ORG")
            organisation = &property;
        else if (property.GetName() == u"EMAIL")
            mail = &property;
    }
    const CvProperty* source = nullptr;
    if (nameText.trimmed().isEmpty() && !numberFound) {
        CvCompoundValue components(5, true);
        QString first;
        if (organisation) {
            const CvCompoundValue company(2, true, &organisation->GetValue());
            company.GetComponent(0, first);
            source = organisation;
        }
        // The mail steps in when there is no company or its first component is empty. The source
        // follows the text, because its encoding parameters are needed below.
        if (first.isEmpty() && mail) {
            first = mail->GetValue();
            source = mail;
        }
        components.SetComponent(0, first);
        nameText.clear();
        components.Join(nameText, false);
    } else {
        // Cleared to signal that nothing is to be written: a contact with a visible name or a kept
        // number leaves at the next check.
        nameText.clear();
    }
    if (nameText.isEmpty())
        return;
    if (!name) {
        data.Properties().InsertAt(0, std::make_unique<CvProperty>(u"N"_qs));
        name = data.GetAt(0);
    }
    // The old transfer parameters described the old value; those of the property that supplied the
    // new text take their place.
    QString parameters = StripTransferParameters(*name);
    if (source)
        CopyEncodingParameters(parameters, source->GetParameters());
    // Set before the value so that the hash which setValue computes is taken with the new
    // parameters in place.
    name->SetParameters(parameters);
    setValue(*name, nameText, changed);
    // Needed even if the text was equal, since the parameters have been rewritten.
    changed = true;
}

void CSynch::moveOldRepeats(int type, CvData& data, std::uint16_t flags, bool& changed)
{
    if (!(flags & kMoveOldRepeats) || (type == kAnniversaries && (flags & kAnniversaryKeepsStart)))
        return;
    const QString minimumText = m_Setup.GetMinStartTime();
    CDateTime minimum;
    ParseIsoDateTime(&minimumText, minimum);
    if (!MoveOldRepeatingEntry(data, minimum))
        return;
    changed = true;
    // Only a move can shift the entry into another year, so the daylight value is left alone
    // otherwise.
    refreshDaylight(data, changed);
}

/// A calendar's DAYLIGHT value follows its entry into the year it now starts in.
void CSynch::refreshDaylight(CvData& data, bool& changed)
{
    CvProperty* daylight = data.Find(u"DAYLIGHT"_qs);
    const CvProperty* zone = data.Find(u"TZ"_qs);
    const CvProperty* dated = data.Find(u"DTSTART"_qs);
    // A to-do may carry only a due date, which then supplies the year.
    if (!dated)
        dated = data.Find(u"DUE"_qs);
    if (!daylight || !zone || !dated)
        return;
    CDateTime date;
    ParseIsoDateTime(&dated->GetValue(), date);
    if (!date.IsValid())
        return;
    // Loaded at the first entry that needs them and kept for the later ones.
    if (!m_bTimeZonesLoaded) {
        m_TimeZones.Load();
        m_bTimeZonesLoaded = true;
    }
    QString value;
    // With any result other than S_OK the old DAYLIGHT value stays.
    if (m_TimeZones.MakeDaylightValue(zone->GetValue(), daylight->GetValue(), date.GetYear(), value)
        == S_OK)
        setValue(*daylight, value, changed);
}

void CSynch::prepareBookmark(CvData& data, int side, bool& changed)
{
    CvProperty* kind = data.Find(u"X-VOSSA-TYPE"_qs);
    CvProperty* title = data.Find(u"TITLE"_qs);
    CvProperty* path = data.Find(u"X-VOSSA-PARENTPATH"_qs);
    const CvProperty* parentUid = data.Find(u"X-VOSSA-PARENT-UID"_qs);
    // Only the low 16 bits take part in the comparisons below.
    const int browser = m_Setup.GetBookmarkBrowser() & 0xFFFF;
    const QString kindText = kind ? kind->GetValue() : QString();
    const bool feed = kindText == u"RSS_FEED" || kindText == u"RSS_FOLDER";
    // The backslash is left out because it separates the levels of a path; it is removed on
    // request, from titles only.
    const QString forbidden = u"/:*?\"<>|"_qs;
    auto clean = [&](CvProperty* property, bool backslashes, bool others) {
        if (!property)
            return;
        QString value = property->GetValue();
        if (backslashes)
            RemoveAny(value, u"\\"_qs);
        if (others) {
            RemoveAny(value, forbidden);
            // Trimmed after the removal, which can expose a blank at the end: "News :" first
            // becomes "News " and then "News".
            value = value.trimmed();
        }
        setValue(*property, value, changed);
    };
    if (browser == 1) {
        clean(title, true, !feed);
        // A feed's path is left as it is, and its title loses only backslashes.
        if (!feed)
            clean(path, false, true);
    } else if ((browser == 2 || browser == 3)
               && (kindText == u"FOLDER" || kindText == u"RSS_FOLDER")) {
        // A folder's title becomes a level in the paths of its children, where a backslash would
        // read as one more level.
        clean(title, true, false);
    }
    if (!parentUid || path)
        return;
    // The root stands in when there is no shadow, no map or no known parent.
    QString made = u"\\"_qs;
    if (CEntryMap* map = m_pShadow ? m_pShadow->uidMap(side, kBookmarks) : nullptr) {
        if (const CEntry* parent = map->value(parentUid->GetValue(), nullptr)) {
            if (const CvProperty* parentPath = parent->GetData()->Find(u"X-VOSSA-PARENTPATH"_qs)) {
                QString text = parentPath->GetValue();
                // Trailing separators go before exactly one is added: a parent "News" under
                // "\Work\" gives "\Work\News", and one directly under "\" gives "\News" rather
                // than "\\News".
                while (text.endsWith(u'\\'))
                    text.chop(1);
                made = text + u'\\';
            }
            if (const CvProperty* parentTitle = parent->GetData()->Find(u"TITLE"_qs))
                made += parentTitle->GetValue();
        }
    }
    // The phone side names the path right after the parent's UID once it knows the parent, so
    // a path made here stands there too: the same bookmark then reads alike, and hashes alike,
    // whichever of the two made its path.
    data.InsertAfter(parentUid,
                     std::make_unique<CvProperty>(u"X-VOSSA-PARENTPATH"_qs, QString(), made));
    changed = true;
}

} // namespace synch

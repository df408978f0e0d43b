#include "notemapping.h"

#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/keywordlist.h"
#include "sync/engines/outlook/common/writevalues.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/notetext.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

#include <array>
#include <optional>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;

constexpr std::array<NamedPropertyRow, 6> kNoteNames{{
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, PidNameKeywords, PT_MV_UNICODE},
    {&PSETID_Note, MNID_ID, PidLidNoteColor, nullptr, PT_LONG},
    {&PSETID_Note, MNID_ID, PidLidNoteWidth, nullptr, PT_LONG},
    {&PSETID_Note, MNID_ID, PidLidNoteHeight, nullptr, PT_LONG},
    {&PSETID_Note, MNID_ID, PidLidNoteX, nullptr, PT_LONG},
    {&PSETID_Note, MNID_ID, PidLidNoteY, nullptr, PT_LONG},
}};

constexpr std::array<ULONG, 5> kFixedTags{PR_PARENT_ENTRYID, PR_SUBJECT, PR_BODY,
                                          PR_LAST_MODIFICATION_TIME, PR_CREATION_TIME};

/// Colour, width, height, left and top of a new note that the vNote gives none of.
constexpr std::array<std::int32_t, 5> kDefaultLayout{3, 200, 166, 80, 80};
/// Colour, width, height, left and top as stored or given; an unset one is left as it is.
using Layout = std::array<std::optional<std::int32_t>, 5>;
constexpr NoteProperty kLayout[] = {kNoteColor, kNoteWidth, kNoteHeight, kNoteX, kNoteY};
/// The Outlook versions whose notes need their rich text marked as out of step.
constexpr std::int16_t kFirstRtfVersion = 1;
constexpr std::int16_t kLastRtfVersion = 4;

bool isText(ULONG tag)
{
    return PROP_TYPE(tag) == PT_UNICODE || PROP_TYPE(tag) == PT_STRING8;
}

/// What a write gathers: values to set, tags to delete.
class Changes
{
public:
    SPropValue& add()
    {
        m_values.push_back({});
        return m_values.back();
    }
    void remove(ULONG tag) { m_removed.push_back(tag); }
    std::vector<SPropValue>& values() { return m_values; }
    /// The tags to delete as a tag array, with its count in front.
    std::vector<ULONG> removedArray() const
    {
        std::vector<ULONG> array{ULONG(m_removed.size())};
        array.insert(array.end(), m_removed.begin(), m_removed.end());
        return array;
    }
    bool hasRemovals() const { return !m_removed.empty(); }

private:
    std::vector<SPropValue> m_values;
    std::vector<ULONG> m_removed;
};

/// Gives a new note the default of every layout value that the vNote did not set.
void fillDefaultLayout(Layout& layout)
{
    for (std::size_t index = 0; index < layout.size(); ++index) {
        if (!layout[index])
            layout[index] = kDefaultLayout[index];
    }
}

} // namespace

CNoteMapping::CNoteMapping()
    : m_Names(kNoteNames)
{}

HRESULT CNoteMapping::UpdateNotePropertyNames(IMAPIProp* item, CMapiHelper* helper)
{
    if (m_Names.IsResolved())
        return S_OK;
    return m_Names.Resolve(item, helper);
}

ULONG CNoteMapping::Tag(NoteProperty property, bool unicode) const
{
    if (property == kNoteEntryId)
        return PR_ENTRYID;
    if (property >= kNoteParentEntryId && property < kNotePropertyCount) {
        const ULONG tag = kFixedTags[std::size_t(property - kNoteParentEntryId)];
        return isText(tag) ? StringPropTag(unicode, tag) : tag;
    }
    return m_Names.Tag(int(property) - 1, unicode);
}

std::vector<ULONG> CNoteMapping::Tags(bool unicode) const
{
    std::vector<ULONG> tags;
    for (int property = 0; property < kNotePropertyCount; ++property)
        tags.push_back(Tag(NoteProperty(property), unicode));
    return tags;
}

HRESULT CNoteMapping::VersitToLocalNote(IMessage* message, syncmodel::CEntry* entry, bool isNew,
                                        CMapiHelper* helper,
                                        const syncmodel::CTimeZoneInfoHelper& zones,
                                        std::int16_t outlookVersion)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    const bool unicode = helper->IsUnicode();
    Layout layout;
    syncmodel::CvNoteText text;
    {
        const std::vector<ULONG> wanted{6,
                                        Tag(kNoteBody, unicode),
                                        Tag(kNoteColor, unicode),
                                        Tag(kNoteWidth, unicode),
                                        Tag(kNoteHeight, unicode),
                                        Tag(kNoteX, unicode),
                                        Tag(kNoteY, unicode)};
        ULONG count = 0;
        SPropValue* stored = nullptr;
        helper->GetEntryProperties(message, reinterpret_cast<const SPropTagArray*>(wanted.data()),
                                   count, stored);
        if (stored && count == 6) {
            QString body;
            if (helper->GetStringProperty(&stored[0], message, Tag(kNoteBody, unicode), body)
                == S_OK)
                text = syncmodel::CvNoteText(body);
            for (std::size_t index = 0; index < layout.size(); ++index) {
                std::int32_t number = 0;
                if (helper->GetLongValue(&stored[index + 1], number) == S_OK)
                    layout[index] = number;
            }
        }
        helper->FreeBuffer(stored);
    }

    Changes changes;
    for (int index = 0; index < entry->GetData()->GetCount(); ++index) {
        const syncmodel::CvProperty& property = *entry->GetData()->GetAt(index);
        if (syncmodel::GetPositionIndex(property) != 1)
            continue;
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        if (name == u"SUBJECT") {
            text.SetTitle(value);
            if (value.isEmpty())
                changes.remove(Tag(kNoteSubject, unicode));
            else
                helper->SetStringValue(&changes.add(), Tag(kNoteSubject, unicode), value);
        } else if (name == u"BODY") {
            text.SetBody(value);
        } else if (name == u"STATUS" && !value.isEmpty()) {
            layout[0] = value.trimmed().toInt();
        } else if (name == u"CATEGORIES" && m_Names.IsRowResolved(kNoteKeywords - 1)) {
            if (value.isEmpty()) {
                changes.remove(Tag(kNoteKeywords, unicode));
                continue;
            }
            helper->SetMultiStringValue(&changes.add(), Tag(kNoteKeywords, unicode),
                                        SplitKeywords(value));
        } else if (name == u"DATE" && !value.isEmpty()) {
            CDateTime local;
            syncmodel::ParseIsoDateTime(&value, local);
            CDateTime utc;
            if (IsValidOutlookDate(local) && zones.LocalToUtc(local, utc, nullptr) >= 0)
                helper->SetSysTimeValue(&changes.add(), PR_LAST_MODIFICATION_TIME, fileTimeOf(utc));
        }
    }

    HRESULT result = S_OK;
    bool changed = false;
    QString joined = text.GetText();
    if (joined.isEmpty()) {
        changes.remove(Tag(kNoteBody, unicode));
    } else {
        syncmodel::ReplaceLineSeparators(joined);
        result = helper->SetStringProperty(message, Tag(kNoteBody, unicode), joined);
        changed = result >= 0;
        if (changed && outlookVersion >= kFirstRtfVersion && outlookVersion <= kLastRtfVersion)
            helper->SetBooleanValue(&changes.add(), PR_RTF_IN_SYNC, false);
    }
    if (isNew)
        fillDefaultLayout(layout);
    for (std::size_t index = 0; index < layout.size(); ++index) {
        if (layout[index] && m_Names.IsRowResolved(kLayout[index] - 1))
            helper->SetLongValue(&changes.add(), Tag(kLayout[index], unicode), *layout[index]);
    }

    if (!isNew && changes.hasRemovals()) {
        const std::vector<ULONG> removed = changes.removedArray();
        result = helper->DeleteEntryProperties(
            message, reinterpret_cast<const SPropTagArray*>(removed.data()), nullptr);
        changed |= result >= 0;
    }
    std::vector<SPropValue>& values = changes.values();
    if (!values.empty()) {
        SPropProblemArray* problems = nullptr;
        result =
            helper->SetEntryProperties(message, values.data(), ULONG(values.size()), &problems);
        changed |= result >= 0;
        for (ULONG index = 0; problems && index < problems->cProblem; ++index) {
            const SPropValue& value = values[problems->aProblem[index].ulIndex];
            if (isText(value.ulPropTag))
                result = PROP_TYPE(value.ulPropTag) == PT_UNICODE
                             ? helper->WriteStreamProperty(message, value.ulPropTag,
                                                           value.Value.lpszW, nullptr)
                             : helper->WriteStreamProperty(message, value.ulPropTag, nullptr,
                                                           value.Value.lpszA);
        }
        helper->FreeBuffer(problems);
    }
    if (changed)
        result = helper->SaveChanges(message, true);
    helper->FreeHeap();
    return result;
}

HRESULT CNoteMapping::LocalToVersitNote(IMessage* message, syncmodel::CEntry* entry,
                                        CMapiHelper* helper,
                                        const syncmodel::CTimeZoneInfoHelper& zones,
                                        std::uint32_t colourMask, const DiagnosticLog& log)
{
    if (!message || !entry || !helper)
        return E_FAIL;
    const bool unicode = helper->IsUnicode();
    const ItemValues values(*helper, message, Tags(unicode));
    if (!values.isRead()) {
        if (values.result() < 0)
            LogLastError(log, *helper,
                         u"Outlook2::ReadSource() - LocalToVersitNote - "
                         "CMapiHelper::GetEntryProperties()"_qs);
        return values.result();
    }
    syncmodel::CvData& data = *entry->GetData();
    auto append = [&data](const QString& name, const QString& value) {
        data.AddProperty(std::make_unique<syncmodel::CvProperty>(name, QString(), value));
    };

    SetUidFromEntryId(*helper, values.at(kNoteEntryId), *entry);
    QString body;
    if (helper->GetStringProperty(values.at(kNoteBody), message, Tag(kNoteBody, unicode), body)
        == S_OK) {
        const syncmodel::CvNoteText text(body);
        append(u"SUBJECT"_qs, text.GetTitle());
        if (syncmodel::HasVisibleText(text.GetBody()))
            append(u"BODY"_qs, text.GetBody());
    }
    std::int32_t colour = 0;
    if (helper->GetLongValue(values.at(kNoteColor), colour) == S_OK
        && (colourMask >> (std::uint32_t(colour) % 32) & 1))
        append(u"STATUS"_qs, QString::number(colour));
    QStringList keywords;
    if (helper->GetMultiStringValue(values.at(kNoteKeywords), keywords) == S_OK
        && !keywords.isEmpty())
        append(u"CATEGORIES"_qs, JoinKeywords(keywords));
    FILETIME time{};
    HRESULT result = helper->GetSysTimeValue(values.at(kNoteModified), time);
    if (result != S_OK)
        result = helper->GetSysTimeValue(values.at(kNoteCreated), time);
    CDateTime local;
    if (result == S_OK && zones.UtcToLocal(dateOf(time), local, nullptr) >= 0 && local.IsValid()) {
        QString date;
        syncmodel::FormatIsoDateTime(local, date, false);
        append(u"DATE"_qs, date);
    }
    return result;
}

} // namespace outlook

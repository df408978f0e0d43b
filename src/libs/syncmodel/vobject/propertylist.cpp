/*
 * Edits the property list of a whole object: position indexes, quoted-printable tokens, empty
 * properties, order, and which names are kept. Repeated properties are grouped by equal name and
 * equal repeatKey, which leaves out the index. Functions that change the list refresh the hash of
 * the CvData once, after all edits. TidyPropertyList deletes properties with an empty value, so
 * the empty N that EnsureNameProperty inserts lasts only if it is added after tidying.
 */
#include "syncmodel/vobject/propertylist.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"

#include <array>
#include <vector>

namespace syncmodel {

namespace {

/// The parameters by which repeated properties are told apart: without the transfer and
/// neutral tokens and without the property's own position index.
QString repeatKey(const CvProperty& property)
{
    // "HOME;VOICE;2" becomes "HOME". The order and letter case of the remaining tokens still
    // count, since keys are compared as plain text.
    QString key = GetComparableParameters(property);
    RemoveParam(key, GetPositionParameter(property.GetParameters()));
    return key;
}

bool isEmptyStructuredValue(const CvProperty& property)
{
    const QString& name = property.GetName();
    if (name != u"N" && name != u"ORG" && name != u"ADR")
        return false;
    // A value of semicolons alone, such as ";;;;", has only empty fields.
    QString value = property.GetValue();
    while (value.endsWith(u';'))
        value.chop(1);
    return value.isEmpty();
}

/// Moves every later equal property with a smaller position index in front of `index`; true
/// when one moved.
bool pullLowerIndexes(CvPropertyArray& list, int index)
{
    const CvProperty& property = *list.GetAt(index);
    const std::int16_t position = GetPositionIndex(property);
    // GetPositionIndex gives no index below 1, so nothing could be moved in front.
    if (position <= 1)
        return false;
    const QString name = property.GetName();
    const QString key = repeatKey(property);
    bool moved = false;
    for (int j = index + 1; j < list.GetSize(); ++j) {
        const CvProperty& later = *list.GetAt(j);
        if (later.GetName() == name && GetPositionIndex(later) < position
            && repeatKey(later) == key) {
            // What stood between `index` and j shifts up one place, so j + 1 is still the next
            // unseen property.
            list.InsertAt(index, list.TakeAt(j));
            moved = true;
        }
    }
    return moved;
}

struct KeyProperties
{
    std::vector<std::int16_t> types;
    std::vector<const char16_t*> names;
};

const std::array<KeyProperties, 6> kKeyProperties = {{
    {{0, 1, 2}, {u"SUBJECT", u"DTSTART", u"DTEND"}},
    {{3}, {u"SUBJECT", u"DUE"}},
    {{4}, {u"N", u"ORG", u"TEL"}},
    {{5}, {u"X-VOSSA-TYPE", u"X-VOSSA-PARENTPATH", u"TITLE"}},
    {{6, 7}, {u"SUBJECT", u"DATE"}},
    {{16}, {u"NAME"}},
}};

} // namespace

// A null `data` gives E_FAIL; completed work is reported as S_FALSE, not S_OK.
HRESULT StripPositionIndexes(CvData* data)
{
    if (!data)
        return E_FAIL;
    for (const auto& property : data->Properties()) {
        QString parameters = property->GetParameters();
        RemoveParam(parameters, GetPositionParameter(parameters));
        property->SetParameters(parameters);
    }
    data->UpdateHash();
    return S_FALSE;
}

void UseShortQuotedPrintable(CvData& data)
{
    for (const auto& property : data.Properties()) {
        QString parameters = property->GetParameters();
        if (FindParam(parameters, u"ENCODING=QUOTED-PRINTABLE"_qs) < 0)
            continue;
        // The short token is appended, so "ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8" becomes
        // "CHARSET=UTF-8;QUOTED-PRINTABLE".
        RemoveParam(parameters, u"ENCODING=QUOTED-PRINTABLE"_qs);
        AddParameter(parameters, u"QUOTED-PRINTABLE"_qs);
        property->SetParameters(parameters);
    }
    data.UpdateHash();
}

void TidyPropertyList(CvData& data)
{
    CvPropertyArray& list = data.Properties();
    const bool card = data.GetType() == kVCard;
    int i = 0;
    while (i < list.GetSize()) {
        const CvProperty& property = *list.GetAt(i);
        if (property.GetValue().isEmpty() || (card && isEmptyStructuredValue(property))) {
            list.RemoveAt(i);
            continue;
        }
        // After a move, place i holds another property, which needs both tests itself. Each move
        // brings a strictly smaller index here, so the repetition ends: indexes 3, 1, 2 pass
        // through 2, 1, 3 to 1, 2, 3.
        if (!pullLowerIndexes(list, i))
            ++i;
    }
    data.UpdateHash();
}

void NumberRepeatedProperties(CvData& data, bool renumber)
{
    std::vector<CvProperty*> pending;
    for (const auto& property : data.Properties())
        pending.push_back(property.get());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        CvProperty* first = pending[i];
        if (!first)
            continue;
        std::int16_t counter = 1;
        bool numbering = true;
        // Without `renumber`, a group whose first property has an index above 1 keeps its numbers.
        // Otherwise the later members are overwritten with 2, 3 and so on: three times "HOME"
        // become "HOME", "HOME;2" and "HOME;3".
        if (renumber)
            SetPositionIndex(*first, 1);
        else
            numbering = GetPositionIndex(*first) == 1;
        const QString key = repeatKey(*first);
        for (std::size_t j = i + 1; j < pending.size(); ++j) {
            CvProperty* later = pending[j];
            if (!later || later->GetName() != first->GetName() || repeatKey(*later) != key)
                continue;
            if (numbering)
                SetPositionIndex(*later, ++counter);
            // Cleared even when not numbering, or the rest of the group would start a group of its
            // own.
            pending[j] = nullptr;
        }
    }
    data.UpdateHash();
}

HRESULT EnsureNameProperty(CvData& data)
{
    if (data.GetType() != kVCard)
        return S_FALSE;
    if (data.Find(u"N"_qs))
        return S_OK;
    data.Properties().InsertAt(0, std::make_unique<CvProperty>(u"N"_qs));
    data.UpdateHash();
    // Tells the caller that the name was missing; the empty N is in the list by now.
    return E_FAIL;
}

void KeepKeyProperties(CEntry& entry, std::int16_t dataType)
{
    const KeyProperties* keep = nullptr;
    for (const KeyProperties& row : kKeyProperties) {
        if (std::find(row.types.begin(), row.types.end(), dataType) != row.types.end())
            keep = &row;
    }
    // A type in no row leaves the entry as it is, hash included.
    if (!keep)
        return;
    CvPropertyArray& list = entry.GetData()->Properties();
    // Runs backwards, as RemoveAt shifts the later properties down and a forward loop would skip
    // one.
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        const QString& name = list.GetAt(i)->GetName();
        const bool key = std::any_of(keep->names.begin(), keep->names.end(),
                                     [&](const char16_t* wanted) { return name == wanted; });
        if (!key)
            list.RemoveAt(i);
    }
    entry.GetData()->UpdateHash();
}

} // namespace syncmodel

/*
 * Compares two component trees depth first: kind, object name and UID, then the sorted property
 * texts, then the sub-components pairwise by position.
 */
#include "syncmodel/icalendar/samecontent.h"

#include <QStringList>

namespace syncmodel {

namespace {

const QString kStampName = u"DTSTAMP"_qs;

QString uidOf(const CEntry& component)
{
    return component.GetUid() ? component.GetUid()->GetValue() : QString();
}

/// The component's own properties but its stamp, one text each, sorted.
QStringList propertyTexts(const CEntry& component)
{
    QStringList texts;
    for (const auto& property : component.GetData()->Properties()) {
        if (property->GetName() == kStampName)
            continue;
        // The separator keeps the borders between the fields: name "AB" with parameters "C"
        // differs from "A" with "BC".
        texts << property->GetName() + u'\x1f' + property->GetParameters() + u'\x1f'
                     + property->GetValue();
    }
    // Sorting takes the order out of the comparison, yet duplicates still count: two equal
    // properties do not match one.
    texts.sort();
    return texts;
}

int subComponentCount(const CEntry& component)
{
    return component.GetSubEntries() ? component.GetSubEntries()->GetSize() : 0;
}

} // namespace

bool SameContent(const CEntry& first, const CEntry& second)
{
    if (first.GetType() != second.GetType() || first.GetObjectName() != second.GetObjectName()
        || uidOf(first) != uidOf(second) || propertyTexts(first) != propertyTexts(second))
        return false;
    // Equal counts let one index serve both lists; with 0 the loop never touches GetSubEntries(),
    // which may be null.
    const int count = subComponentCount(first);
    if (count != subComponentCount(second))
        return false;
    for (int index = 0; index < count; ++index) {
        if (!SameContent(*first.GetSubEntries()->GetAt(index),
                         *second.GetSubEntries()->GetAt(index)))
            return false;
    }
    return true;
}

} // namespace syncmodel

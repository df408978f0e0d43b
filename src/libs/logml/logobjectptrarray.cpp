#include "logml/logobjectptrarray.h"

namespace logml {
namespace {

bool isWarning(std::int16_t type)
{
    return type == kLogWrn || type == kLogWrnUpd || type == kLogWrnDev;
}

bool isChange(std::int16_t type)
{
    return type == kLogAdd || type == kLogMod || type == kLogDel;
}

void relabelAsRepeat(CLogObject& repeat)
{
    const QString code =
        QString::number(std::uint32_t(repeat.m_nValue3), 16).toUpper().rightJustified(8, u'0');
    repeat.m_nType = kLogDbg;
    repeat.m_strTitle = u"[ACTWRN] "_qs + repeat.m_strTitle;
    repeat.m_strText1 += u"\r\n\r\n"_qs + repeat.m_strText2 + u"\r\n\r\n0x"_qs + code;
}

bool isRepeat(const CLogObject& first, const CLogObject& later)
{
    return first.m_strTitle == later.m_strTitle && first.m_strText1 == later.m_strText1;
}

/// The place where the halving search of the places [low, high) puts an element, told the order
/// of the element against the one at each place that it probes: -1 before it, 1 after it, 0
/// beside an equal one, in front of which the element goes.
template<typename OrderAt>
int halvingSearch(int low, int high, OrderAt orderAt)
{
    for (;;) {
        const int middle = low + (high - low) / 2;
        const int order = orderAt(middle);
        if (order == 0 || (order == -1 && high - low <= 1))
            return middle;
        if (order == 1 && high - low <= 1)
            return middle + 1;
        if (order == -1)
            high = middle;
        else
            low = middle;
    }
}

/// `CompareSortKey` of `probe` against `element`, 1 for an empty place.
int compareWith(const CLogObject* probe, const SortPrefix& probePrefix, const CLogObject& element,
                const SortPrefix& elementPrefix)
{
    if (!probe)
        return 1;
    if (const std::optional<int> order = CompareSortPrefixes(probePrefix, elementPrefix))
        return *order;
    return probe->CompareSortKey(element);
}

} // namespace

CLogObjectPtrArray::CLogObjectPtrArray() = default;

CLogObjectPtrArray::~CLogObjectPtrArray()
{
    RemoveAll();
    m_bModified = false;
}

CLogObject* CLogObjectPtrArray::GetAt(int index) const
{
    return m_elements.at(index);
}

std::optional<std::uint32_t> CLogObjectPtrArray::fileWarning(CLogObject& warning)
{
    const std::size_t hash = qHashMulti(0, warning.m_strTitle, warning.m_strText1);
    for (auto found = m_groupsByHash.find(hash);
         found != m_groupsByHash.end() && found.key() == hash; ++found) {
        if (isRepeat(*m_groupFirsts[*found], warning))
            return *found;
    }
    m_groupsByHash.insert(hash, std::uint32_t(m_groupFirsts.size()));
    m_groupFirsts.push_back(&warning);
    return std::nullopt;
}

int CLogObjectPtrArray::Add(std::unique_ptr<CLogObject> element)
{
    if (element && element->m_bSortKeyValid && GetSize() > 0)
        m_bSortedByInsertion = false;
    return append(std::move(element));
}

int CLogObjectPtrArray::append(std::unique_ptr<CLogObject> element)
{
    m_bModified = true;
    const std::int16_t type = element ? element->m_nType : std::int16_t(kLogInf);
    if (element && isWarning(type)) {
        element->m_nValue1 |= 1;
        ++m_nWarnings;
    } else if (isChange(type)) {
        ++m_nChanges;
    }
    const int index = m_elements.size();
    if (type == kLogWrn && element) {
        if (const std::optional<std::uint32_t> group = fileWarning(*element))
            m_repeatedWarnings.push_back({element.get(), *group, element->m_nValue3});
    }
    m_elements.append(std::move(element));
    return index;
}

int CLogObjectPtrArray::compareWithElementAt(int index, const CLogObject& element,
                                             const SortPrefix& elementPrefix,
                                             ElementStore::Cursor& cursor) const
{
    CLogObject* probe = nullptr;
    const SortPrefix* probePrefix = m_elements.prefixAt(index, &probe, cursor);
    return probe ? compareWith(probe, *probePrefix, element, elementPrefix) : 1;
}

int CLogObjectPtrArray::sortedPosition(const CLogObject& element,
                                       const SortPrefix& elementPrefix) const
{
    const auto orderOf = [&](const SortPrefix& prefix, const CLogObject* probe) {
        return compareWith(probe, prefix, element, elementPrefix);
    };
    // In a list in order, the order against the element at a place follows from where the
    // place lies: before the elements equal to it, among them, or after them. The halving
    // search then probes the same places as it would one by one, and ends at the same place.
    const int equalFirst =
        m_elements.partitionPoint([&](const SortPrefix& prefix, const CLogObject* probe) {
            return orderOf(prefix, probe) == 1;
        });
    const int equalEnd =
        m_elements.partitionPoint([&](const SortPrefix& prefix, const CLogObject* probe) {
            return orderOf(prefix, probe) >= 0;
        });
    return halvingSearch(0, GetSize(), [&](int middle) {
        return middle < equalFirst ? 1 : middle < equalEnd ? 0 : -1;
    });
}

int CLogObjectPtrArray::InsertSorted(std::unique_ptr<CLogObject> element, int low, int high)
{
    if (!element)
        return -1;
    if (low == -1)
        low = 0;
    if (high == -1)
        high = GetSize();
    if (low != 0 || high != GetSize())
        m_bSortedByInsertion = false;
    if (!element->m_bSortKeyValid || GetSize() == 0)
        return append(std::move(element));
    if (GetSize() == 1) {
        if (GetAt(0)->CompareSortKey(*element) == -1) {
            m_elements.insert(0, std::move(element));
            return 0;
        }
        return append(std::move(element));
    }
    const SortPrefix elementPrefix = SortPrefix::of(element.get());
    int position = 0;
    if (m_bSortedByInsertion) {
        position = sortedPosition(*element, elementPrefix);
    } else {
        // The probes close in on one place, and the last of them lie in one block.
        ElementStore::Cursor cursor;
        position = halvingSearch(low, high, [&](int middle) {
            return compareWithElementAt(middle, *element, elementPrefix, cursor);
        });
    }
    m_elements.insert(position, std::move(element));
    return position;
}

void CLogObjectPtrArray::RemoveAll()
{
    m_bModified = true;
    m_bSortedByInsertion = true;
    m_nWarnings = 0;
    m_nChanges = 0;
    m_bWarningsMerged = false;
    m_repeatedWarnings.clear();
    m_groupFirsts.clear();
    m_groupsByHash.clear();
    m_elements.clear();
}

int CLogObjectPtrArray::DeleteAll()
{
    m_bSortedByInsertion = false;
    m_repeatedWarnings.clear();
    m_groupFirsts.clear();
    m_groupsByHash.clear();
    m_elements.deleteElements();
    return GetSize();
}

int CLogObjectPtrArray::MergeDuplicateWarnings(bool relabel)
{
    // The first warning of each group stays as it is, and takes the code of its first repeat
    // that has one while it has none.
    for (const Warning& repeat : m_repeatedWarnings) {
        CLogObject* first = m_groupFirsts[repeat.group];
        if (first->m_nValue3 == 0)
            first->m_nValue3 = repeat.code;
        if (relabel)
            relabelAsRepeat(*repeat.element);
    }
    const int merged = int(m_repeatedWarnings.size());
    m_repeatedWarnings.clear();
    m_bWarningsMerged = true;
    return merged;
}

int CLogObjectPtrArray::GetWarningCount()
{
    if (!m_bWarningsMerged)
        MergeDuplicateWarnings(false);
    // Repeats appended since the merge count until the next one merges them.
    return int(m_groupFirsts.size() + m_repeatedWarnings.size());
}

QString CLogObjectPtrArray::GetFileName()
{
    for (int index = 0; m_strFileName.isEmpty() && index < GetSize(); ++index) {
        const CLogObject* element = GetAt(index);
        if (element && element->m_nType == kLogFName) {
            m_strFileName = element->m_strTitle;
            break;
        }
    }
    return m_strFileName;
}

} // namespace logml

/*
 * Sorts the values of one column into groups and tests whether a value belongs to a group.
 * addToGroup() takes keys from groupKey() one by one, in sorted order: it reuses the last group
 * for an equal key, else searches the list, else widens a small text group or inserts a new one.
 * New groups are placed according to the sort order, so the list needs no sorting afterwards. Only
 * counts are kept up to date on the way; renumberGroups() has to run once the list is filled,
 * before firstItem is used.
 */
#include "corbane/filter/grouper.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <limits>

namespace corbane {
namespace {

using ItemGroup = CFilterModel::ItemGroup;

/// A text group with fewer items than this also takes the neighbouring letter.
constexpr int kSmallGroupSize = 3;
constexpr int kDaysPerWeek = 7;

// The kind decides what a group's fields mean: dates and sizes have a lower and an upper bound,
// letters keep their sorted letters as a string in lowerBound, and values are told apart by name
// alone.
enum class Kind { Letters, Dates, Sizes, Values };

Kind kindOf(int groupingType)
{
    switch (groupingType) {
    case CFilterModel::GroupingDate:
    case CFilterModel::GroupingDateTime:
    case CFilterModel::GroupingSystemDateTime:
        return Kind::Dates;
    case CFilterModel::GroupingSize:
        return Kind::Sizes;
    case CFilterModel::GroupingEnum:
        return Kind::Values;
    // Any grouping type not named above is grouped by first letter.
    default:
        return Kind::Letters;
    }
}

struct Name
{
    const char* text;
    const char* comment;

    QString translated() const
    {
        // Translating at the time of the call lets the constants be built before a translator is
        // installed. Context and comment must equal those in the QT_TRANSLATE_NOOP3 entries, or
        // the translation is not found.
        return QCoreApplication::translate("Group header name", text, comment);
    }
};

// clang-format off
constexpr Name kToday = QT_TRANSLATE_NOOP3("Group header name", "Today",
    "Shown as the group header in the list view");
constexpr Name kNewer = QT_TRANSLATE_NOOP3("Group header name", "Newer",
    "Shown as the group header in the list view");
constexpr Name kYesterday = QT_TRANSLATE_NOOP3("Group header name", "Yesterday",
    "Shown as the group header in the list view");
constexpr Name kThisWeek = QT_TRANSLATE_NOOP3("Group header name", "This week",
    "Shown as the group header in the list view");
constexpr Name kLastWeek = QT_TRANSLATE_NOOP3("Group header name", "Last week",
    "Shown as the group header in the list view");
constexpr Name kOlder = QT_TRANSLATE_NOOP3("Group header name", "Older",
    "Shown as the group header in the list view");
constexpr Name kOther = QT_TRANSLATE_NOOP3("Group header name", "Other",
    "Shown as the group header in the list view");

struct SizeClass
{
    // Inclusive, while upperBound is exclusive.
    qulonglong lowerBound;
    qulonglong upperBound;
    Name name;
};

constexpr qulonglong kKilobyte = 1024;
constexpr qulonglong kMegabyte = 1024 * kKilobyte;

// The classes must stay in ascending order and without gaps, because sizeClassOf() looks at the
// upper bounds only.
constexpr std::array<SizeClass, 5> kSizeClasses{{
    {0, 32 * kKilobyte, QT_TRANSLATE_NOOP3("Group header name", "Very small",
        "Shown as the group header in the list view view for file sizes")},
    {32 * kKilobyte, 128 * kKilobyte, QT_TRANSLATE_NOOP3("Group header name", "Small",
        "Shown as the group header in the list view view for file sizes")},
    {128 * kKilobyte, kMegabyte, QT_TRANSLATE_NOOP3("Group header name", "Medium",
        "Shown as the group header in the list view view for file sizes")},
    {kMegabyte, 5 * kMegabyte, QT_TRANSLATE_NOOP3("Group header name", "Large",
        "Shown as the group header in the list view view for file sizes")},
    {5 * kMegabyte, std::numeric_limits<qulonglong>::max(),
        QT_TRANSLATE_NOOP3("Group header name", "Very large",
        "Shown as the group header in the list view for file sizes")},
}};
// clang-format on

const SizeClass& sizeClassOf(qulonglong size)
{
    // A size of 32768 is not below the first upper bound, 32 * 1024, so it is "Small"; 32767 is
    // still "Very small".
    for (const SizeClass& sizeClass : kSizeClasses) {
        if (size < sizeClass.upperBound)
            return sizeClass;
    }
    return kSizeClasses.back();
}

QDate CalculateWeekStartDate(QDate date)
{
    // Qt counts Monday as 1 and Sunday as 7. For a Wednesday in a week that starts on Sunday this
    // is 3 - 7 = -4; adding 7 before the remainder gives 3 days back, and a Sunday gives 0.
    const int daysIntoWeek = date.dayOfWeek() - QLocale().firstDayOfWeek();
    return date.addDays(-((daysIntoWeek + kDaysPerWeek) % kDaysPerWeek));
}

template<typename T>
int compareValues(const T& left, const T& right)
{
    if (left == right)
        return 0;
    return left < right ? -1 : 1;
}

template<typename T>
bool isWithinBounds(const T& value, const ItemGroup& group)
{
    // An invalid variant means that the group is open on that side. The upper bound itself belongs
    // to the next group.
    return (!group.lowerBound.isValid() || value >= group.lowerBound.value<T>())
           && (!group.upperBound.isValid() || value < group.upperBound.value<T>());
}

bool isWithinLetters(QChar letter, const QString& letters, const TextOrder& order)
{
    // front() and back() need at least one letter.
    if (letters.isEmpty())
        return false;
    // kNoLetter stands outside the alphabet: it matches only the group made for it, and that group
    // takes nothing else.
    if (letter == kNoLetter || letters.front() == kNoLetter)
        return letter == letters.front();
    // The letters are sorted, so the first and last span a range: a group with "AC" takes B too,
    // though B is not in the string.
    return order.CompareLetters(letter, letters.front()) >= 0
           && order.CompareLetters(letter, letters.back()) <= 0;
}

QChar firstLetterOf(const ItemGroup& group)
{
    // Valid for text groups only, whose lowerBound has at least one letter from the start; front()
    // must not meet an empty string.
    return group.lowerBound.toString().front();
}

} // namespace

bool checkGroup(const QVariant& value, const ItemGroup& group, const TextOrder& order)
{
    // The group's own type decides, so groups of different columns can be tested without a
    // Grouper.
    switch (kindOf(group.groupingType)) {
    case Kind::Dates:
        return isWithinBounds(value.toDate(), group);
    case Kind::Sizes:
        return isWithinBounds(value.toULongLong(), group);
    case Kind::Values:
        return value.toString() == group.name;
    case Kind::Letters:
        break;
    }
    return isWithinLetters(getFirstLetter(value.toString()), group.lowerBound.toString(), order);
}

void renumberGroups(CFilterModel::GroupList& groups)
{
    int position = 0;
    for (const auto& group : groups) {
        // Counts of 3, 2 and 4 give firstItem 0, 3 and 5.
        group->firstItem = position;
        position += group->itemCount;
    }
}

Grouper::Grouper(int column, int groupingType, Qt::SortOrder order, QDate today)
    : m_column(column)
    , m_groupingType(groupingType)
    , m_order(order)
    , m_today(today)
{}

ItemGroup* Grouper::findGroup(const GroupList& groups, const QVariant& value) const
{
    const auto found = std::ranges::find_if(
        groups, [&](const auto& group) { return checkGroup(value, *group, m_textOrder); });
    return found == groups.end() ? nullptr : found->get();
}

Grouper::NewGroup Grouper::createGroup(const GroupList& groups, const QVariant& value) const
{
    switch (kindOf(m_groupingType)) {
    case Kind::Dates:
        return createDateGroup(groups, value.toDate());
    case Kind::Sizes:
        return createSizeGroup(groups, value.toULongLong());
    case Kind::Values:
        return createEnumGroup(groups, value.toString());
    case Kind::Letters:
        break;
    }
    return createStringGroup(groups, getFirstLetter(value.toString()));
}

ItemGroup* Grouper::addToGroup(GroupList& groups, const QVariant& key)
{
    // Values come sorted, so nearly all of them join the group of the value before.
    if (!m_lastGroup || key != m_lastKey) {
        m_lastKey = key;
        // The remembered pointer survives later insertions, since the list holds pointers to the
        // groups. It would dangle if a group were deleted while the list is being filled.
        m_lastGroup = findGroup(groups, key);
        if (!m_lastGroup)
            m_lastGroup = makeRoomFor(groups, key);
    }
    // Counted here for all three cases: a new group starts without items, and widening does not
    // count the value.
    ++m_lastGroup->itemCount;
    return m_lastGroup;
}

QVariant Grouper::groupKey(const QVariant& value) const
{
    switch (kindOf(m_groupingType)) {
    case Kind::Dates:
        return value.toDate();
    case Kind::Sizes:
        // Sizes 40000 and 100000 both give 32768, so the second one joins the last group without a
        // search. The bound lies inside its own class and therefore finds or creates the same
        // group as the size would.
        return sizeClassOf(value.toULongLong()).lowerBound;
    case Kind::Values:
        return value.toString();
    case Kind::Letters:
        break;
    }
    return getFirstLetter(value.toString());
}

ItemGroup* Grouper::makeRoomFor(GroupList& groups, const QVariant& value) const
{
    auto [group, position] = createGroup(groups, value);
    // The kind is tested first because firstLetterOf() works on text groups only. The group for
    // values without a letter is always inserted, never merged.
    if (kindOf(m_groupingType) == Kind::Letters && firstLetterOf(*group) != kNoLetter) {
        // If B has 2 items when C arrives, the group becomes "B - C" and reaches 3 items, so D
        // then gets a group of its own. The group just created is dropped.
        if (ItemGroup* const neighbour = smallNeighbour(groups, position)) {
            combineItemToGroup(*neighbour, firstLetterOf(*group));
            return neighbour;
        }
    }
    return groups.insert(groups.begin() + position, std::move(group))->get();
}

ItemGroup* Grouper::smallNeighbour(const GroupList& groups, int position) const
{
    // The new group would stand between these two; the one before it is preferred. At either end
    // of the list one of them does not exist.
    for (const int candidate : {position - 1, position}) {
        if (candidate < 0 || candidate >= std::ssize(groups))
            continue;
        ItemGroup& group = *groups[candidate];
        if (group.itemCount < kSmallGroupSize && firstLetterOf(group) != kNoLetter)
            return &group;
    }
    return nullptr;
}

void Grouper::combineItemToGroup(ItemGroup& group, QChar letter) const
{
    QString letters = group.lowerBound.toString();
    qsizetype position = 0;
    // Keeps the letters sorted, which isWithinLetters() relies on. Adding B to "D", as happens in
    // descending order, gives "BD" and the name "B - D".
    while (position < letters.size() && m_textOrder.CompareLetters(letter, letters[position]) >= 0)
        ++position;
    letters.insert(position, letter);
    group.lowerBound = letters;
    group.name = letters.first(1) + QStringLiteral(" - ") + letters.last(1);
}

Grouper::NewGroup Grouper::createDateGroup(const GroupList& groups, QDate date) const
{
    // With today a Wednesday and weeks from Monday, this week began 2 days ago and last week 9
    // days ago. Monday then falls into "This week", which ends before today.
    const QDate thisWeek = CalculateWeekStartDate(m_today);
    const QDate lastWeek = thisWeek.addDays(-kDaysPerWeek);

    std::unique_ptr<ItemGroup> group;
    // The order of the tests matters: yesterday also lies in this week or the last one, so it has
    // to be tested before both.
    if (date == m_today)
        group = makeGroup(kToday.translated(), m_today, m_today.addDays(1));
    else if (date > m_today)
        group = makeGroup(kNewer.translated(), date, {});
    else if (date == m_today.addDays(-1))
        group = makeGroup(kYesterday.translated(), date, m_today);
    else if (date >= thisWeek)
        group = makeGroup(kThisWeek.translated(), thisWeek, m_today);
    else if (date >= lastWeek)
        group = makeGroup(kLastWeek.translated(), lastWeek, thisWeek);
    else
        group = makeGroup(kOlder.translated(), {}, lastWeek);

    // "Older" has no lower bound; its invalid date compares as earlier than any valid one, which
    // puts it at the early end.
    return {std::move(group), positionFor(groups, [date](const ItemGroup& other) {
                return compareValues(other.lowerBound.toDate(), date);
            })};
}

Grouper::NewGroup Grouper::createSizeGroup(const GroupList& groups, qulonglong size) const
{
    const SizeClass& sizeClass = sizeClassOf(size);
    return {makeGroup(sizeClass.name.translated(), sizeClass.lowerBound, sizeClass.upperBound),
            positionFor(groups, [&](const ItemGroup& other) {
                // The class bound is compared, not the size, so any size of a class leads to the
                // same position.
                return compareValues(other.lowerBound.toULongLong(), sizeClass.lowerBound);
            })};
}

Grouper::NewGroup Grouper::createEnumGroup(const GroupList& groups, const QString& name) const
{
    // Without bounds, the name alone identifies the group; it also decides the position, by text
    // order.
    return {makeGroup(name, {}, {}), positionFor(groups, [&](const ItemGroup& other) {
                return m_textOrder.compare(other.name, name);
            })};
}

Grouper::NewGroup Grouper::createStringGroup(const GroupList& groups, QChar letter) const
{
    const QString name = letter == kNoLetter ? kOther.translated() : QString(letter);
    const int position = positionFor(groups, [&](const ItemGroup& other) {
        const QChar otherLetter = firstLetterOf(other);
        // Every other group counts as coming before "Other", so it goes last in ascending order
        // and first in descending order. The next return keeps it there when letters are added
        // later.
        if (letter == kNoLetter)
            return -1;
        return otherLetter == kNoLetter ? 1 : m_textOrder.CompareLetters(otherLetter, letter);
    });
    return {makeGroup(name, QString(letter), {}), position};
}

std::unique_ptr<ItemGroup> Grouper::makeGroup(const QString& name, const QVariant& lowerBound,
                                              const QVariant& upperBound) const
{
    return std::make_unique<ItemGroup>(
        ItemGroup{m_groupingType, m_column, name, lowerBound, upperBound});
}

int Grouper::positionFor(const GroupList& groups,
                         const std::function<int(const ItemGroup&)>& compare) const
{
    const auto next = std::ranges::find_if(groups, [&](const auto& group) {
        // With ascending lower bounds 0 and 131072, a new group at 32768 stops at the second and
        // gets position 1. If no group comes after the new one, the position is the end of the
        // list.
        return m_order == Qt::AscendingOrder ? compare(*group) > 0 : compare(*group) < 0;
    });
    return static_cast<int>(next - groups.begin());
}

} // namespace corbane

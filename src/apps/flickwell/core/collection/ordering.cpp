/*
 * Works out the group titles and the order of a list of videos. groupText() sorts a record's value
 * into a named range, while sortItems() and sortsBefore() reduce each record to a SortValue. Both
 * take the direction from isReversed(), so a single comparison agrees with the order of a whole
 * sorted list.
 */
#include "flickwell/core/collection/ordering.h"

#include "flickwell/core/base/formats.h"

#include <QCollator>

#include <optional>
#include <vector>

namespace flickwell {
namespace {

constexpr int kSecondsPerMinute = 60;
// The limits are inclusive and compared with whole units, the remainder being dropped: 299 seconds
// are 4 minutes and still Small, 300 are 5 and Medium.
constexpr int kLongestSmallMinutes = 4;
constexpr int kLongestMediumMinutes = 30;
constexpr qint64 kLargestSmallMegabytes = 4;
constexpr qint64 kLargestMediumMegabytes = 99;

QString nameGroup(const QString& fileName)
{
    const bool startsWithLetter = !fileName.isEmpty() && fileName.front().isLetter();
    return startsWithLetter ? QString(fileName.front().toUpper()) : QObject::tr("Other");
}

QString durationGroup(int seconds)
{
    const int minutes = seconds / kSecondsPerMinute;
    if (minutes <= kLongestSmallMinutes)
        return QObject::tr("Small");
    return minutes <= kLongestMediumMinutes ? QObject::tr("Medium") : QObject::tr("Large");
}

QString sizeGroup(qint64 bytes)
{
    const qint64 megabytes = bytes / kMegabyte;
    // Each limit passed moves one word on: 4 MB gives 0 (Small), 50 MB gives 1 (Medium), 100 MB
    // gives 2 (Big).
    const int word = (megabytes > kLargestSmallMegabytes) + (megabytes > kLargestMediumMegabytes);
    return QObject::tr("Small|Medium|Big").section('|', word, word);
}

QString dateGroup(const QDateTime& created)
{
    // Positions in the "|" list of `words`, with Tuesday to Sunday at 1 to 6. A translation has to
    // keep the number and the order of the words.
    enum Word {
        Monday,
        Today = 7,
        Yesterday,
        OlderThan,
        OneWeek,
        TwoWeeks,
        OneMonth,
        Older,
        Newer
    };
    struct Age
    {
        int days;
        Word word;
    };
    // Longest age first, as the first match wins: 20 days fail the 30 but reach the 14, which
    // gives "Older Than Two Weeks".
    constexpr Age kAges[] = {{30, OneMonth}, {14, TwoWeeks}, {7, OneWeek}};
    constexpr int kOldDays = 60;

    const QString words =
        QObject::tr("Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|Today|Yesterday|"
                    "Older Than|One Week|Two Weeks|One Month|Older|Newer");
    const auto text = [&](int word) { return words.section('|', word, word); };

    const QDateTime now = QDateTime::currentDateTime();
    // Counts calendar days, not spans of 24 hours: a file made ten minutes before midnight is a
    // day old just after it.
    const qint64 days = created.date().daysTo(now.date());
    if (days <= 0 && created > now)
        return text(Newer);
    // A missing date yields 0 days, so it has to be caught here, before it could pass for Today.
    if (days >= kOldDays || !created.isValid())
        return text(Older);
    for (const Age& age : kAges) {
        if (days >= age.days)
            return text(OlderThan) + ' ' + text(age.word);
    }
    if (days <= 1)
        return text(days == 0 ? Today : Yesterday);
    // Only ages of 2 to 6 days get here, so a weekday's name is unambiguous. Qt counts from Monday
    // as 1: Wednesday is 3, and 0 + 3 - 1 is its position 2.
    return text(Monday + created.date().dayOfWeek() - Qt::Monday);
}

QString storageGroup(Location location)
{
    if (location == Location::PcOnly)
        return QObject::tr("PC only");
    return location == Location::PhoneOnly ? QObject::tr("Phone only") : QObject::tr("Both");
}

/// What a record is compared by, worked out once and not for every comparison.
struct SortValue
{
    // Both values must come from the same key: if this one has a text, the other's is read without
    // a check.
    bool operator<(const SortValue& other) const
    {
        return text ? *text < *other.text : number < other.number;
    }

    qint64 number = 0;
    std::optional<QCollatorSortKey> text;
};

SortValue sortValue(const FileItem& item, GroupKey key, const QCollator& collator)
{
    const auto byText = [&](const QString& text) {
        return SortValue{.text = collator.sortKey(text.toUpper())};
    };
    // False counts as 0 and true as 1, so records at `location` come first and the rest tie.
    const auto firstIfAt = [&](Location location) {
        return SortValue{item.location() != location};
    };

    switch (key) {
    case GroupKey::Name:
        return byText(item.fileName());
    case GroupKey::Duration:
        return {item.duration()};
    case GroupKey::Size:
        return {item.size()};
    case GroupKey::Type:
        return byText(item.type());
    case GroupKey::Created:
        // Negated, so that the latest time is the smallest number and ascending order begins with
        // the newest.
        return {-item.created().toMSecsSinceEpoch()};
    case GroupKey::Path:
        return byText(item.path());
    case GroupKey::PcFirst:
        return firstIfAt(Location::PcOnly);
    case GroupKey::PhoneFirst:
        return firstIfAt(Location::PhoneOnly);
    case GroupKey::BothFirst:
        return firstIfAt(Location::Both);
    }
    return {};
}

/// The storage keys put their place first whatever the order.
bool isReversed(GroupKey key, Qt::SortOrder order)
{
    // Relies on GroupKey declaring the storage keys last, from PcFirst on.
    return order == Qt::DescendingOrder && key < GroupKey::PcFirst;
}

} // namespace

QString groupText(const FileItem& item, GroupKey key)
{
    switch (key) {
    case GroupKey::Name:
        return nameGroup(item.fileName());
    case GroupKey::Duration:
        return durationGroup(item.duration());
    case GroupKey::Size:
        return sizeGroup(item.size());
    case GroupKey::Type:
        return item.type();
    case GroupKey::Created:
        return dateGroup(item.created());
    case GroupKey::Path:
        return {};
    default:
        return storageGroup(item.location());
    }
}

void sortItems(QList<FileItem*>& items, GroupKey key, Qt::SortOrder order)
{
    using Entry = std::pair<SortValue, FileItem*>;

    const QCollator collator;
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (FileItem* item : std::as_const(items))
        entries.emplace_back(sortValue(*item, key, collator), item);

    const bool reversed = isReversed(key, order);
    // Descending order swaps the operands instead of reversing the sorted list, which would also
    // turn round the records that compare equal.
    std::ranges::stable_sort(entries, [reversed](const Entry& a, const Entry& b) {
        return reversed ? b.first < a.first : a.first < b.first;
    });
    std::ranges::transform(entries, items.begin(), &Entry::second);
}

// False both ways for two records that compare equal.
bool sortsBefore(const FileItem& item, const FileItem& other, GroupKey key, Qt::SortOrder order)
{
    const QCollator collator;
    const SortValue value = sortValue(item, key, collator);
    const SortValue otherValue = sortValue(other, key, collator);
    return isReversed(key, order) ? otherValue < value : value < otherValue;
}

} // namespace flickwell

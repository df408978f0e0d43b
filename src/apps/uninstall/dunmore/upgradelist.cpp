#include "uninstall/dunmore/upgradelist.h"

#include <QStringList>

namespace uninstall {
namespace {

constexpr qsizetype kCodeLength = 38;
constexpr qsizetype kVersionParts = 4;

/// Reads the entry whose code starts at `at`; moves `at` past it. False when it is malformed.
bool readEntry(const QString& text, qsizetype& at, UpgradeEntry& entry)
{
    const qsizetype close = text.indexOf(u'}', at);
    if (close < 0 || close - at + 1 != kCodeLength)
        return false;
    entry.upgradeCode = text.mid(at, kCodeLength);
    at = close + 1;
    if (at >= text.size() || text[at] != u' ')
        return false;
    ++at;
    if (at < text.size() && (text[at] == u'V' || text[at] == u'v')) {
        ++at;
        qsizetype end = text.indexOf(u' ', at);
        if (end < 0)
            end = text.size();
        entry.highestVersion = text.mid(at, end - at);
        at = end;
    }
    return true;
}

/// The first four numbers of a version, blanks left out.
QList<qulonglong> partsOf(const QString& version)
{
    const QStringList parts = QString(version).remove(u' ').split(u'.');
    QList<qulonglong> numbers;
    for (const QString& part : parts.first(std::min(kVersionParts, parts.size())))
        numbers.append(part.toULongLong());
    return numbers;
}

} // namespace

UpgradeList parseUpgradeList(const QString& text)
{
    UpgradeList list;
    if (text.isEmpty())
        return list;
    list.status = UpgradeList::Invalid;
    if (!text.startsWith(u'{') && !text.startsWith(u'/'))
        return list;

    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == u'/' && at + 1 < text.size()
            && (text[at + 1] == u'Q' || text[at + 1] == u'q')) {
            list.silent = true;
            at += 2;
        } else if (text[at] == u'{') {
            UpgradeEntry entry;
            if (!readEntry(text, at, entry))
                return list;
            list.entries.push_back(entry);
        } else {
            ++at;
        }
    }
    list.status = UpgradeList::Valid;
    return list;
}

int compareVersions(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    const QList<qulonglong> left = partsOf(a);
    const QList<qulonglong> right = partsOf(b);
    for (qsizetype index = 0; index < std::max(left.size(), right.size()); ++index) {
        const qulonglong x = left.value(index);
        const qulonglong y = right.value(index);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace uninstall

#pragma once

#include "platform/export.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace ostrel {

/// The answers of the contact search, remembered per phone for the life of the process: the
/// entries found, in both name orders, and the texts that found nothing. Keys are "serial:text",
/// compared without case. The entries and the name misses are ordered, for the searches by a
/// name's start, and the addresses hashed, since they are only ever asked whole: storing n
/// entries costs n log n and a lookup log n and its answers. Safe to use from any thread.
class KAVREL_EXPORT CSeCache
{
public:
    enum Answer : int { kFound = 1, kRemembered = 2, kOpen = 4 };

    /// The process's cache.
    static CSeCache& instance();

    CSeCache() = default;
    virtual ~CSeCache() = default;

    static QString MakeKey(const QString& serial, const QString& text);

    /// Each phone's entries that start with the name, one phone after the other.
    Answer LookupByName(const QStringList& phones, const QString& text, QStringList& entries);
    /// Each phone's entries whose address is the text.
    Answer LookupByValue(const QStringList& phones, const QString& text, QStringList& entries);

    /// The phone's entries, each also in the other name order.
    void StoreResults(const QString& serial, const QStringList& entries);
    void StoreNameMiss(const QString& serial, const QString& text);
    void StoreValueMiss(const QString& serial, const QString& text);

    static Answer CombineAnswers(const std::vector<Answer>& answers);

    /// The number of entries stored, both orders counted.
    std::size_t ResultCount() const;

private:
    Answer LookupPhoneByName(const QString& serial, const QString& text,
                             QStringList& entries) const;
    Answer LookupPhoneByValue(const QString& serial, const QString& text,
                              QStringList& entries) const;
    /// `keyStart` is the phone's folded "serial:".
    void AddUniqueKey(const QString& keyStart, const QString& entry);
    bool IsCoveredByNameMiss(const QString& foldedKey) const;

    mutable QMutex m_Lock;
    /// Folded "serial:entry" to the entry as found.
    std::map<QString, QString> m_Results;
    /// Folded "serial:address" to the entries of that address, in the order they came.
    QHash<QString, QStringList> m_ResultsByAddress;
    std::set<QString> m_NameMisses;
    std::set<QString> m_ValueMisses;
};

} // namespace ostrel

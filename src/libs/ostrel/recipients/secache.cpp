/*
 * Remembers per phone what contact searches found or failed to find, so that a repeated search can
 * be answered from memory. A lookup asks each phone in turn under one lock and merges the answers;
 * kOpen means that at least one phone has no stored answer, or that no phone was given. Stored
 * entries are consulted before the misses, so an entry added later outweighs an older miss.
 * Nothing is removed once stored. Texts are case-folded both when stored and when looked up, so
 * the two sides must build their keys the same way.
 */
#include "ostrel/recipients/secache.h"

#include "ostrel/recipients/recipientrules.h"

#include <QMutexLocker>

namespace ostrel {

namespace {

QString folded(const QString& text)
{
    return text.toCaseFolded();
}

/// The folded start of every key of the phone. Folding goes character by character, so a key
/// folded in two parts equals the key folded whole.
QString foldedKeyStart(const QString& serial)
{
    return folded(CSeCache::MakeKey(serial, {}));
}

} // namespace

CSeCache& CSeCache::instance()
{
    static CSeCache cache;
    return cache;
}

QString CSeCache::MakeKey(const QString& serial, const QString& text)
{
    return serial + u':' + text;
}

// One open phone makes the whole answer open, even when another has hits: kFound with kOpen gives
// kOpen, kFound with kRemembered gives kFound. The entries may therefore already hold some hits
// when the answer is kOpen.
CSeCache::Answer CSeCache::CombineAnswers(const std::vector<Answer>& answers)
{
    if (answers.empty())
        return kOpen;
    bool found = false;
    for (const Answer answer : answers) {
        if (answer == kOpen)
            return kOpen;
        found = found || answer == kFound;
    }
    return found ? kFound : kRemembered;
}

CSeCache::Answer CSeCache::LookupByName(const QStringList& phones, const QString& text,
                                        QStringList& entries)
{
    const QMutexLocker lock(&m_Lock);
    entries.clear();
    std::vector<Answer> answers;
    for (const QString& serial : phones)
        answers.push_back(LookupPhoneByName(serial, text, entries));
    return CombineAnswers(answers);
}

CSeCache::Answer CSeCache::LookupByValue(const QStringList& phones, const QString& text,
                                         QStringList& entries)
{
    const QMutexLocker lock(&m_Lock);
    entries.clear();
    std::vector<Answer> answers;
    for (const QString& serial : phones)
        answers.push_back(LookupPhoneByValue(serial, text, entries));
    return CombineAnswers(answers);
}

// Takes no lock itself: the caller must hold m_Lock, which is not recursive.
CSeCache::Answer CSeCache::LookupPhoneByName(const QString& serial, const QString& text,
                                             QStringList& entries) const
{
    // An empty text would leave just "serial:" as prefix and match every entry of the phone.
    if (text.isEmpty())
        return kRemembered;
    const QString prefix = folded(MakeKey(serial, text));
    bool found = false;
    // Keys sharing a prefix are adjacent in the ordered map, so the walk starts at the first
    // candidate and stops at the first mismatch. The colon in the prefix keeps serial "A1" from
    // matching keys of "A12".
    for (auto result = m_Results.lower_bound(prefix);
         result != m_Results.end() && result->first.startsWith(prefix); ++result) {
        entries.append(result->second);
        found = true;
    }
    if (found)
        return kFound;
    return IsCoveredByNameMiss(prefix) ? kRemembered : kOpen;
}

bool CSeCache::IsCoveredByNameMiss(const QString& foldedKey) const
{
    // A miss of a shorter text covers every longer one that starts with it.
    const qsizetype serialEnd = foldedKey.indexOf(u':');
    // With a miss stored for "a1:sm", the key "a1:smi" is tried at length 6, then found at 5. The
    // bound keeps at least one character after the colon.
    for (qsizetype length = foldedKey.size(); length > serialEnd + 1; --length)
        if (m_NameMisses.count(foldedKey.left(length)))
            return true;
    return false;
}

CSeCache::Answer CSeCache::LookupPhoneByValue(const QString& serial, const QString& text,
                                              QStringList& entries) const
{
    if (text.isEmpty())
        return kRemembered;
    const QString key = folded(MakeKey(serial, text));
    if (const auto found = m_ResultsByAddress.constFind(key);
        found != m_ResultsByAddress.constEnd()) {
        entries.append(*found);
        return kFound;
    }
    // Addresses match whole, so a miss for "123" says nothing about "1234".
    return m_ValueMisses.count(key) ? kRemembered : kOpen;
}

void CSeCache::StoreResults(const QString& serial, const QStringList& entries)
{
    const QString keyStart = foldedKeyStart(serial);
    // Held for the whole batch, so a lookup never sees it half stored.
    const QMutexLocker lock(&m_Lock);
    for (const QString& entry : entries) {
        AddUniqueKey(keyStart, entry);
        AddUniqueKey(keyStart, SwapNameOrder(entry));
    }
}

void CSeCache::AddUniqueKey(const QString& keyStart, const QString& entry)
{
    // An entry differing only in case from a stored one is dropped and the first spelling stays.
    // Returning early also keeps it from being listed twice under its address.
    const auto [stored, added] = m_Results.emplace(keyStart + folded(entry), entry);
    if (!added)
        return;
    const QString address = CRecipientRules::GetNameAndAddress(entry).address;
    m_ResultsByAddress[keyStart + folded(address)].append(entry);
}

void CSeCache::StoreNameMiss(const QString& serial, const QString& text)
{
    const QMutexLocker lock(&m_Lock);
    m_NameMisses.insert(folded(MakeKey(serial, text)));
}

void CSeCache::StoreValueMiss(const QString& serial, const QString& text)
{
    const QMutexLocker lock(&m_Lock);
    m_ValueMisses.insert(folded(MakeKey(serial, text)));
}

std::size_t CSeCache::ResultCount() const
{
    const QMutexLocker lock(&m_Lock);
    return m_Results.size();
}

} // namespace ostrel

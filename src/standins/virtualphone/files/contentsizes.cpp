/*
 * Answers from a kept sum while that is fresh and otherwise walks the folder, with one mutex over
 * all folders.
 */
#include "virtualphone/files/contentsizes.h"

#include <QDir>
#include <QDirIterator>

namespace virtualphone {
namespace {

/// How many times its own cost a sum may age before it is added up again.
constexpr qint64 kAgeOverCost = 20;

} // namespace

ContentSizes& ContentSizes::instance()
{
    static ContentSizes sizes;
    return sizes;
}

qint64 ContentSizes::used(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_sums.constFind(folder);
    if (found != m_sums.cend() && isFresh(*found))
        return found->used;
    // The walk runs under the mutex: other callers wait, and no growth is lost between measuring
    // and storing.
    return m_sums.insert(folder, measure(folder))->used;
}

void ContentSizes::grow(const QString& folder, qint64 growth)
{
    const std::lock_guard lock(m_mutex);
    // Without a kept sum there is nothing to correct, as the next use counts the file on disk.
    if (const auto found = m_sums.find(folder); found != m_sums.end())
        found->used += growth;
}

void ContentSizes::forget(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    m_sums.remove(folder);
}

ContentSizes::Sum ContentSizes::measure(const QString& folder)
{
    Sum sum;
    QElapsedTimer cost;
    cost.start();
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        sum.used += files.nextFileInfo().size();
    sum.costNs = cost.nsecsElapsed();
    sum.age.start();
    return sum;
}

bool ContentSizes::isFresh(const Sum& sum) const
{
    // A walk of 50 ms keeps its sum for 20 × 50 ms, one second.
    return sum.age.nsecsElapsed() <= kAgeOverCost * sum.costNs;
}

} // namespace virtualphone

/*
 * Fills a new queue with one option template per media kind and counts the waiting files over all
 * kinds; QueueFile turns down a kind whose template is null.
 */
#include "tessaly/editor/content/conversionqueue.h"

#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/conversionutils.h"

namespace {
constexpr int kNoSlide = -1;
}

CMEE_ConversionQueue::CMEE_ConversionQueue()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        templates[kind].reset(CMEE_ConversionUtils::CreateConversionData(kind, kNoSlide));
}

CMEE_ConversionQueue::~CMEE_ConversionQueue() = default;

int CMEE_ConversionQueue::GetPendingCount() const
{
    int count = 0;
    for (const QList<Entry>& entries : pending)
        count += int(entries.size());
    return count;
}

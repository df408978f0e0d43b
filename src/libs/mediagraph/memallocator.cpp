#include "mediagraph/memallocator.h"

#include <algorithm>

namespace mediagraph {
namespace {

/// Vector code may read a little beyond the end of the last buffer.
constexpr std::size_t kBlockPadding = 64;

} // namespace

CMemAllocator::CMemAllocator() = default;
CMemAllocator::~CMemAllocator() = default;

Status CMemAllocator::SetProperties(const AllocatorProperties& request)
{
    if (request.alignment == 0)
        return kBadAlignment;

    const std::lock_guard lock(m_mutex);
    if (m_committed)
        return kAlreadyCommitted;
    if (m_free.size() != m_samples.size())
        return kBuffersOutstanding;
    m_changed = m_changed || request != m_properties;
    m_properties = request;
    return kOk;
}

AllocatorProperties CMemAllocator::GetProperties() const
{
    const std::lock_guard lock(m_mutex);
    return m_properties;
}

Status CMemAllocator::Commit()
{
    const std::lock_guard lock(m_mutex);
    try {
        if (m_changed)
            allocate();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    m_committed = true;
    return kOk;
}

void CMemAllocator::Decommit()
{
    const std::lock_guard lock(m_mutex);
    m_committed = false;
    m_sampleFreed.notify_all();
}

Status CMemAllocator::GetBuffer(SamplePtr& sample, std::stop_token stop)
{
    sample.reset();
    std::unique_lock lock(m_mutex);
    if (!m_sampleFreed.wait(lock, stop, [this] { return !m_committed || !m_free.empty(); }))
        return kFalse;
    if (!m_committed)
        return kNotCommitted;
    sample = lend(m_free.end() - 1);
    return kOk;
}

std::unique_ptr<CMediaSample> CMemAllocator::createSample(std::span<std::uint8_t> buffer)
{
    return std::make_unique<CMediaSample>(buffer);
}

bool CMemAllocator::isCommitted() const
{
    const std::lock_guard lock(m_mutex);
    return m_committed;
}

SamplePtr CMemAllocator::takeFreeSample(const CMediaSample* wanted)
{
    const std::lock_guard lock(m_mutex);
    const auto found = wanted ? std::ranges::find(m_free, wanted) : m_free.begin();
    return found == m_free.end() ? nullptr : lend(found);
}

void CMemAllocator::allocate()
{
    const auto [count, size, alignment, prefix] = m_properties;
    const std::size_t stride = (size + prefix + alignment - 1) / alignment * alignment;

    m_free.clear();
    m_samples.clear();
    m_block.assign(count * stride + kBlockPadding, 0);
    for (std::size_t i = 0; i < count; ++i) {
        m_samples.push_back(createSample(std::span(m_block).subspan(i * stride + prefix, size)));
        m_free.push_back(m_samples.back().get());
    }
    m_changed = false;
}

SamplePtr CMemAllocator::lend(std::vector<CMediaSample*>::iterator sample)
{
    CMediaSample* taken = *sample;
    m_free.erase(sample);
    return {taken, [self = shared_from_this()](CMediaSample* used) { self->ReleaseBuffer(used); }};
}

void CMemAllocator::ReleaseBuffer(CMediaSample* sample)
{
    sample->clear();
    const std::lock_guard lock(m_mutex);
    m_free.push_back(sample);
    m_sampleFreed.notify_one();
}

} // namespace mediagraph

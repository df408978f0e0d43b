#pragma once

#include "mediagraph/mediasample.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace mediagraph {

struct AllocatorProperties
{
    std::size_t count = 1;
    std::size_t size = 0;
    std::size_t alignment = 1;
    std::size_t prefix = 0;

    bool operator==(const AllocatorProperties&) const = default;
};

/// A fixed set of samples over one block of memory. It lives as long as any of them is in use.
class KAVREL_EXPORT CMemAllocator : public std::enable_shared_from_this<CMemAllocator>
{
public:
    CMemAllocator();
    virtual ~CMemAllocator();

    virtual Status SetProperties(const AllocatorProperties& request);
    AllocatorProperties GetProperties() const;

    /// Makes the samples, unless those of the current properties exist.
    Status Commit();
    /// Ends every wait in GetBuffer. The memory stays.
    void Decommit();

    /// Waits for a free sample; kFalse when `stop` ends the wait.
    virtual Status GetBuffer(SamplePtr& sample, std::stop_token stop);

protected:
    virtual std::unique_ptr<CMediaSample> createSample(std::span<std::uint8_t> buffer);

    bool isCommitted() const;
    /// Takes the sample `wanted`, or any when that is null. Null when no such sample is free.
    SamplePtr takeFreeSample(const CMediaSample* wanted);

private:
    void allocate();
    SamplePtr lend(std::vector<CMediaSample*>::iterator sample);
    void ReleaseBuffer(CMediaSample* sample);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_sampleFreed;
    AllocatorProperties m_properties;
    bool m_changed = true;
    bool m_committed = false;
    std::vector<std::uint8_t> m_block;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::vector<CMediaSample*> m_free;
};

} // namespace mediagraph

/*
 * Puts a decorator in front of a real stream or storage and asks a shared FaultPlan, before a
 * counted call is forwarded, whether that call is the one to fail. A call picked to fail answers
 * the plan's code without reaching the real object, so it leaves no partial effect there. Streams
 * and sub-storages that a wrapped storage hands out carry the same plan, so one counter runs
 * through the whole tree in call order. Asking the plan counts the call, so a counted method must
 * ask exactly once.
 */
#include "failingstorage.h"

using namespace platform;

namespace synchtest {

namespace {

using Plan = std::shared_ptr<FaultPlan>;

class FailingStream final : public Component<IStream>
{
public:
    FailingStream(ComponentPtr<IStream> real, Plan plan)
        : m_real(std::move(real))
        , m_plan(std::move(plan))
    {}

    StorageStatus read(void* buffer, std::uint32_t count, std::uint32_t* done) override
    {
        // With `reads` off this stops before the counter, so reads do not shift the number at
        // which a saving call fails.
        if (m_plan->readFails()) {
            if (done)
                *done = 0;
            return m_plan->code;
        }
        return m_real->read(buffer, count, done);
    }
    StorageStatus write(const void* data, std::uint32_t count, std::uint32_t* done) override
    {
        // One call fails at most: with failAt 2 the calls numbered 0 and 1 go through, the third
        // answers the code, and later ones go through again because the counter has moved past 2.
        if (m_plan->fails()) {
            if (done)
                *done = 0;
            return m_plan->code;
        }
        return m_real->write(data, count, done);
    }
    StorageStatus seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override
    {
        return m_plan->readFails() ? m_plan->code : m_real->seek(offset, origin, position);
    }
    StorageStatus setSize(std::uint64_t size) override
    {
        return m_plan->fails() ? m_plan->code : m_real->setSize(size);
    }
    StorageStatus size(std::uint64_t& size) override
    {
        return m_plan->readFails() ? m_plan->code : m_real->size(size);
    }
    StorageStatus commit(std::uint32_t flags) override
    {
        return m_plan->fails() ? m_plan->code : m_real->commit(flags);
    }
    // Not counted, so undoing changes still reaches the real stream after a planted failure.
    StorageStatus revert() override { return m_real->revert(); }

private:
    ComponentPtr<IStream> m_real;
    Plan m_plan;
};

class FailingStorage final : public Component<IStorage>
{
public:
    FailingStorage(ComponentPtr<IStorage> real, Plan plan)
        : m_real(std::move(real))
        , m_plan(std::move(plan))
    {}

    Opened<IStream> createStream(const QString& name, std::uint32_t mode) override
    {
        // Asked before the real storage is touched, so a picked call creates no stream.
        if (m_plan->fails())
            return Failure(m_plan->code);
        return wrap(m_real->createStream(name, mode));
    }
    Opened<IStream> openStream(const QString& name, std::uint32_t mode) override
    {
        if (m_plan->fails())
            return Failure(m_plan->code);
        return wrap(m_real->openStream(name, mode));
    }
    Opened<IStorage> createStorage(const QString& name, std::uint32_t mode) override
    {
        // Uncounted itself, but the result is wrapped so that calls inside the sub-storage count.
        return wrap(m_real->createStorage(name, mode));
    }
    Opened<IStorage> openStorage(const QString& name, std::uint32_t mode) override
    {
        return wrap(m_real->openStorage(name, mode));
    }
    StorageStatus destroyElement(const QString& name) override
    {
        return m_plan->fails() ? m_plan->code : m_real->destroyElement(name);
    }
    StorageStatus renameElement(const QString& oldName, const QString& newName) override
    {
        return m_plan->fails() ? m_plan->code : m_real->renameElement(oldName, newName);
    }
    Result<std::vector<StorageElement>, StorageStatus> elements() override
    {
        return m_real->elements();
    }
    StorageStatus setClass(const platform::Guid& classId) override
    {
        return m_plan->fails() ? m_plan->code : m_real->setClass(classId);
    }
    StorageStatus commit(std::uint32_t flags) override
    {
        return m_plan->fails() ? m_plan->code : m_real->commit(flags);
    }
    StorageStatus revert() override { return m_real->revert(); }

private:
    Opened<IStream> wrap(Opened<IStream> opened)
    {
        // A failed open keeps the real storage's own status; there is no object to wrap.
        if (!opened)
            return opened;
        return ComponentPtr<IStream>(new FailingStream(*opened, m_plan));
    }
    Opened<IStorage> wrap(Opened<IStorage> opened)
    {
        if (!opened)
            return opened;
        return ComponentPtr<IStorage>(new FailingStorage(*opened, m_plan));
    }

    ComponentPtr<IStorage> m_real;
    Plan m_plan;
};

} // namespace

ComponentPtr<IStream> failingStream(ComponentPtr<IStream> real, std::shared_ptr<FaultPlan> plan)
{
    return ComponentPtr<IStream>(new FailingStream(std::move(real), std::move(plan)));
}

ComponentPtr<IStorage> failingStorage(ComponentPtr<IStorage> real, std::shared_ptr<FaultPlan> plan)
{
    return ComponentPtr<IStorage>(new FailingStorage(std::move(real), std::move(plan)));
}

} // namespace synchtest

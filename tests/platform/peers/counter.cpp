/*
 * Implements the component that the tests create by its class id: it counts from 1 and reports its
 * own destruction.
 */
#include "counter.h"

namespace {

class Counter : public platform::Component<ICounter, IMortal>
{
public:
    ~Counter() override
    {
        if (m_ended)
            *m_ended = true;
    }

    int next() override { return ++m_count; }
    void reportEndTo(bool* ended) override { m_ended = ended; }

private:
    int m_count = 0;
    bool* m_ended = nullptr;
};

} // namespace

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    // Null for a class id that is not known here.
    return classId == kCounterClass ? (new Counter)->identity() : nullptr;
}

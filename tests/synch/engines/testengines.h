#pragma once

// Engines of the PC side for the synchronizer's tests. Each engine key has a script: the answers
// of its members and the calls it received, in order, shared by every object of that key.

#include "syncapi/synchappu.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace synchtest {

struct EngineCall
{
    QString member;
    int dataType = -1;
    int entryState = -1;
};

struct EngineScript
{
    /// Member name → its answer; 0 for members not named.
    std::map<QString, std::int32_t> answers;
    std::vector<EngineCall> calls;
    /// Runs at each call before the member answers, on the thread that made the call.
    std::function<void(const EngineCall& call)> onCall;
    int objects = 0;
    /// The engine's store: UID → the card's property lines ("TEL;CELL:123"), kept in order.
    std::map<QString, QStringList> store;
    /// Numbers the UIDs of inserted cards.
    int nextUid = 1;
    /// Time spent loading, reading and writing the store, so that a benchmark can tell the
    /// engines' share of a run from the synchronizer's.
    std::int64_t busyNanoseconds = 0;

    int count(const QString& member) const
    {
        int found = 0;
        for (const EngineCall& call : calls)
            found += call.member == member;
        return found;
    }
};

class ITestEngines : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{3C0E3A51-7D0B-4F44-9A0E-5C1B2D7E9F01}");

    virtual EngineScript& script(const QString& key) = 0;
    virtual void reset() = 0;

protected:
    ~ITestEngines() = default;
};

inline constexpr platform::Guid kTestEnginesClass =
    platform::Guid::of("{3C0E3A51-7D0B-4F44-9A0E-5C1B2D7E9F00}");

/// The engine keys that the library serves, with their class ids.
struct TestEngineKey
{
    const char16_t* key;
    platform::Guid classId;
};

inline constexpr TestEngineKey kTestEngineKeys[] = {
    {u"MEMA", platform::Guid::of("{3C0E3A51-7D0B-4F44-9A0E-5C1B2D7E9F10}")},
    {u"MEMB", platform::Guid::of("{3C0E3A51-7D0B-4F44-9A0E-5C1B2D7E9F11}")},
    {u"MEMC", platform::Guid::of("{3C0E3A51-7D0B-4F44-9A0E-5C1B2D7E9F12}")},
};

} // namespace synchtest

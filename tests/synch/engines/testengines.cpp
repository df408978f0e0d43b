#include "synch/engines/testengines.h"

#include <algorithm>

using namespace synchtest;

namespace {

std::map<QString, EngineScript>& scripts()
{
    static std::map<QString, EngineScript> all;
    return all;
}

class ScriptedEngine : public platform::Component<ISynchAppU>
{
public:
    explicit ScriptedEngine(const QString& key)
        : m_script(scripts()[key])
    {
        ++m_script.objects;
    }

    std::int32_t Init(IProgress3*, platform::IComponent*, platform::IComponent*) override
    {
        return answer(u"Init"_qs);
    }
    std::int32_t Term(IProgress3*) override { return answer(u"Term"_qs); }
    std::int32_t Open(IProgress3*) override { return answer(u"Open"_qs); }
    std::int32_t Close(IProgress3*) override { return answer(u"Close"_qs); }
    std::int32_t CheckSource(IProgress3*) override { return answer(u"CheckSource"_qs); }
    std::int32_t ReadSource(IProgress3*, platform::IComponent*, std::int16_t type,
                            std::int16_t state, const QString&) override
    {
        return answer(u"ReadSource"_qs, type, state);
    }
    std::int32_t WriteSource(IProgress3*, platform::IComponent*, std::int16_t type,
                             std::int16_t state, const QString&) override
    {
        return answer(u"WriteSource"_qs, type, state);
    }

private:
    std::int32_t answer(const QString& member, int type = -1, int state = -1)
    {
        m_script.calls.push_back({member, type, state});
        const auto found = m_script.answers.find(member);
        return found == m_script.answers.end() ? 0 : found->second;
    }

    EngineScript& m_script;
};

class TestEngines : public platform::Component<ITestEngines>
{
public:
    EngineScript& script(const QString& key) override { return scripts()[key]; }
    void reset() override { scripts().clear(); }
};

} // namespace

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == kTestEnginesClass)
        return (new TestEngines)->identity();
    const auto* found = std::ranges::find(kTestEngineKeys, classId, &TestEngineKey::classId);
    if (found == std::end(kTestEngineKeys))
        return nullptr;
    return (new ScriptedEngine(QString::fromUtf16(found->key)))->identity();
}

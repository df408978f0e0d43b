#pragma once

#include "tamlin/parameters/parameterset.h"

#include <unordered_set>

namespace tamlin {

/// A client's reading and writing of a unit's tree. The results are IMMCU's codes.
class ParameterAccess : public ILogger
{
public:
    ParameterAccess(IComponent* component, ParameterSet& root);

    int get(const char16_t* key, ParameterElement** element);
    /// Notifies the observers of what changed, and lets their exceptions through.
    int set(const char16_t* key, const ParameterElement* element);
    int free(ParameterElement* element);
    /// How many single copies the client holds.
    std::size_t handedOutCount() const;

private:
    int fillList(const char16_t* key, const ParameterElement& link, ParameterElement& head);
    int assignCopy(const ParameterElement& copy, ParameterElement& given) const;
    int setList(const char16_t* key, const ParameterElement& head);
    int setSingle(const char16_t* key, const ParameterElement& element);
    int freeList(ParameterElement& head) const;
    int reportNotHandedOut() const;

    ParameterSet& m_root;
    /// Guarded by the lock of the trees.
    std::unordered_set<ParameterElement*> m_handedOut;
};

} // namespace tamlin

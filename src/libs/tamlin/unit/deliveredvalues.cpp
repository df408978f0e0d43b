/*
 * Lets reads made during a callback see the values that came with it. The objects form a stack on
 * their thread: the constructor makes itself current, the destructor brings back the outer one,
 * and apply() consults the current one alone. They must therefore end in the reverse order of
 * their creation.
 */
#include "tamlin/unit/deliveredvalues.h"

#include "tamlin/immcu.h"

namespace tamlin {
namespace {

thread_local const DeliveredValues* current = nullptr;

bool carriesValues(const CallbackEntry& entry)
{
    return entry.type >= IMMCU::CALLBACK_TYPE_PROGRESS && entry.type < kLogError
           && !entry.parameters.empty();
}

void assignDelivered(const ParameterMap& values, std::u16string_view name, ParameterElement& copy)
{
    if (const auto value = values.find(name); value != values.end())
        copy = value->second;
}

} // namespace

DeliveredValues::DeliveredValues(const ParameterSet& root, const CallbackEntry& entry)
    : m_outer(current)
    , m_entry(entry)
{
    // Without values the root stays null, so apply() does nothing, not even for an outer delivery.
    if (carriesValues(entry))
        m_root = &root;
    current = this;
}

DeliveredValues::~DeliveredValues()
{
    current = m_outer;
}

void DeliveredValues::apply(const ParameterSet& root, KeyView key, ParameterElement& copy)
{
    const DeliveredValues* delivered = current;
    if (!delivered || delivered->m_root != &root)
        return;

    const std::u16string_view set = delivered->m_entry.text;
    const ParameterMap& values = delivered->m_entry.parameters;
    // With the set a.b, the key a.b.c takes the value named c, while a.bc fails the test for the
    // dot.
    if (key == set) {
        for (ParameterElement* record = copy.getNext(); record; record = record->getNext()) {
            if (ParameterElement* value = record->getListElement())
                assignDelivered(values, record->getListElementKeyStr(), *value);
        }
    } else if (key.size() > set.size() && key.starts_with(set) && key[set.size()] == u'.') {
        assignDelivered(values, key.substr(set.size() + 1), copy);
    }
}

} // namespace tamlin

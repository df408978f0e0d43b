#include "tamlin/unit/parameteraccess.h"

#include "tamlin/immcu.h"
#include "tamlin/parameters/dumpobject.h"
#include "tamlin/unit/deliveredvalues.h"

#include <algorithm>

namespace tamlin {

ParameterAccess::ParameterAccess(IComponent* component, ParameterSet& root)
    : ILogger("MMCU", component)
    , m_root(root)
{}

int ParameterAccess::get(const char16_t* key, ParameterElement** element)
{
    if (!element)
        return IMMCU::ERROR_CRITICAL;
    if (*element && !(*element)->hasValidSignature())
        *element = nullptr;

    const auto guard = ParameterSet::lock();
    std::unique_ptr<ParameterElement> copy = m_root.copyParameter(key);
    if (!copy) {
        log(kLogError, "Parameter '%s' Not Found", key);
        return IMMCU::ERROR_NOTFOUND;
    }
    DeliveredValues::apply(m_root, key, *copy);
    if (!*element) {
        m_handedOut.insert(copy.get());
        *element = copy.release();
        return IMMCU::ERROR_NONE;
    }
    if (copy->getType() != ParameterElement::SYMLINK)
        return assignCopy(*copy, **element);
    if ((*element)->getType() != ParameterElement::PARAMETER_LIST)
        return IMMCU::ERROR_CRITICAL;
    return fillList(key, *copy, **element);
}

int ParameterAccess::assignCopy(const ParameterElement& copy, ParameterElement& given) const
{
    if (given.getType() != copy.getType()) {
        log(kLogError, "Key found, but wrong type of parameter given");
        return IMMCU::ERROR_NOTSUPPORTED;
    }
    if (given.getType() != ParameterElement::HANDLE && given.getSize() < copy.getSize()) {
        log(kLogError, "Key found, given parameter too small for assign");
        return IMMCU::ERROR_NOTSUPPORTED;
    }
    given = copy;
    return IMMCU::ERROR_NONE;
}

int ParameterAccess::fillList(const char16_t* key, const ParameterElement& link,
                              ParameterElement& head)
{
    const ParameterElement* found = m_root.getParameter(key);
    if (!found)
        return IMMCU::ERROR_NOTFOUND;
    if (ParameterSet* subset = found->getSet())
        subset->toList(head);
    else
        head.addListElement(link, KeyPath(key).last().c_str());
    DeliveredValues::apply(m_root, key, head);

    for (ParameterElement* record = head.getNext(); record; record = record->getNext())
        record->m_handedOut = true;
    return IMMCU::ERROR_NONE;
}

int ParameterAccess::set(const char16_t* key, const ParameterElement* element)
{
    if (!key || !element)
        return IMMCU::ERROR_INVALID_PARAM;
    if (!element->hasValidSignature()) {
        log(kLogError,
            "Unsupported object or dangling pointer given as ParameterElement, wrong version ?");
        return IMMCU::ERROR_NOTSUPPORTED;
    }
    log(kLogDetail, "Begun: setParameters '%s' Parameter : %s", key, DumpObject(*element).text());
    if (element->getType() == ParameterElement::PARAMETER_LIST)
        return setList(key, *element);
    return setSingle(key, *element);
}

int ParameterAccess::setList(const char16_t* key, const ParameterElement& head)
{
    auto guard = ParameterSet::lock();
    ParameterSet* subset = m_root.getSubset(key);
    if (!subset) {
        log(kLogError, "The requested parameter subset was not found");
        return IMMCU::ERROR_NOTFOUND;
    }

    // By key, because an observer of one set may replace another.
    std::vector<KeyPath> changed;
    const auto remember = [&](const ParameterSet* set) {
        if (set && std::ranges::count(changed, set->key()) == 0)
            changed.push_back(set->key());
    };
    bool hasSetAny = false;
    for (const ParameterElement* record = &head; record; record = record->getNext()) {
        const ParameterElement* value = record->getListElement();
        const char16_t* name = record->getListElementKeyStr();
        if (!value || value->getSet() || !subset->setParameter(name, *value))
            continue;
        hasSetAny = true;
        if (subset->markChanged(name))
            remember(subset->getSubset(name));
    }
    if (!hasSetAny) {
        log(kLogError, "All parameters from list failed.");
        return IMMCU::ERROR_FATAL;
    }
    remember(subset);
    guard.unlock();

    for (const KeyPath& setKey : changed) {
        if (ParameterSet* set = m_root.findSubset(setKey))
            set->notify();
    }
    return IMMCU::ERROR_NONE;
}

int ParameterAccess::setSingle(const char16_t* key, const ParameterElement& element)
{
    auto guard = ParameterSet::lock();
    ParameterSet* holder = m_root.getSubset(key);
    if (!holder) {
        log(kLogError, "Requested parameter '%s' was not found", key);
        return IMMCU::ERROR_NOTFOUND;
    }
    if (!m_root.setParameter(key, element)) {
        log(kLogError, "Parameter assign failed with '%s', check path and parameter type", key);
        return IMMCU::ERROR_INVALID_PARAM;
    }
    m_root.markChanged(key);
    guard.unlock();

    holder->notify();
    if (ParameterSet* linkHolder = m_root.getSubset(key, false);
        linkHolder && linkHolder != holder) {
        linkHolder->markChanged();
        linkHolder->notify();
    }
    return IMMCU::ERROR_NONE;
}

int ParameterAccess::free(ParameterElement* element)
{
    if (!element)
        return IMMCU::ERROR_INVALID_PARAM;
    if (const auto guard = ParameterSet::lock(); m_handedOut.erase(element) > 0) {
        delete element;
        return IMMCU::ERROR_NONE;
    }
    if (element->hasValidSignature() && element->getType() == ParameterElement::PARAMETER_LIST)
        return freeList(*element);
    return reportNotHandedOut();
}

std::size_t ParameterAccess::handedOutCount() const
{
    const auto guard = ParameterSet::lock();
    return m_handedOut.size();
}

int ParameterAccess::freeList(ParameterElement& head) const
{
    if (head.getListElementKey() != KEY::ListStartNode) {
        log(kLogError, "freeParameters: ParameterList object, but not the first handle");
        return IMMCU::ERROR_NOTPERMITTED;
    }
    if (head.getNext() && !head.getNext()->m_handedOut)
        return reportNotHandedOut();
    head.clearChain();
    return IMMCU::ERROR_NONE;
}

int ParameterAccess::reportNotHandedOut() const
{
    log(kLogError, "ParameterElement not found");
    return IMMCU::ERROR_NOTFOUND;
}

} // namespace tamlin

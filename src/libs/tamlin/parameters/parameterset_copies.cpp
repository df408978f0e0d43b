// The copies of parameters that clients are given.

#include "tamlin/parameters/parameterset.h"

namespace tamlin {
namespace {

using Element = ParameterElement;

constexpr const char* kRelationMissing = "Parameter relation %s missing (%s), skipping element";

std::unique_ptr<Element> linkTo(const ParameterSet& set, const Element& attributes)
{
    auto link = std::make_unique<Element>(Element::SYMLINK);
    *link = set.key().c_str();
    link->setDescription(attributes.getDescription());
    link->setRelation(attributes.getRelationKey(), attributes.getFlags());
    return link;
}

} // namespace

std::unique_ptr<ParameterElement> ParameterSet::copyParameter(KeyView key)
{
    const auto guard = lock();
    const Element* found = getParameter(key, false);
    if (!found)
        return nullptr;

    const Element* target = getParameter(key, true);
    auto copy = std::make_unique<Element>(target ? *target : *found);
    if (target && target != found) {
        copy->m_flags = found->getFlags();
        copy->setDescription(found->getDescription());
        copy->setRelation(found->getRelationKey(), found->getFlags());
    }
    if (const ParameterSet* subset = copy->getSet())
        return linkTo(*subset, *copy);
    return copy;
}

void ParameterSet::copyElementsTo(ParameterMap& elements)
{
    const auto guard = lock();
    ParameterMap copies(m_elements);
    for (auto& [name, element] : copies) {
        if (element.getSet())
            element.freeElement();
    }
    elements.swap(copies);
}

void ParameterSet::toList(ParameterElement& head)
{
    const auto guard = lock();
    if (m_elements.empty() || head.getType() != Element::PARAMETER_LIST)
        return;

    head.clearChain();
    Element* record = &head.appendRecord();
    for (const auto& [name, element] : m_elements) {
        const std::unique_ptr<Element> entry = listEntryFor(name);
        if (!entry)
            continue;
        entry->addFlags(Element::LIST_MEMBER);
        record->fillRecord(*entry, name.c_str(), Element::getGlobalKey(name.c_str()));
        record = &record->appendRecord();
    }
}

std::unique_ptr<ParameterElement> ParameterSet::listEntryFor(const std::u16string& name)
{
    std::unique_ptr<Element> entry = copyParameter(name);
    if (!entry)
        return nullptr;
    const char16_t* relation = entry->getRelationKey();
    if (!entry->hasFlag(Element::FIXED_RELATION)) {
        if (entry->hasFlag(Element::ENUM_RELATION) && relation)
            applyEnumerationDefault(*entry, name);
        return entry;
    }

    if (!relation) {
        if (entry->getType() == Element::SYMLINK)
            log(kLogError, "SYMLINK with fixed relation has no relation key");
        else
            log(kLogError, "Parameter relation flagged link not set (%s), skipping element", name);
        return nullptr;
    }
    std::unique_ptr<Element> fixed = root().copyParameter(relation);
    if (fixed)
        fixed->addFlags(Element::READ_ONLY);
    else
        log(kLogError, kRelationMissing, relation, name);
    return fixed;
}

void ParameterSet::applyEnumerationDefault(ParameterElement& entry, const std::u16string& name)
{
    const char16_t* relation = entry.getRelationKey();
    if (entry.getType() == Element::SYMLINK) {
        const KeyPath firstKey = KeyPath(relation) + KEY::firstListItem;
        const Element* first = root().getParameter(firstKey);
        if (!first)
            log(kLogError, kRelationMissing, relation, name);
        else if (first->getSet() && first->hasFlag(Element::BIND_RELATION))
            entry = firstKey.c_str();
    } else if (ParameterSet* values = root().getSubset(relation)) {
        if (const Element* first = values->elementAt(0); first && !first->getSet())
            entry = *first;
    } else {
        log(kLogError, kRelationMissing, relation, name);
    }
}

} // namespace tamlin

// Changing the values of a set, and merging sets.

#include "tamlin/base/exception.h"
#include "tamlin/parameters/parameterset.h"

#include <algorithm>
#include <cstring>

namespace tamlin {

using Element = ParameterElement;

bool ParameterSet::setParameter(KeyView key, const ParameterElement& element)
{
    const auto guard = lock();
    const Lookup found = findElement(key, true);
    if (found.element) {
        if (found.element->hasFlag(Element::READ_ONLY)) {
            log(kLogWarning, "'%s' is read-only.", key);
            return false;
        }
        return assignTo(*found.element, element);
    }

    const bool isBrokenLink = findElement(key, false).element != nullptr;
    if (isBrokenLink || !element.hasFlag(Element::CREATE_ON_SET))
        return false;
    found.holder->addParameter(KeyPath(key).last(), element);
    return true;
}

bool ParameterSet::assignTo(ParameterElement& target, const ParameterElement& element)
{
    const TYPE given = element.getType();
    const bool isWholeNumber = given == Element::INTEGER || given == Element::ENUM;
    switch (target.getType()) {
    case Element::INTEGER:
    case Element::ENUM:
        if (isWholeNumber)
            target.copyValue(element);
        return isWholeNumber;
    case Element::DOUBLE:
        if (!isWholeNumber && given != Element::DOUBLE)
            return false;
        target = isWholeNumber ? static_cast<double>(element.getIntegerValue())
                               : element.getDoubleValue();
        return true;
    case Element::SUBSET:
        // The set itself stays, since observers and modules hold on to it.
        if (element.getSet())
            target.getSet()->merge(*element.getSet());
        return given == Element::SUBSET;
    case Element::SYMLINK:
        return retargetLink(target, element);
    case Element::BYTE_BUFFER:
        // A shorter value must not end in the rest of the former one.
        if (given == Element::BYTE_BUFFER && &target != &element) {
            target.m_size = element.m_size;
            target.allocElement();
            target.copyValue(element);
        }
        return true;
    default:
        target = element;
        return true;
    }
}

bool ParameterSet::retargetLink(ParameterElement& link, const ParameterElement& element)
{
    if (!element.getStringValue()) {
        log(kLogError, "Inactive symlink being set with wrong parameter type");
        return false;
    }
    const ParameterElement target(element);
    link = target;
    if (link.hasFlag(Element::RELATION_KINDS) && target.getType() == Element::SYMLINK)
        bindConfiguration(target.getStringValue());
    return true;
}

void ParameterSet::bindConfiguration(KeyView configurationKey)
{
    const ParameterElement* configuration = root().getParameter(configurationKey);
    if (!configuration || !configuration->hasFlag(Element::BIND_RELATION))
        return;
    ParameterSet* values = configuration->getSet();
    ParameterSet* bound = root().getSubset(configuration->getRelationKey());
    if (!values || !bound)
        return;

    std::vector<std::u16string> valueNames = values->names();
    std::ranges::reverse(valueNames);
    for (const std::u16string& name : valueNames) {
        const ParameterElement* value = values->getParameter(name);
        if (!value || value->getSet() || value->getType() == Element::SYMLINK)
            continue;
        ParameterElement copy(*value);
        copy.addFlags(Element::CREATE_ON_SET);
        bound->setParameter(name, copy);
    }
}

void ParameterSet::setOrAdd(KeyView key, ParameterElement element)
{
    const auto guard = lock();
    const Lookup found = findElement(key, true);
    if (found.element)
        assignTo(*found.element, element);
    else
        found.holder->addParameter(KeyPath(key).last(), element);
}

void ParameterSet::setInteger(KeyView key, std::int32_t value)
{
    setOrAdd(key, ParameterElement(value));
}

void ParameterSet::setDouble(KeyView key, double value)
{
    setOrAdd(key, ParameterElement(value));
}

void ParameterSet::setString(KeyView key, const std::u16string& text)
{
    setOrAdd(key, ParameterElement(text));
}

void ParameterSet::setHandle(KeyView key, void* handle)
{
    setOrAdd(key, ParameterElement(handle));
}

bool ParameterSet::setValue(KeyView key, const void* bytes, std::uint32_t length)
{
    const auto guard = lock();
    ParameterElement* element = getParameter(key, false);
    if (!element)
        return false;
    const TYPE type = element->getType();
    if (type == Element::HANDLE || type == Element::SUBSET) {
        *element = const_cast<void*>(bytes);
        return true;
    }
    if (!element->m_value || !bytes)
        return false;
    if (type == Element::NA || type > Element::SUBSET)
        throw FatalException("ParameterSet::setValue error");
    if (type == Element::BYTE_BUFFER && element->m_size < length)
        throw FatalException("ParameterSet::setValue target bytebuffer parameter too small");

    const std::uint32_t terminator = type == Element::STRING ? sizeof(char16_t) : 0;
    std::memcpy(element->m_value, bytes, std::min(length, element->m_size - terminator));
    return true;
}

void ParameterSet::setDescription(const char16_t* text)
{
    const auto guard = lock();
    if (m_ownElement)
        m_ownElement->setDescription(text);
}

void ParameterSet::setRelation(std::uint32_t kind, const char16_t* relation)
{
    const auto guard = lock();
    if (m_ownElement)
        m_ownElement->setRelation(relation, kind);
}

void ParameterSet::setElementRelation(ParameterElement& element, std::uint32_t kind,
                                      const char16_t* relation)
{
    const auto guard = lock();
    if (relation)
        element.setRelation(relation, kind);
    else
        element.setRelation(key().c_str(), kind);
}

void ParameterSet::merge(ParameterSet& source)
{
    const auto guard = lock();
    if (&source == this)
        return;
    for (const auto& [name, element] : source.m_elements)
        mergeChild(name, element);
}

void ParameterSet::mergeChild(const std::u16string& name, const ParameterElement& element)
{
    const bool isListItem = element.hasFlag(Element::LIST_ITEM);
    const KeyView newName = isListItem ? KeyView() : KeyView(name);
    ParameterElement* existing = isListItem ? nullptr : child(name);
    ParameterSet* from = element.getSet();

    if (existing && existing->getSet()) {
        if (from)
            existing->getSet()->merge(*from);
    } else if (existing) {
        if (!from)
            *existing = element;
    } else if (from) {
        ParameterSet& subset = createSubset(newName);
        subset.setDescription(element.getDescription());
        subset.setRelation(element.getFlags(), element.getRelationKey());
        subset.merge(*from);
    } else {
        addParameter(newName, element);
    }
}

void ParameterSet::assign(ParameterSet& source)
{
    const auto guard = lock();
    if (&source == this)
        return;
    clear();
    merge(source);
}

} // namespace tamlin

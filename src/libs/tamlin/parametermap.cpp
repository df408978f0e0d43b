/*
 * Copies a unit's list parameter into a name-ordered map, and sends such a map back as one list.
 */
#include "tamlin/parametermap.h"

#include "tamlin/immcu.h"

namespace tamlin {

int ReadParameterList(IMMCU* unit, const char16_t* key, ParameterMap& values)
{
    if (!unit)
        return IMMCU::ERROR_INVALID_PARAM;

    ParameterElement head(ParameterElement::PARAMETER_LIST);
    ParameterElement* filled = &head;
    const int result = unit->getParameters(key, &filled);
    if (result != IMMCU::ERROR_NONE)
        return result;

    // The head carries no value, so the walk begins behind it; a record without a value, such as
    // the closing one, adds nothing.
    for (const ParameterElement* record = head.getNext(); record; record = record->getNext()) {
        const ParameterElement* value = record->getListElement();
        const char16_t* name = record->getListElementKeyStr();
        if (value && name)
            values.try_emplace(std::u16string(name), *value);
    }
    // Comes after the loop because the records are read there; the map has copies of their values.
    unit->freeParameters(&head);
    return result;
}

int WriteParameterList(IMMCU* unit, const char16_t* key, const ParameterMap& values)
{
    if (!unit || values.empty())
        return IMMCU::ERROR_INVALID_PARAM;

    ParameterElement list(ParameterElement::PARAMETER_LIST);
    for (const auto& [name, value] : values)
        list.addListElement(value, name.c_str());
    return unit->setParameters(key, &list);
}

} // namespace tamlin

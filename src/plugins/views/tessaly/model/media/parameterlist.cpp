/*
 * Copies a list-valued engine parameter into an ordered map and back, each call building its own
 * list head on the stack.
 */
#include "tessaly/model/media/parameterlist.h"

#include "tamlin/immcu.h"

namespace {
constexpr int kInvalidParameter = tamlin::IMMCU::ERROR_INVALID_PARAM;
}

int ReadParameterList(tamlin::IMMCU* engine, const char16_t* key, ParameterMap& map)
{
    if (!engine)
        return kInvalidParameter;
    tamlin::ParameterElement head(tamlin::ParameterElement::PARAMETER_LIST);
    tamlin::ParameterElement* list = &head;
    const int result = engine->getParameters(key, &list);
    // The head carries no entry itself, so the walk starts behind it. Elements are copied into the
    // map before freeParameters gives the list back.
    for (const tamlin::ParameterElement* entry = head.getNext(); entry; entry = entry->getNext()) {
        const tamlin::ParameterElement* element = entry->getListElement();
        const char16_t* name = entry->getListElementKeyStr();
        // Entries without an element or a key are skipped; of two with the same key the first
        // stays.
        if (element && name)
            map.try_emplace(std::u16string(name), *element);
    }
    engine->freeParameters(&head);
    return result;
}

int WriteParameterList(tamlin::IMMCU* engine, const char16_t* key, const ParameterMap& map)
{
    if (!engine || map.empty())
        return kInvalidParameter;
    tamlin::ParameterElement head(tamlin::ParameterElement::PARAMETER_LIST);
    for (const auto& [name, element] : map)
        head.addListElement(element, name.c_str());
    const int result = engine->setParameters(key, &head);
    return result;
}

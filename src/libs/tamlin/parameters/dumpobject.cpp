/*
 * Formats one element as a line such as "INTEGER 5", then adds its description and relation key
 * where these are set.
 */
#include "tamlin/parameters/dumpobject.h"

#include "tamlin/base/textformat.h"

namespace tamlin {
namespace {

// Indexed by TYPE, so the names must stay in the order of that enum and cover it.
constexpr const char* kTypeNames[] = {"NA",      "INTEGER",       "DOUBLE", "ENUM",
                                      "STRING",  "BYTE_BUFFER",   "HANDLE", "SUBSET",
                                      "SYMLINK", "PARAMETER_LIST"};

std::u16string plainValue(const ParameterElement& element)
{
    switch (element.getType()) {
    case ParameterElement::DOUBLE:
        return formatText("%g", element.getDoubleValue());
    case ParameterElement::STRING:
    case ParameterElement::SYMLINK:
        return formatText("'%s'", element.getStringValue());
    case ParameterElement::BYTE_BUFFER:
    case ParameterElement::HANDLE:
        // Formats the pointer that the element holds, not the bytes behind it.
        return formatText("%u", reinterpret_cast<std::uintptr_t>(element.getValuePtr()));
    case ParameterElement::SUBSET:
        return {};
    default:
        // A list head carries no element, so it gives "NULL" instead of a number.
        return element.getValuePtr() ? formatText("%d", element.getIntegerValue()) : u"NULL";
    }
}

} // namespace

DumpObject::DumpObject(const ParameterElement& element)
    : m_text(formatText("%s %s", kTypeNames[element.getType()], plainValue(element)))
{
    if (element.getDescription())
        m_text += formatText(", D:'%s'", element.getDescription());
    if (element.getRelationKey())
        m_text += formatText(", R:'%s'", element.getRelationKey());
}

} // namespace tamlin

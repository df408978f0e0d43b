// Writing a set to the log.

#include "tamlin/base/logger.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {
namespace {

constexpr std::size_t kValueColumn = 50;
constexpr int kFirstIndent = 4;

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
        return formatText("%u", reinterpret_cast<std::uintptr_t>(element.getValuePtr()));
    case ParameterElement::SUBSET:
        return {};
    default:
        return element.getValuePtr() ? formatText("%d", element.getIntegerValue()) : u"NULL";
    }
}

} // namespace

std::u16string valueText(const ParameterElement& element)
{
    std::u16string text = formatText("%s %s", kTypeNames[element.getType()], plainValue(element));
    if (element.getDescription())
        text += formatText(", D:'%s'", element.getDescription());
    if (element.getRelationKey())
        text += formatText(", R:'%s'", element.getRelationKey());
    return text;
}

void ParameterSet::dump(std::u16string_view title, bool recursive)
{
    const auto guard = lock();
    const std::u16string prefix = Logger::instance().dumpHeader(title);
    std::u16string out = formatText("%s  + %s", prefix, m_key);
    if (recursive) {
        dumpTree(prefix, kFirstIndent, out);
    } else {
        for (const auto& [name, element] : m_elements)
            out += formatText("%s     |-%s, %s", prefix, name, valueText(element));
    }
    Logger::instance().write(out);
}

void ParameterSet::dumpTree(const std::u16string& prefix, int indent, std::u16string& out)
{
    const std::u16string start = prefix + std::u16string(static_cast<std::size_t>(indent), u' ');
    if (m_elements.empty())
        out += start + u"|-EMPTY SET";

    for (const auto& [name, element] : m_elements) {
        ParameterSet* subset = element.getSet();
        std::u16string line = start + (subset ? u"+ " : u"|-") + name;
        line.resize(std::max(line.size(), kValueColumn), u' ');
        out += line;
        if (!subset) {
            out += u" = " + valueText(element);
            continue;
        }
        out += formatText(" [%s]", keyPathOf(name));
        if (element.getDescription())
            out += formatText(", %s", element.getDescription());
        subset->dumpTree(prefix, indent + 2, out);
    }
}

} // namespace tamlin

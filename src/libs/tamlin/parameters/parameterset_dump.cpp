// Writing a set to the log.

#include "tamlin/base/logger.h"
#include "tamlin/parameters/dumpobject.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {
namespace {

constexpr std::size_t kValueColumn = 50;
constexpr int kFirstIndent = 4;

} // namespace

void ParameterSet::dump(std::u16string_view title, bool recursive)
{
    const auto guard = lock();
    std::u16string prefix = Logger::instance().dumpHeader(title);
    std::u16string out = formatText("%s  + %s", prefix, m_key);
    if (recursive) {
        dumpTree(prefix, kFirstIndent, out);
    } else {
        for (const auto& [name, element] : m_elements)
            out += formatText("%s     |-%s, %s", prefix, name, DumpObject(element).text());
    }
    Logger::instance().write(out);
    Logger::instance().releaseDumpHeader(std::move(prefix));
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
            out += u" = " + DumpObject(element).text();
            continue;
        }
        out += formatText(" [%s]", keyPathOf(name));
        if (element.getDescription())
            out += formatText(", %s", element.getDescription());
        subset->dumpTree(prefix, indent + 2, out);
    }
}

} // namespace tamlin

#include "tamlin/base/logger.h"
#include "tamlin/definitions/xmlimporter.h"
#include "tamlin/process/modulefactory.h"

using namespace tamlin;

namespace {

/// Reads and writes every parameter as a client would, through whatever links the document made.
void exercise(ParameterSet& set)
{
    ParameterElement list(ParameterElement::PARAMETER_LIST);
    set.toList(list);
    for (ParameterElement* record = list.getNext(); record; record = record->getNext()) {
        if (const ParameterElement* value = record->getListElement())
            set.setParameter(record->getListElementKeyStr(), *value);
    }
    for (const std::u16string& name : set.names()) {
        if (const ParameterElement* child = set.getParameter(name, false); child && child->getSet())
            exercise(*child->getSet());
    }
}

struct Component final : IComponent
{
    void deliver(const CallbackEntry&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Lets the log thread run, and has it write nothing.
    static Component component;
    Logger::instance().registerComponent(&component, {}, -1, -1);
    Logger::registerThread(&component, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ParameterSet target;
    // The second import meets what the first has built.
    for (int round = 0; round < 2; ++round) {
        XMLImporter importer(ModuleFactory::instance(), target);
        importer.setDocument({reinterpret_cast<const char*>(data), size});
        importer.import({});
        importer.mergeInto(target, {});
    }
    exercise(target);
    return 0;
}

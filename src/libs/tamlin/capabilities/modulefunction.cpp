/*
 * Ties a chosen module function to the capabilities that describe it. A record in a module's
 * parameters holds links to formats; the constructor follows them, sorts the formats into inputs
 * and outputs by role, and derives the identity from the first one that resolves. The capability
 * getters cut that identity to the depth of their level and look it up from the root of the
 * ModuleFactory.
 */
#include "tamlin/capabilities/modulefunction.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"

namespace tamlin {
namespace {

// The components of an identity that name each level.
constexpr int kLibraryLevel = 1;
constexpr int kModuleLevel = 2;
// Component 3 is the function kind, a plain grouping subset, which is why the levels jump from 2
// to 4.
constexpr int kFunctionLevel = 4;

template<typename Capability>
Capability* capabilityAt(const KeyPath& identity, int level)
{
    ParameterSet& root = ModuleFactory::instance().get().root();
    return dynamic_cast<Capability*>(root.findSubset(identity.range(0, level)));
}

} // namespace

/// In the filter's parameters "function" is taken: clients request a function through it.
KeyView ModuleFunction::recordName(ParameterSet& parameters)
{
    // Only a plain value under the key counts as taken, since a subset there is the record itself.
    const bool isTaken =
        parameters.contains(KEY::function) && !parameters.findSubset(KEY::function);
    return isTaken ? KeyView(u"selectedFunction") : KeyView(KEY::function);
}

void ModuleFunction::Formats::take(IFormatCapability* format)
{
    if (!format)
        return;
    const KEY type = format->getType(false);
    (type == KEY::audio ? audio : type == KEY::video ? video : dataType) = format;
}

ModuleFunction::ModuleFunction(ParameterSet& parameters)
{
    ParameterSet* links = parameters.findSubset(recordName(parameters));
    if (!links)
        return;

    for (const std::u16string& name : links->names()) {
        IFormatCapability* format =
            formatCapability(parameters.root(), KeyPath(links->getString(name)));
        // A link that leads to no format is ignored, so a record may yield fewer formats than it
        // has names.
        if (!format)
            continue;
        // With true the type includes the direction, such as KEY::audioIn, while take() asks with
        // false for the bare kind.
        const KEY role = format->getType(true);
        if (role == KEY::audioIn || role == KEY::videoIn || role == KEY::dataTypeIn)
            inputs.take(format);
        else if (role == KEY::audioOut || role == KEY::videoOut || role == KEY::dataTypeOut)
            outputs.take(format);
        else
            throw FatalException("Illegal format as function request");
        // The format's key continues below its function; components 0 to 4 are the part that names
        // the function.
        if (identity.empty())
            identity = format->key().range(0, kFunctionLevel);
    }
}

void ModuleFunction::eraseRecord(ParameterSet& parameters)
{
    parameters.removeParameter(recordName(parameters));
}

IFormatCapability* ModuleFunction::formatCapability(ParameterSet& root, const KeyPath& key)
{
    return dynamic_cast<IFormatCapability*>(root.findSubset(key));
}

LibraryCapability* ModuleFunction::libraryCapability() const
{
    return capabilityAt<LibraryCapability>(identity, kLibraryLevel);
}

ModuleCapability* ModuleFunction::moduleCapability() const
{
    return capabilityAt<ModuleCapability>(identity, kModuleLevel);
}

FunctionCapability* ModuleFunction::functionCapability() const
{
    return capabilityAt<FunctionCapability>(identity, kFunctionLevel);
}

} // namespace tamlin

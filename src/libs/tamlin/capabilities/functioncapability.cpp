/*
 * Builds and searches the format lists of one module function. A code goes through familyOf(),
 * which asks the module factory for its class and yields the role keys, the wildcard and a fresh
 * format object. Adding hands that object to the role's subset; finding uses it as a probe and
 * then drops it. Rejected codes are kept apart as links to registry entries, and find() does not
 * consult them, so a caller has to ask isRejected() itself.
 */
#include "tamlin/capabilities/functioncapability.h"

#include "tamlin/capabilities/formatcapability.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>

namespace tamlin {
namespace {

constexpr const char16_t* kRejected = u"reject";

/// How a function lists the formats of one class.
struct FormatFamily
{
    KEY inputRole;
    KEY outputRole;
    FourCC wildcard;
    std::unique_ptr<IFormatCapability> format; ///< a new one, with the code that was asked for
};

// The switch picks only the roles, the wildcard and the class of object; the code is set once,
// after it.
std::optional<FormatFamily> familyOf(FourCC code)
{
    std::optional<FormatFamily> family;
    switch (ModuleFactory::instance().lookupFourCC(code).formatClass) {
    case ModuleFactory::FormatClass::Unregistered:
        return std::nullopt;
    case ModuleFactory::FormatClass::DataType:
        family = {KEY::dataTypeIn, KEY::dataTypeOut, TAMLIN_FOURCC_DATATYPE_ANY,
                  std::make_unique<FormatCapability>()};
        break;
    case ModuleFactory::FormatClass::Audio:
        family = {KEY::audioIn, KEY::audioOut, kAnyAudioFormat,
                  std::make_unique<AudioFormatCapability>()};
        break;
    case ModuleFactory::FormatClass::Video:
        family = {KEY::videoIn, KEY::videoOut, kAnyVideoFormat,
                  std::make_unique<VideoFormatCapability>()};
        break;
    }
    // Relies on the switch having filled the optional. A further format class needs its own case,
    // or this would dereference an empty one.
    family->format->setFormat(code);
    return family;
}

} // namespace

FunctionCapability& FunctionCapability::createIn(ParameterSet& parent)
{
    // The constructor is private, so std::make_unique cannot reach it and the object is created
    // with new.
    auto& function = parent.adopt({}, std::unique_ptr<FunctionCapability>(new FunctionCapability));
    // Takes the parent's priority as it stands at this moment, so set that before creating
    // functions.
    function.setPriority(parent.getInteger(KEY::priority));
    return function;
}

IFormatCapability* FunctionCapability::addInput(FourCC code)
{
    return add(Side::Input, code);
}

IFormatCapability* FunctionCapability::addOutput(FourCC code)
{
    return add(Side::Output, code);
}

IFormatCapability* FunctionCapability::add(Side side, FourCC code)
{
    std::optional<FormatFamily> family = familyOf(code);
    if (!family)
        return nullptr;
    const KEY role = side == Side::Input ? family->inputRole : family->outputRole;
    // Ownership moves to the role's subset; the pointer returned is only a view of the stored
    // format.
    return &ensureSubset(role).adopt({}, std::move(family->format));
}

IFormatCapability* FunctionCapability::findInput(FourCC code, KeyPath* key)
{
    return find(Side::Input, code, key);
}

IFormatCapability* FunctionCapability::findOutput(FourCC code, KeyPath* key)
{
    return find(Side::Output, code, key);
}

IFormatCapability* FunctionCapability::find(Side side, FourCC code, KeyPath* key)
{
    const std::optional<FormatFamily> family = familyOf(code);
    if (!family)
        return nullptr;
    const KEY role = side == Side::Input ? family->inputRole : family->outputRole;
    IFormatCapability& probe = *family->format;

    // The code itself is tried first, so a specific entry wins over a wildcard that is listed
    // before it.
    if (IFormatCapability* exact = searchRole(role, &probe, key))
        return exact;
    // A caller that asks for the wildcard accepts any format, so the first of the role will do.
    if (code == family->wildcard)
        return getFirstFormat(role, key);
    // The probe belongs to this call, so it can be turned into the wildcard for the second search.
    probe.setFormat(family->wildcard);
    return searchRole(role, &probe, key);
}

bool FunctionCapability::reject(FourCC code)
{
    const KeyPath entry = ModuleFactory::instance().lookupFourCC(code).key;
    // Leaves before ensureSubset(), so an unregistered code does not create an empty subset.
    if (entry.empty())
        return false;
    ensureSubset(kRejected).addSymlink(entry, {}, nullptr, nullptr,
                                       ParameterElement::ENUM_RELATION);
    return true;
}

bool FunctionCapability::isRejected(FourCC code)
{
    ParameterSet* rejected = findSubset(kRejected);
    if (!rejected)
        return false;
    const KeyPath entry = ModuleFactory::instance().lookupFourCC(code).key;
    return std::ranges::any_of(rejected->names(), [&](const std::u16string& link) {
        // Passing false reads the link itself instead of what it leads to; its string value is the
        // target path, which is compared with the path of the registry entry.
        return textOrEmpty(rejected->getParameter(link, false)->getStringValue()) == entry.text();
    });
}

void FunctionCapability::setTypeBits(std::uint32_t bits)
{
    // With 0x1 held, a call with 0x4 stores 0x5. Nothing here can take a bit away.
    addParameter(KEY::type, ParameterElement(getTypeBits() | bits));
}

std::uint32_t FunctionCapability::getTypeBits()
{
    return static_cast<std::uint32_t>(getInteger(KEY::type));
}

KEY FunctionCapability::getFunctionKind() const
{
    // The kind is not stored: it is the last key of the set that holds this function, so it
    // depends on where createIn() put it.
    return parent() ? parent()->key().key() : KEY::none;
}

} // namespace tamlin

/*
 * Builds a parameter tree in m_work from a definition document and merges one section of it into a
 * caller's tree. The document has to be supplied first, import() then reads it tag by tag, and
 * mergeInto() comes last, with the same path. Container tags move m_current down and up the tree
 * while m_depth keeps count, and value tags become elements below m_current. Inside a container
 * that is left out, m_skipped alone changes.
 */
#include "tamlin/definitions/xmlimporter.h"

#include "tamlin/base/exception.h"
#include "tamlin/definitions/embeddeddocument.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/modulefactory.h"

#include <zlib.h>

#include <charconv>

namespace tamlin {
namespace {

using Element = ParameterElement;

constexpr const char16_t* kRootTag = u"Tamlin";
constexpr std::u16string_view kListTag = u"parameter";
/// Trees are merged and destroyed recursively, so what lies deeper is left out.
constexpr int kDeepestNesting = 64;

constexpr std::pair<std::u16string_view, Element::TYPE> kTypeWords[] = {
    {u"INTEGER", Element::INTEGER},
    {u"DOUBLE", Element::DOUBLE},
    {u"ENUM", Element::ENUM},
    {u"STRING", Element::STRING},
    {u"BYTE_BUFFER", Element::BYTE_BUFFER},
    {u"HANDLE", Element::HANDLE},
    {u"SUBSET", Element::SUBSET},
    {u"SYMLINK", Element::SYMLINK},
};

constexpr std::pair<std::u16string_view, Element::Flag> kRelationAttributes[] = {
    {u"enumRelation", Element::ENUM_RELATION},
    {u"fixedRelation", Element::FIXED_RELATION},
    {u"rangeRelation", Element::RANGE_RELATION},
};

// An explicit type wins over the tag's shape. An unlisted word gives NA, and import() adds no
// value for that.
Element::TYPE typeOf(const DefinitionTag& tag)
{
    const std::u16string* word = tag.attribute(u"type");
    if (!word)
        return tag.isContainer ? Element::SUBSET : Element::NA;
    for (const auto& [known, type] : kTypeWords) {
        if (*word == known)
            return type;
    }
    return Element::NA;
}

/// Empty for a list item.
KeyView childName(const DefinitionTag& tag)
{
    const std::u16string* given = tag.attribute(u"name");
    const std::u16string& name = given ? *given : tag.name;
    return name == kListTag ? KeyView() : KeyView(name);
}

const char16_t* descriptionOf(const DefinitionTag& tag)
{
    const std::u16string* description = tag.attribute(u"description");
    return description ? description->c_str() : nullptr;
}

double leadingDouble(std::u16string_view text)
{
    // from_chars() accepts neither leading blanks nor a plus sign, so both are stepped over: "
    // +2.5 dB" gives 2.5. The min() covers text without any other character, where the search
    // returns npos and value stays 0.
    const std::string digits = toUtf8(text);
    const std::size_t start = std::min(digits.find_first_not_of(" \t\r\n+"), digits.size());
    double value = 0;
    std::from_chars(digits.data() + start, digits.data() + digits.size(), value);
    return value;
}

} // namespace

// m_visibility refers to m_work itself, so an "XML." key in an expression sees what has been read
// up to that tag.
XMLImporter::XMLImporter(ModuleFactory& factory, ParameterSet& variables)
    : ILogger("XMLImporter")
    , m_factory(factory)
    , m_visibility(variables, m_work)
{}

void XMLImporter::loadResource()
{
    m_document.resize(kDefinitionsSize);
    // uncompress() takes the room in the buffer through size, so kDefinitionsSize must not be less
    // than the unpacked length, or the call fails.
    uLongf size = m_document.size();
    if (::uncompress(reinterpret_cast<Bytef*>(m_document.data()), &size,
                     kCompressedDefinitions.data(), kCompressedDefinitions.size())
        != Z_OK) {
        log(kLogError, "Failed to decompress XML from embedded resource, nothing imported");
        m_document.clear();
    }
}

bool XMLImporter::openFile(const std::u16string& path)
{
    try {
        mcuIO reader;
        reader.openLocation(path, mcuIO::Mode::Read, false, true);
        reader.ensureCapacity(reader.length());
        m_document.resize(static_cast<std::size_t>(reader.available()));
        reader.readBytes(m_document.data(), reader.available());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void XMLImporter::import(KeyView path)
{
    const KeyPath section = KeyPath(kRootTag) + path;
    bool inSection = false;
    TagReader reader(m_document);
    while (const std::optional<DefinitionTag> tag = reader.readTag()) {
        if (m_depth > 0) {
            // The position is judged before the tag is handled, from where earlier tags left
            // m_current. Once the section has been entered, the first tag found outside it ends
            // the reading.
            const bool isInside =
                m_current->key().text().find(section.text()) != std::u16string::npos;
            if (inSection && !isInside)
                return;
            inSection = isInside;
        }

        // Containers are entered even outside the section, because the key of m_current is what
        // tells when the section begins.
        const Element::TYPE type = typeOf(*tag);
        if (type == Element::SUBSET && tag->isClosing)
            closeContainer(*tag);
        else if (type == Element::SUBSET)
            openContainer(*tag);
        else if (inSection && m_skipped == 0 && type != Element::NA
                 && m_visibility.isVisible(*tag, type))
            addValue(*tag, type);
    }
}

void XMLImporter::openContainer(const DefinitionTag& tag)
{
    if (m_skipped > 0 || m_depth >= kDeepestNesting
        || !m_visibility.isVisible(tag, Element::SUBSET)) {
        // Counting pairs each end tag with its start: a hidden container with one inside takes
        // m_skipped through 1, 2, 1 and 0, and m_current stays where it is.
        ++m_skipped;
        return;
    }
    m_current = &m_current->createSubset(childName(tag));
    ++m_depth;
    m_current->setDescription(descriptionOf(tag));
    if (const std::u16string* relation = tag.attribute(u"bindRelation"))
        m_current->setRelation(Element::BIND_RELATION, expand(*relation).c_str());
}

void XMLImporter::closeContainer(const DefinitionTag& tag)
{
    if (m_skipped > 0) {
        --m_skipped;
    } else if (m_depth > 0 && (tag.name == kListTag || tag.name == m_current->ownName().text())) {
        // An end tag with another name is ignored. The check of m_depth keeps a surplus end tag
        // from moving m_current above m_work.
        m_current = m_current->parent();
        --m_depth;
    }
}

void XMLImporter::addValue(const DefinitionTag& tag, ParameterElement::TYPE type)
{
    // The element is completed on its own and added last, so a reference that leads nowhere leaves
    // no trace in the tree. With neither content nor "valueOf" it keeps its initial value.
    Element element(type);
    if (!tag.content.empty())
        takeContent(element, tag);
    else if (!takeValueOf(element, tag))
        return;

    // An element gets one relation at most. The order of the table decides, so "enumRelation"
    // beats "rangeRelation" when a tag has both.
    for (const auto& [attribute, kind] : kRelationAttributes) {
        if (const std::u16string* relation = tag.attribute(attribute)) {
            element.setRelation(expand(*relation).c_str(), kind);
            break;
        }
    }
    element.setDescription(descriptionOf(tag));
    const std::u16string* inactive = tag.attribute(u"inactive");
    if (type == Element::SYMLINK && inactive && *inactive == u"true")
        element.addFlags(Element::INACTIVE);
    m_current->addParameter(childName(tag), element);
}

void XMLImporter::takeContent(ParameterElement& element, const DefinitionTag& tag) const
{
    if (tag.attribute(u"valueOf"))
        log(kLogWarning, "tags argument 'valueOf' ignored, since content is defined");

    switch (element.getType()) {
    case Element::INTEGER:
    case Element::ENUM:
        *static_cast<std::int32_t*>(element.getValuePtr()) = leadingInteger(tag.content);
        break;
    case Element::DOUBLE:
        element = leadingDouble(tag.content);
        break;
    case Element::STRING:
    case Element::SYMLINK:
        element = tag.content.c_str();
        break;
    // HANDLE and BYTE_BUFFER end up here, for instance. The element is still added, without the
    // content.
    default:
        log(kLogError, "parameter type for '%s'-tag content not defined or incompatible", tag.name);
    }
}

/// False when the tag refers to something that does not exist.
bool XMLImporter::takeValueOf(ParameterElement& element, const DefinitionTag& tag) const
{
    const std::u16string* key = tag.attribute(u"valueOf");
    if (!key)
        return true;

    // The lock is held until the copy is done, because source points into the factory's tree.
    const auto guard = ParameterSet::lock();
    const Element* source = m_factory.get().root().getParameter(*key, false);
    if (!source)
        log(kLogError, "'valueOf'-link referred by tag '%s' does not exists (%s)", tag.name, *key);
    else if (source->getType() != element.getType())
        log(kLogError, "Value of '%s' is different type than tag specifies", *key);
    else
        element = *source;
    // A type mismatch still counts as success, and addValue() then adds the element with its
    // initial value.
    return source != nullptr;
}

KeyPath XMLImporter::expand(const std::u16string& text) const
{
    constexpr std::u16string_view variable = u"$GlobalFourCCPath(";
    if (!text.starts_with(u'$'))
        return KeyPath(text);
    if (!text.starts_with(variable)) {
        log(kLogError, "variable error (%s ?)", text);
        return {};
    }
    // "$GlobalFourCCPath(abc)" gives "abc". Without a ")" rfind() returns npos, the count exceeds
    // what is left, and substr() takes the rest of the text.
    const std::u16string name = text.substr(variable.size(), text.rfind(u')') - variable.size());
    const std::int32_t code = m_factory.get().getInteger(KeyPath(KEY::definitions) + name);
    return m_factory.lookupFourCC(static_cast<FourCC>(code)).key;
}

bool XMLImporter::mergeInto(ParameterSet& target, KeyView path)
{
    // The checks go from the whole tree down to the section, so the log names the first thing that
    // is absent. The target changes only after all of them pass.
    if (m_work.size() == 0) {
        log(kLogError, "nothing to import");
        return false;
    }
    if (!m_work.findSubset(kRootTag)) {
        log(kLogError, "XML has wrong or missing document root tag 'Tamlin'");
        return false;
    }
    ParameterSet* section = m_work.findSubset(KeyPath(kRootTag) + path);
    if (!section) {
        log(kLogError, "requested path was not found from XML");
        return false;
    }
    target.merge(*section);
    return true;
}

} // namespace tamlin

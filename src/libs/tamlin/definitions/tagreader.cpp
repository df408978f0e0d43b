/*
 * Cuts a definition document into tags from front to back, without building a tree. readTag()
 * finds the next tag and reads its name, attributes and text, and each helper removes what it used
 * from the front of m_rest. An element with attributes and nothing but text inside comes back as
 * one tag; otherwise opening and closing tags are returned singly.
 */
#include "tamlin/definitions/tagreader.h"

namespace tamlin {
namespace {

constexpr std::size_t kLookAhead = 255;
constexpr std::size_t kShortestAttribute = 3;

std::u16string widen(std::string_view bytes)
{
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes U+00E9, not
    // U+FFE9.
    const auto* first = reinterpret_cast<const unsigned char*>(bytes.data());
    return {first, first + bytes.size()};
}

} // namespace

const std::u16string* DefinitionTag::attribute(std::u16string_view key) const
{
    const auto found = attributes.find(key);
    return found != attributes.end() ? &found->second : nullptr;
}

TagReader::TagReader(std::string_view document)
    : m_rest(document)
{}

bool TagReader::skipPast(char wanted)
{
    const std::size_t at = m_rest.substr(0, kLookAhead).find(wanted);
    if (at == std::string_view::npos)
        return false;
    m_rest.remove_prefix(at + 1);
    // Also false when the wanted character was the last one, since no tag can follow.
    return !m_rest.empty();
}

bool TagReader::take(char wanted)
{
    const bool found = m_rest.starts_with(wanted);
    m_rest.remove_prefix(found ? 1 : 0);
    return found;
}

char TagReader::takeUntil(std::string_view terminators, std::u16string& text)
{
    const std::size_t at = m_rest.find_first_of(terminators);
    if (at == std::string_view::npos)
        return 0;
    text = widen(m_rest.substr(0, at));
    const char terminator = m_rest[at];
    m_rest.remove_prefix(at + 1);
    return terminator;
}

std::optional<DefinitionTag> TagReader::readTag()
{
    if (!skipPast('<'))
        return std::nullopt;
    // Declarations and comments are taken to end at their first '>', so a comment must not contain
    // one.
    while (take('?') || take('!')) {
        if (!skipPast('>') || !skipPast('<'))
            return std::nullopt;
    }

    DefinitionTag tag;
    tag.isClosing = take('/');
    const char terminator = takeUntil(" >", tag.name);
    if (terminator == 0)
        return std::nullopt;
    if (terminator == ' ') {
        if (!readAttributes(tag))
            return std::nullopt;
        // The slash stays in the rest; the next readTag() passes it on its way to the following
        // '<'.
        if (m_rest.starts_with('/'))
            return tag;
    }

    // Closing tags come through here too, as they have no attributes. Text behind such a tag is
    // not kept.
    if (tag.attributes.empty())
        tag.isContainer = true;
    else if (!readContent(tag))
        return std::nullopt;
    return tag;
}

bool TagReader::readAttributes(DefinitionTag& tag)
{
    bool quoted = false;
    while (m_rest.size() >= kShortestAttribute) {
        while (take(' ')) {
        }
        if (take('>') || m_rest.starts_with('/'))
            return true;

        std::u16string name;
        const char afterName = takeUntil("=/>", name);
        if (afterName == 0 || afterName == '>')
            return afterName == '>';

        quoted |= take('"');
        const char afterValue = takeUntil(quoted ? "\"" : "> ", tag.attributes[name]);
        // An unquoted value can be ended by the '>' of the tag itself, as in id=5>, which
        // completes the attributes.
        if (afterValue == 0 || afterValue == '>')
            return afterValue == '>';
    }
    return false;
}

bool TagReader::readContent(DefinitionTag& tag)
{
    const std::size_t end = m_rest.find('<');
    if (end == std::string_view::npos || end + 1 == m_rest.size())
        return false;
    tag.content = widen(m_rest.substr(0, end));
    // The '<' is left in place, so that a nested tag is found by the next readTag().
    m_rest.remove_prefix(end);

    if (!m_rest.starts_with("</")) {
        tag.isContainer = true;
        return true;
    }
    m_rest.remove_prefix(2);
    std::u16string closingName;
    // For id="1">12</p> behind the name p, the content is 12 and the closing tag is used up here.
    // A different closing name makes the tag fail.
    return takeUntil(">", closingName) != 0 && closingName == tag.name;
}

} // namespace tamlin

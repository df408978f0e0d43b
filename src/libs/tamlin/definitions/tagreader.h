#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamlin {

/// One tag of a definition document.
struct DefinitionTag
{
    /// Null when absent.
    const std::u16string* attribute(std::u16string_view key) const;

    std::u16string name;
    /// Of an attribute that is written twice, the later value.
    std::map<std::u16string, std::u16string, std::less<>> attributes;
    std::u16string content;
    /// It has no attributes, or another tag follows its text.
    bool isContainer = false;
    bool isClosing = false;
};

/// Reads the small subset of XML that definition documents use. Each byte is one character, there
/// are no entities, and comments and the text between tags stay below 255 bytes.
class TagReader
{
public:
    explicit TagReader(std::string_view document);

    /// Nothing at the end, or at a tag that cannot be completed.
    std::optional<DefinitionTag> readTag();

private:
    bool skipPast(char wanted);
    bool take(char wanted);
    /// Takes the text up to one of `terminators`, and that too. Returns it, or 0 at the end.
    char takeUntil(std::string_view terminators, std::u16string& text);
    bool readAttributes(DefinitionTag& tag);
    bool readContent(DefinitionTag& tag);

    std::string_view m_rest;
};

} // namespace tamlin

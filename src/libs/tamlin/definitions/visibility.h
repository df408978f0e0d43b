#pragma once

#include "tamlin/definitions/tagreader.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {

/// Judges the "visible" attribute of a tag, which is "true", "false", a key, "!" and a key, one of
/// ">", "<" and "=" and a key, or two keys or numbers around a comparison.
class Visibility : public ILogger
{
public:
    /// Keys are looked up in `variables`; those that begin with "XML." in `document`.
    Visibility(ParameterSet& variables, ParameterSet& document);

    bool isVisible(const DefinitionTag& tag, ParameterElement::TYPE type) const;

private:
    bool comparesWithContent(const DefinitionTag& tag, ParameterElement::TYPE type,
                             std::u16string_view expression) const;
    std::optional<bool> evaluateComparison(std::u16string_view expression) const;
    const ParameterElement* lookUp(std::u16string_view key) const;
    std::optional<std::int32_t> operandValue(std::u16string_view operand) const;

    ParameterSet& m_variables;
    ParameterSet& m_document;
};

/// The decimal number that a text begins with; 0 when there is none.
std::int32_t leadingInteger(std::u16string_view text);

} // namespace tamlin

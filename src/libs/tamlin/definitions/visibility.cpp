/*
 * Decides from the "visible" attribute of a tag whether the tag is shown. isVisible() tries the
 * forms in a fixed order: true or false, a negated name, a comparison with the tag's own content,
 * a comparison of two operands, and last a single name. Operands and single names are looked up
 * among the variables or, with the prefix "XML.", among the document's parameters. The lock is
 * taken once in isVisible() and held across the helpers' lookups.
 */
#include "tamlin/definitions/visibility.h"

#include <cstdlib>

namespace tamlin {
namespace {

struct Comparison
{
    std::u16string_view symbol;
    bool (*holds)(std::int32_t, std::int32_t);
};

// Symbols are searched in this order, so the longer ones stand before their first character alone.
// With ">" in front, "a >= 5" would be evaluated as a > 5.
constexpr Comparison kComparisons[] = {
    {u">=", [](std::int32_t left, std::int32_t right) { return left >= right; }},
    {u">", [](std::int32_t left, std::int32_t right) { return left > right; }},
    {u"<=", [](std::int32_t left, std::int32_t right) { return left <= right; }},
    {u"<", [](std::int32_t left, std::int32_t right) { return left < right; }},
    {u"==", [](std::int32_t left, std::int32_t right) { return left == right; }},
    {u"!=", [](std::int32_t left, std::int32_t right) { return left != right; }},
};

} // namespace

std::int32_t leadingInteger(std::u16string_view text)
{
    // Text behind the number is ignored and text without one gives 0: "12px" is 12, "px" is 0.
    return static_cast<std::int32_t>(std::strtol(toUtf8(text).c_str(), nullptr, 10));
}

Visibility::Visibility(ParameterSet& variables, ParameterSet& document)
    : ILogger("XMLImporter")
    , m_variables(variables)
    , m_document(document)
{}

bool Visibility::isVisible(const DefinitionTag& tag, ParameterElement::TYPE type) const
{
    const std::u16string* attribute = tag.attribute(u"visible");
    if (!attribute || *attribute == u"true")
        return true;
    if (*attribute == u"false")
        return false;

    const auto guard = ParameterSet::lock();
    const std::u16string_view expression = *attribute;
    if (expression.starts_with(u'!')) {
        // Only the existence of the variable matters here: one that exists with the value 0 still
        // hides the tag.
        if (!m_variables.getParameter(expression.substr(1), false))
            return true;
        log(kLogDetail, "'%s' hidden since visible=\"%s\" argument", tag.name, expression);
        return false;
    }
    // Has to precede evaluateComparison(), which expects an operand in front of the symbol.
    if (expression.find_first_of(u"><=") == 0)
        return comparesWithContent(tag, type, expression);
    if (const std::optional<bool> result = evaluateComparison(expression))
        return *result;

    if (const ParameterElement* element = lookUp(expression))
        return element->getType() != ParameterElement::INTEGER || element->getIntegerValue() != 0;
    log(kLogDetail, "'%s' hidden due missing parameter visible=\"%s\" argument", tag.name,
        expression);
    return false;
}

bool Visibility::comparesWithContent(const DefinitionTag& tag, ParameterElement::TYPE type,
                                     std::u16string_view expression) const
{
    const ParameterElement* element = m_variables.getParameter(expression.substr(1), false);
    if (!element) {
        log(kLogError, "tag '%s': syntax error or missing target with visible argument '%s'",
            tag.name, expression);
        // A condition that cannot be evaluated shows the tag and logs an error, whereas a single
        // name that is missing hides it.
        return true;
    }
    if (element->getType() != ParameterElement::INTEGER || type != ParameterElement::INTEGER) {
        log(kLogError,
            "tag '%s': visible argument less- and greater-than operators support only integers",
            tag.name);
        return true;
    }

    // The content is the left side: with content "30" and a variable limit of 20, ">limit" tests
    // 30 > 20 and shows the tag.
    const std::int32_t content = leadingInteger(tag.content);
    const std::int32_t parameter = element->getIntegerValue();
    if (expression.front() == u'=')
        return content == parameter;
    return expression.front() == u'>' ? content > parameter : content < parameter;
}

std::optional<bool> Visibility::evaluateComparison(std::u16string_view expression) const
{
    for (const auto& [symbol, holds] : kComparisons) {
        const std::size_t at = expression.find(symbol);
        if (at == std::u16string_view::npos)
            continue;
        // One blank stands on each side of the symbol.
        const std::size_t rightAt = std::min(at + symbol.size() + 1, expression.size());
        // In "width >= 640" the symbol is at 6, so the left side is the 5 characters "width" and
        // the right side starts at 9. The position is at least 1 here, because isVisible() has
        // already handled expressions that begin with a symbol; at 0 the subtraction would wrap
        // around.
        const std::optional<std::int32_t> left = operandValue(expression.substr(0, at - 1));
        const std::optional<std::int32_t> right = operandValue(expression.substr(rightAt));
        // A symbol was found, so the result is final: an operand without an integer value gives
        // false, not the empty result that sends the caller on to the single name.
        return left && right && holds(*left, *right);
    }
    return std::nullopt;
}

const ParameterElement* Visibility::lookUp(std::u16string_view key) const
{
    constexpr std::u16string_view documentPrefix = u"XML.";
    if (key.starts_with(documentPrefix))
        return m_document.getParameter(key.substr(documentPrefix.size()));
    return m_variables.getParameter(key);
}

std::optional<std::int32_t> Visibility::operandValue(std::u16string_view operand) const
{
    const ParameterElement* element = lookUp(operand);
    if (!element)
        return leadingInteger(operand);
    if (element->getType() != ParameterElement::INTEGER)
        return std::nullopt;
    return element->getIntegerValue();
}

} // namespace tamlin

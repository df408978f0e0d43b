/*
 * Stores a value in a std::variant whose alternative index is its Type, so alternatives and
 * enumerators must keep the same order. Reading does not fail on a mismatch: it gives 0, an empty
 * text or null. By-reference values hold the caller's bare pointer, so each read sees the
 * variable's present content.
 */
#include "platform/automation/variant.h"

namespace platform {
namespace {

/// Automation's truth values.
constexpr std::int32_t kTrue = -1;

} // namespace

Variant::Variant(std::int16_t number)
    : m_value(number)
{}

Variant::Variant(std::int32_t number)
    : m_value(number)
{}

Variant::Variant(bool truth)
    : m_value(truth)
{}

Variant::Variant(QString text)
    : m_value(std::move(text))
{}

Variant::Variant(ComponentPtr<IComponent> object)
    : m_value(std::move(object))
{}

Variant Variant::reference(QString* text)
{
    Variant variant;
    // Set through the member, because constructing from a QString* would pick the deleted const
    // void* constructor.
    variant.m_value = text;
    return variant;
}

Variant Variant::reference(std::int32_t* number)
{
    Variant variant;
    variant.m_value = number;
    return variant;
}

std::int32_t Variant::toInt32() const
{
    switch (type()) {
    case Type::Int16:
        return std::get<std::int16_t>(m_value);
    case Type::Int32:
        return std::get<std::int32_t>(m_value);
    case Type::Bool:
        // Because true gives -1, toBool has to compare with 0 rather than with 1.
        return std::get<bool>(m_value) ? kTrue : 0;
    case Type::Int32Reference:
        // A null reference reads as 0, like a value of another kind.
        return int32Reference() ? *int32Reference() : 0;
    case Type::Empty:
    case Type::Text:
    case Type::Object:
    case Type::TextReference:
        break;
    }
    return 0;
}

QString Variant::toText() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (const QString* reference = textReference())
        return *reference;
    return {};
}

ComponentPtr<IComponent> Variant::toObject() const
{
    const auto* object = std::get_if<ComponentPtr<IComponent>>(&m_value);
    return object ? *object : ComponentPtr<IComponent>();
}

QString* Variant::textReference() const
{
    const auto* reference = std::get_if<QString*>(&m_value);
    return reference ? *reference : nullptr;
}

std::int32_t* Variant::int32Reference() const
{
    const auto* reference = std::get_if<std::int32_t*>(&m_value);
    return reference ? *reference : nullptr;
}

} // namespace platform

#pragma once

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace platform {

/// One argument or result of an automation call: nothing, a 16- or 32-bit integer, a truth value,
/// a text, an object, or a text or 32-bit integer that the callee may replace (by reference).
///
/// A by-reference value points at the caller's variable, which must outlive the call. Across
/// processes the pointed value travels to the callee, and what the callee left there comes back.
class KAVREL_EXPORT Variant
{
public:
    enum class Type : std::uint8_t {
        Empty,
        Int16,
        Int32,
        Bool,
        Text,
        Object,
        TextReference,
        Int32Reference,
    };

    Variant() = default;
    Variant(std::int16_t number);
    Variant(std::int32_t number);
    Variant(bool truth);
    Variant(QString text);
    /// Null stays an object, with no object in it.
    Variant(ComponentPtr<IComponent> object);

    template<typename Interface>
    Variant(const ComponentPtr<Interface>& object)
        : Variant(ComponentPtr<IComponent>(object.get()))
    {}

    // A pointer would otherwise become a truth value.
    Variant(const char*) = delete;
    Variant(const void*) = delete;

    static Variant reference(QString* text);
    static Variant reference(std::int32_t* number);

    Type type() const { return Type(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }

    /// Integers and truth values convert to each other (true is -1, as automation has it), and
    /// a by-reference integer gives its current value; anything else gives 0.
    std::int32_t toInt32() const;
    std::int16_t toInt16() const { return std::int16_t(toInt32()); }
    bool toBool() const { return toInt32() != 0; }
    /// The text, also behind a reference; empty for anything else.
    QString toText() const;
    /// Null for anything but an object.
    ComponentPtr<IComponent> toObject() const;

    template<typename Interface>
    ComponentPtr<Interface> toObject() const
    {
        return toObject().as<Interface>();
    }

    /// The caller's variable; null when this is not a reference of that kind.
    QString* textReference() const;
    std::int32_t* int32Reference() const;

private:
    std::variant<std::monostate, std::int16_t, std::int32_t, bool, QString,
                 ComponentPtr<IComponent>, QString*, std::int32_t*>
        m_value;
};

} // namespace platform

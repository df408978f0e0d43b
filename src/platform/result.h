#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

/// Marks an error where its type alone would not tell it from a value.
template<typename Error>
struct Failure
{
    Error error;
};

template<typename Error>
Failure(Error) -> Failure<Error>;

/// A value, or the reason why there is none. A function returns either one directly.
template<typename Value, typename Error>
class [[nodiscard]] Result
{
public:
    Result(Value value)
        : m_content(std::in_place_index<0>, std::move(value))
    {}

    Result(Failure<Error> failure)
        : m_content(std::in_place_index<1>, std::move(failure.error))
    {}

    Result(Error error) requires(!std::is_same_v<Value, Error>)
        : m_content(std::in_place_index<1>, std::move(error))
    {}

    explicit operator bool() const { return m_content.index() == 0; }

    Value& value() & { return std::get<0>(m_content); }
    const Value& value() const& { return std::get<0>(m_content); }
    Value value() && { return std::get<0>(std::move(m_content)); }
    Value valueOr(Value fallback) const { return *this ? value() : std::move(fallback); }

    Value& operator*() & { return value(); }
    const Value& operator*() const& { return value(); }
    Value operator*() && { return std::move(*this).value(); }
    Value* operator->() { return &value(); }
    const Value* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(m_content); }

private:
    std::variant<Value, Error> m_content;
};

/// Success, which is `{}`, or the reason for a failure.
template<typename Error>
class [[nodiscard]] Result<void, Error>
{
public:
    Result() = default;

    Result(Error error)
        : m_error(std::move(error))
    {}

    explicit operator bool() const { return !m_error; }
    const Error& error() const { return m_error.value(); }

private:
    std::optional<Error> m_error;
};

} // namespace platform

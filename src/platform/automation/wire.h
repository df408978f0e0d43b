#pragma once

// The messages that two processes exchange over an automation connection. Each is one message of
// the pipe: a kind byte, then its fields, little-endian. Texts are a 32-bit count of UTF-16 units
// and the units.

#include "platform/automation/automationcodes.h"
#include "platform/automation/variant.h"
#include "platform/guid.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <variant>

namespace platform::wire {

/// Whose object a reference names, seen from the process that sends it.
enum class Owner : std::uint8_t {
    None,
    Sender,
    Receiver,
};

struct ObjectReference
{
    Owner owner = Owner::None;
    std::uint32_t id = 0;
};

/// A Variant as it travels: an object as a reference, a by-reference value as its value.
struct Value
{
    Variant::Type type = Variant::Type::Empty;
    std::int32_t number = 0;
    QString text;
    ObjectReference object;
};

/// Sent first by both ends. The endpoint tells processes apart for as long as they run.
struct Hello
{
    QByteArray endpoint;
};

/// Asks for a new object of a class that the receiver publishes.
struct Create
{
    std::uint32_t call = 0;
    Guid classId;
};

/// Calls a member of one of the receiver's objects.
struct Call
{
    std::uint32_t call = 0;
    std::uint32_t object = 0;
    std::int32_t member = 0;
    QList<Value> arguments;
};

/// What a by-reference argument held when the member returned.
struct Output
{
    std::uint16_t index = 0;
    Value value;
};

/// Answers a Create or a Call.
struct Reply
{
    std::uint32_t call = 0;
    HResult result = 0;
    Value value;
    QList<Output> outputs;
};

/// The sender holds `count` fewer references to one of the receiver's objects.
struct Release
{
    std::uint32_t object = 0;
    std::uint32_t count = 0;
};

using Message = std::variant<Hello, Create, Call, Reply, Release>;

inline constexpr qsizetype kEndpointSize = 16;
/// More than any member takes; a longer list is refused before anything is made of it.
inline constexpr qsizetype kMostArguments = 64;

QByteArray encode(const Message& message);

/// None for anything that is not one whole message, to the last byte.
std::optional<Message> decode(const QByteArray& bytes);

} // namespace platform::wire

#pragma once

// What the converter and the program that started it say to each other over a
// platform::MessagePipe. The converter sends; every message gets exactly one reply.

#include <QString>

#include <cstdint>

namespace converterpipe {

enum class PipeMessageType : std::int32_t {
    Hello = 0,
    /// `value`: 0 to 100.
    Percentage = 1,
    /// `value`: the code; `text`: the description.
    Error = 2,
    /// `value`: 100.
    End = 3,
    /// `value`: the media engine's status.
    Status = 4,
    /// `value`: the position; `value2`: the source's duration.
    Position = 5,

    // Replies, of which only the type counts.
    Ack = 6,
    Cancel = 7,
    Quit = 8,
};

struct PipeMessage
{
    /// What is missing from a short record reads as zeros.
    static PipeMessage decode(QByteArrayView record);

    /// The record of 2064 bytes, with the first 1024 units of the text.
    QByteArray encode() const;

    PipeMessageType type = PipeMessageType::Hello;
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    QString text;
};

} // namespace converterpipe

#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class SharedSection;
}

namespace bookmarks::exchange {

inline constexpr std::size_t kMailboxSize = 102400;
/// The section less the length field.
inline constexpr std::uint32_t kMailboxCapacity = 102396;

/// The one payload at a time between engine and extension: a little-endian 32-bit length and
/// that many bytes of UTF-8, in a section of 102,400 bytes. The side that wrote a payload does
/// not touch the mailbox until the other has taken it, so no lock is needed.
class KAVREL_EXPORT CMailbox
{
public:
    /// The extension's: made under the global name, else the local one. Null when neither works.
    static std::unique_ptr<CMailbox> Create();
    /// The engine's: the section that the extension made, global name first.
    static std::unique_ptr<CMailbox> Open();
    ~CMailbox();

    /// Writes the length and the bytes: 0, or E_FAIL for a payload beyond the capacity.
    std::int32_t Put(const QByteArray& payload);
    /// Takes the payload out and zeroes what it held: 0, or the out-of-memory result (and
    /// nothing taken) for a length beyond the capacity.
    std::int32_t Take(QByteArray* payload);
    /// Fills the whole section with zeros.
    void Clear();

private:
    explicit CMailbox(std::unique_ptr<platform::SharedSection> section);

    std::unique_ptr<platform::SharedSection> m_section;
};

/// The payload of bytes as the mailbox holds them, for the readers of outside bytes.
KAVREL_EXPORT std::int32_t TakePayload(const QByteArray& mailbox, QByteArray* payload);

} // namespace bookmarks::exchange

#pragma once

#include "syncmodel/bytes/bytestream.h"

#include <QString>

#include <cstdint>

namespace logml {

/// How a content is stored: as UTF-8, or in the system code page.
enum class Content { Utf8, Ansi };

/// Writes LogML elements in either form: WBXML, where every content is one opaque item, or XML
/// text, where every content is CDATA and the whole text is UTF-8.
class ElementWriter
{
public:
    ElementWriter(syncmodel::CByteStream& out, bool binary)
        : m_out(out)
        , m_binary(binary)
    {}

    void open(std::uint8_t token);
    void close(std::uint8_t token);
    /// An element without content.
    void marker(std::uint8_t token);
    void child(std::uint8_t token, const QString& text, Content content);
    void number(std::uint8_t token, std::int32_t value);

private:
    syncmodel::CByteStream& m_out;
    bool m_binary;
};

/// WBXML's OPAQUE item: its token, the length, the bytes.
void AppendOpaque(syncmodel::CByteStream& out, const syncmodel::CByteStream& bytes);
/// The 33 bytes that start every LogML document and log file.
syncmodel::CByteStream LogMLHeader();

inline constexpr std::uint8_t kWbxmlEnd = 0x01;
inline constexpr std::uint8_t kWbxmlOpaque = 0xC3;
inline constexpr std::uint8_t kWbxmlContent = 0x40;

} // namespace logml

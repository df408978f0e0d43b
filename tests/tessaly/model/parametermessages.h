#pragma once

#include <QByteArray>

#include <string>

namespace tessalytest {

using namespace std::string_literals;

/// One body entry whose content type is in its general form; every part of it is short.
inline std::string bodyEntry(const std::string& contentType, const std::string& contentId,
                             const std::string& data)
{
    const std::string length(1, char(contentType.size()));
    const std::string type = (contentType.size() < 0x1F ? length : "\x1F" + length) + contentType;
    const std::string headers = type + "\xC0\"<" + contentId + ">\0"s;
    return char(headers.size()) + (char(data.size()) + headers) + data;
}

/// A received message of the text "hét" in ISO-8859-1, t.txt, and the picture photo.png, of
/// fewer than 128 octets. Their charset and names are coded, or named by text as some phones
/// write them.
inline QByteArray messageWithParameters(bool namedByText, const QByteArray& png)
{
    const std::string text = namedByText ? "text/plain\0Charset\0iso-8859-1\0name\0t.txt\0"s
                                         : "\x83\x81\x84\x85t.txt\0"s;
    const std::string picture =
        namedByText ? "image/png\0NAME\0\"photo.png\0"s : "\xA0\x85photo.png\0"s;
    const std::string message = "\x8C\x84\x98T1\0\x8D\x92\x89\x0E\x80+1/TYPE=PLMN\0"
                                "\x96Pictures\0\x84\xA3\x02"s
                                + bodyEntry(text, "t1", "h\xE9t")
                                + bodyEntry(picture, "p1", png.toStdString());
    return QByteArray::fromStdString(message);
}

} // namespace tessalytest

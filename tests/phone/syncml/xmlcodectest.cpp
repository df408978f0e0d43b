// The phone's XML reader keeps an item's bytes as the server sent them, so that their count is the
// one the server declared.

#include "virtualphone/syncml/codec/codec.h"

#include <gtest/gtest.h>

using namespace virtualphone::syncml;

namespace {

QByteArray dataOf(const QByteArray& body)
{
    const QByteArray message =
        "<?xml version=\"1.0\"?>\r\n<SyncML xmlns=\"SYNCML:SYNCML1.2\"\r\n  a='x>y'>\r\n"
        "<SyncBody>\r\n<Data>"
        + body + "</Data>\r\n</SyncBody></SyncML>\r\n";
    const std::optional<Element> root = decodeXml(message);
    EXPECT_TRUE(root);
    return root ? root->textAt("SyncBody/Data") : QByteArray();
}

TEST(XmlCodec, TextKeepsEveryCarriageReturnAsSent)
{
    const struct
    {
        QByteArray sent;
        QByteArray read;
    } cases[] = {
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n", "a\rb\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"x&amp;\r\n&#13;y", "x&\r\n\ry"},
        {"<![CDATA[BEGIN:VCARD\r\nN:a\rb\r\n]]>", "BEGIN:VCARD\r\nN:a\rb\r\n"},
        {"<![CDATA[\r]]>\r\n<![CDATA[<&>]]>", "\r\r\n<&>"},
        {"<!-- a\r\ncomment -->z\r", "z\r"},
    };
    for (const auto& [sent, read] : cases)
        EXPECT_EQ(dataOf(sent), read) << sent.toStdString();
}

} // namespace

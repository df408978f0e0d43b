/*
 * Checks that rostik::splitVCards cuts a file into its cards with their bytes as they stand, and
 * drops what lies between them. The table covers places where END:VCARD belongs to a value or to
 * an inner card, and cards that lack their end. The second half feeds one text in several
 * encodings and expects the same UTF-8 cards from each.
 */
#include "rostik/files/vcardfile.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// `lines` goes in as it is, so a property in it has to bring its own line end; otherwise END:VCARD
// would join it.
QByteArray card(const QByteArray& name, const QByteArray& lines = {})
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + name + "\r\n" + lines + "END:VCARD\r\n";
}

TEST(VCardFile, SplitsIntoTheCardsAsTheyStand)
{
    // The = at a line's end continues the value, so END:VCARD= is still text of the note.
    const QByteArray quoted = "NOTE;ENCODING=QUOTED-PRINTABLE:one=\r\nEND:VCARD=\r\n=0D=0Atwo\r\n";
    // The leading space makes the second line a continuation of NOTE.
    const QByteArray folded = "NOTE:one\r\n END:VCARD\r\n";
    const QByteArray picture = "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n/9j/4AAQ\r\nSkZJRg==\r\n\r\n";
    // The inner card has an END:VCARD of its own; the outer card ends at the second one.
    const QByteArray agent = "AGENT:\r\n" + card("Agent");
    const struct
    {
        const char* what;
        QByteArray file;
        QByteArrayList cards;
    } cases[] = {
        {"one", card("A"), {card("A")}},
        {"three, with lines between",
         "x\r\n" + card("A") + "\r\n" + card("B") + card("C") + "y",
         {card("A"), card("B"), card("C")}},
        {"line ends of one kind",
         QByteArray(card("A") + card("B")).replace("\r\n", "\n"),
         {QByteArray(card("A")).replace("\r\n", "\n"),
          QByteArray(card("B")).replace("\r\n", "\n")}},
        {"any case",
         "begin:vcard\r\nN:A\r\nend:VCard\r\n",
         {"begin:vcard\r\nN:A\r\nend:VCard\r\n"}},
        {"quoted-printable", card("A", quoted) + card("B"), {card("A", quoted), card("B")}},
        {"folded", card("A", folded) + card("B"), {card("A", folded), card("B")}},
        {"Base64", card("A", picture) + card("B"), {card("A", picture), card("B")}},
        {"an agent", card("A", agent) + card("B"), {card("A", agent), card("B")}},
        {"one cut short",
         "BEGIN:VCARD\r\nN:A\r\n" + card("B"),
         {"BEGIN:VCARD\r\nN:A\r\n", card("B")}},
        {"one that the file ends in",
         card("A") + "BEGIN:VCARD\r\nN:B",
         {card("A"), "BEGIN:VCARD\r\nN:B"}},
        {"none", "not a card", {}},
    };
    for (const auto& [what, file, cards] : cases)
        EXPECT_EQ(rostik::splitVCards(file), cards) << what;

    // Whatever the file's text, its cards come in UTF-8, without a byte order mark.
    const QString text =
        u"BEGIN:VCARD\r\nN:Åse\r\nEND:VCARD\r\n"_qs + QString::fromLatin1(card("B"));
    const QByteArrayList cards{"BEGIN:VCARD\r\nN:\xC3\x85se\r\nEND:VCARD\r\n", card("B")};
    const QStringEncoder::Encoding encodings[] = {QStringEncoder::Utf8, QStringEncoder::Utf16LE,
                                                  QStringEncoder::Utf16BE, QStringEncoder::Utf32LE};
    for (const auto encoding : encodings) {
        const QByteArray marked = QStringEncoder(encoding, QStringEncoder::Flag::WriteBom)(text);
        EXPECT_EQ(rostik::splitVCards(marked), cards) << int(encoding);
    }
    // With no mark, the encoding has to be told from the bytes: BEGIN starts as 42 00 45 00.
    const QByteArray unmarked = QStringEncoder(QStringEncoder::Utf16LE)(text);
    EXPECT_EQ(rostik::splitVCards(unmarked), cards);
}

} // namespace

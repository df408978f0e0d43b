#pragma once

#include <QByteArrayList>

namespace rostik {

/// The cards of a vCard file, each BEGIN:VCARD ... END:VCARD block as it stands in the file,
/// with its line ends. Lines of a card that fold, or that a quoted-printable or Base64 value goes
/// on over, never end it; a card given as the value of another's AGENT stays inside that one.
/// A card that a new one begins in before it has ended, or that the file ends in, is a block of
/// its own, which will not read. Whatever lies between the cards is left out.
/// A file in 16 or 32-bit text gives its cards in UTF-8, and one in UTF-8 gives them without its
/// byte order mark.
QByteArrayList splitVCards(const QByteArray& file);

} // namespace rostik

#pragma once

#include "phone/api/codes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace phone {
struct CA_DATA_CONTACT;
}

namespace harvane {

/// What the counter under a text message shows: characters left in the last part, and parts.
struct MessageCount
{
    int charsLeft = 0;
    int parts = 1;
};

/// How the phone sends a text: in its 7-bit alphabet, or in Unicode.
enum class MessageCoding { SevenBit, Unicode };

/// 7-bit while every code unit is at most U+0080, one of the alphabet's letters above it or the
/// euro sign; the first other code unit makes the text Unicode.
MessageCoding messageCoding(const QString& text);

/// Counts a message as the phone sends it, in its coding, with its blanks at both ends left out.
MessageCount countMessage(const QString& text);

/// The number of a recipient entry: what stands between its last '<' and the '>' after it, or
/// the whole entry; trimmed. "Anna <+999>" gives "+999".
QString recipientNumber(const QString& entry);

/// The numbers of a recipient line, one per entry between the ';'; entries without a number
/// are left out.
QStringList recipientNumbers(const QString& recipientText);

/// One entry per number of a contact: its name as `shortenName` makes it fit, then " <number>".
/// A ';' in the name is left out, since it would divide the entry in a recipient line.
QStringList contactEntries(const phone::CA_DATA_CONTACT& contact,
                           const std::function<QString(const QString&)>& shortenName);

} // namespace harvane

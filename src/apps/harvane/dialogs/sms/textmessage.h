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

/// Counts a message as the phone sends it: in the 7-bit alphabet while every character is in it,
/// else in Unicode, with its blanks at both ends left out.
MessageCount countMessage(const QString& text);

/// The number of a recipient entry: what stands between its last '<' and the '>' after it, or
/// the whole entry; trimmed. "Anna <+999>" gives "+999".
QString recipientNumber(const QString& entry);

/// The numbers of a recipient line, one per entry between the ';'; entries without a number
/// are left out.
QStringList recipientNumbers(const QString& recipientText);

/// Writes one copy of `text` per number into the phone's outbox and commits them together. 0
/// when every copy was written and committed; otherwise the first failure, and a failed write
/// commits nothing. Blocks until the phone has answered: never on the GUI thread.
phone::Code sendTextMessage(const QString& serial, const QStringList& numbers, const QString& text);

/// One entry per number of a contact: its name as `shortenName` makes it fit, then " <number>".
/// A ';' in the name is left out, since it would divide the entry in a recipient line.
QStringList contactEntries(const phone::CA_DATA_CONTACT& contact,
                           const std::function<QString(const QString&)>& shortenName);

} // namespace harvane

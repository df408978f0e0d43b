#pragma once

// E-mail as it travels in SyncML: an RFC 822 message whose headers also say its folder and whether
// it was read, inside an OMA DS e-mail object in SyncML 1.2.

#include "virtualphone/content/items.h"

namespace virtualphone::syncml {

struct FiledEmail
{
    Email email;
    std::uint32_t folder = kEmailInbox;
};

QByteArray writeMessage(const FiledEmail& mail);
/// Nothing for text that has no header block.
std::optional<FiledEmail> readMessage(QByteArrayView text);

QByteArray writeEmailObject(const FiledEmail& mail);
/// Also takes a bare message.
std::optional<FiledEmail> readEmailObject(QByteArrayView data);

} // namespace virtualphone::syncml

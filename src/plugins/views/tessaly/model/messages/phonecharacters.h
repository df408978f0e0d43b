#pragma once

#include <QChar>
#include <QStringView>

/// The phone's own character set: a character up to U+0080 always fits, and so does one of the
/// further characters that the phone can send without Unicode. Names of attachments keep to it too.
namespace tessaly {

bool isPhoneCharacter(QChar character);
/// Counts twice in a text that is not sent as Unicode.
bool isExtensionCharacter(QChar character);
/// Whether some character of the text is outside the phone character set.
bool needsUnicode(QStringView text);

} // namespace tessaly

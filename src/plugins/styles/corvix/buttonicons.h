#pragma once

#include <QHash>
#include <QIcon>

namespace corvix {

/// `text` without its mnemonic ampersands; a doubled one leaves one.
QString stripMnemonic(QString text);

/// `text` in the user's language, as buttons show it.
QString buttonText(const char* text, const char* disambiguation = nullptr);

/// The icons that buttons show in place of well-known texts, by the translated text.
QHash<QString, QIcon> loadButtonIcons();

/// Translated texts that borrow the icon of another.
QHash<QString, QString> loadAliasTexts();

} // namespace corvix

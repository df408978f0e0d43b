#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace quenlo2 {

/// The character after the first "&" of a menu text, in lower case. An escaped "&&" counts as
/// a plain character, never as a mark. None when the text marks no character.
std::optional<QChar> MnemonicOf(const QString& text);

/// The text as drawn: the marks gone, "&&" as one "&", the shortcut after a tab kept with a
/// blank before it.
QString PlainMenuText(const QString& text);

} // namespace quenlo2

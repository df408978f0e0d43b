#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace platform::msi {

using Properties = QHash<QString, QString>;

/// The properties of a command line: NAME=value or NAME="value", where "" stands for a quote.
/// None when a word is no such pair.
std::optional<Properties> parseProperties(const QString& commandLine);

/// A value written for a command line: quoted when it holds a blank or a quote.
QString quotePropertyValue(const QString& value);

/// Replaces each [name] of `text` by what `lookup` gives for the name, as formatted texts do:
/// "[INSTALLDIR]bin" or "[#HelloFile]". "[\x]" stands for x. Brackets left open stay as they are.
QString formatText(const QString& text, const std::function<QString(const QString&)>& lookup);

/// The conditions that the layer can decide: empty (true), NAME, NOT NAME, each perhaps in
/// parentheses. A property counts as set when it is not empty. None for any other condition.
std::optional<bool> evaluateCondition(const QString& condition, const Properties& properties);

} // namespace platform::msi

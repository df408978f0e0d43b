#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace harvane {

/// How a message is measured: the width of a word, and a word elided at its right end to a width.
struct TextMeasure
{
    std::function<int(const QString&)> width;
    std::function<QString(const QString&, int)> elide;
};

/// A message as the message box shows it, and the box's width for it.
struct MessageLayout
{
    QString text;
    /// The box's new width, or -1 when it keeps its own.
    int width = -1;
};

/// With a link in the text, a blank after every "/a>" and every '>' right after a double quote,
/// so that link markup does not stick to its neighbouring words.
QString separateLinkMarkup(const QString& text);

/// The words of what a reader sees of a rich text: the runs between white space, outside tags.
QStringList visibleWords(const QString& text);

/// Replaces `word` by `replacement` wherever it stands outside a tag.
QString replaceOutsideTags(const QString& text, const QString& word, const QString& replacement);

/// Fits a message into a box `boxWidth` wide that may grow to `maximumWidth`: the widest visible
/// word widens the box to it and a margin, or, where it does not fit even then, is elided in
/// every place where it occurs. Tags are never measured or elided, so links stay whole.
MessageLayout layoutMessage(const QString& text, const TextMeasure& measure, int boxWidth,
                            int maximumWidth);

} // namespace harvane

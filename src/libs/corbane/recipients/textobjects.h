#pragma once

#include "platform/export.h"

#include <QTextCharFormat>

class QTextDocument;
class QTextEdit;

namespace corbane {

/// Recipients and attachments that a text field shows as indivisible objects: each character of
/// object n carries the number n, which is never 0. The fields differ in what a number stands for
/// and in how they read typed text back; they share how an object is drawn and found.
enum class TextObjectLook { Plain, Underlined };

KAVREL_EXPORT QTextCharFormat textObjectFormat(int number,
                                               TextObjectLook look = TextObjectLook::Plain);
/// 0 for a character that belongs to no object.
KAVREL_EXPORT int textObjectNumber(const QTextCharFormat& format);
/// The object of the character before `position`; 0 for none, or when the position lies outside
/// the document.
KAVREL_EXPORT int textObjectBefore(const QTextDocument& document, int position);

/// The height of a field that shows its document's lines, at most `maximumLines` of them in its
/// font, with its frame; and whether the document has more lines than that.
struct FittedHeight
{
    int height = 0;
    bool overflows = false;
};
KAVREL_EXPORT FittedHeight fittedHeight(const QTextEdit& field, const QTextDocument& document,
                                        int maximumLines);

} // namespace corbane

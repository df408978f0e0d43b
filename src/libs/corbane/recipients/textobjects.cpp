#include "corbane/recipients/textobjects.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace corbane {

namespace {
constexpr int kNumberProperty = QTextFormat::UserProperty;
}

QTextCharFormat textObjectFormat(int number, TextObjectLook look)
{
    QTextCharFormat format;
    format.setProperty(kNumberProperty, number);
    if (look == TextObjectLook::Underlined)
        format.setFontUnderline(true);
    return format;
}

int textObjectNumber(const QTextCharFormat& format)
{
    return format.intProperty(kNumberProperty);
}

int textObjectBefore(const QTextDocument& document, int position)
{
    if (position < 0 || position >= document.characterCount())
        return 0;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    return cursor.position() == position ? textObjectNumber(cursor.charFormat()) : 0;
}

FittedHeight fittedHeight(const QTextEdit& field, const QTextDocument& document, int maximumLines)
{
    const int lineHeight = qMax(1, field.fontMetrics().height());
    const int textHeight = document.size().toSize().height();
    int lines = textHeight / lineHeight;
    const int rest = textHeight - lines * lineHeight;
    const bool overflows = lines > maximumLines;
    if (overflows)
        lines = maximumLines;
    return {lineHeight * lines + rest + 2 * field.frameWidth(), overflows};
}

} // namespace corbane

#include "harvane/widgets/wordwrapbutton.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace harvane {
namespace {

/// A last line wider than this is broken at its middle.
constexpr int kWidestLastLine = 103;
/// What each word costs beyond its own and a blank's width.
constexpr int kWordGap = 2;
constexpr int kHeightMargin = 4;

} // namespace

WordWrapButton::WordWrapButton(QWidget* parent)
    : QPushButton(parent)
{}

void WordWrapButton::setWrappedText(const QString& text)
{
    const QFontMetrics metrics(font());
    const int available = width();
    const int blank = metrics.horizontalAdvance(u' ');
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));

    QString line;
    QString result;
    int lineWidth = 0;
    int lineCount = 0;
    for (const QString& word : text.split(whiteSpace)) {
        const int wordWidth = metrics.horizontalAdvance(word);
        if (lineWidth + blank + wordWidth < available) {
            line += word + u' ';
            lineWidth += wordWidth + blank + kWordGap;
            continue;
        }
        result += line.trimmed() + u'\n';
        ++lineCount;
        line = word + u' ';
        lineWidth = wordWidth;
    }
    if (metrics.horizontalAdvance(line) > kWidestLastLine)
        line.insert(line.size() / 2, u'\n');
    result += line;
    ++lineCount;
    setText(result);

    const int needed = metrics.height() * lineCount;
    if (height() < needed) {
        setMinimumHeight(needed + kHeightMargin);
        resize(width(), needed + kHeightMargin);
    }
}

} // namespace harvane

#include "harvane/statuspane/statustext.h"

#include "harvane/statuspane/statuspane.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace harvane {

namespace {

struct Placeholder
{
    const char* markup;
    const char* word;
};

/// Markup that the line breaking keeps as one word of its own, and the word it stands for.
constexpr std::array<Placeholder, 7> kPlaceholders = {{
    {"<a href=\"update\">", "@1"},
    {"<a href=\"justshow\">", "@0"},
    {"<a href=\"phone\">", "@2"},
    {"</a>", "@3"},
    {"<br>", "@4"},
    {"<p>", "@5"},
    {"</p>", "@6"},
}};

constexpr char kLineBreak[] = "<br/>";
constexpr char kParagraphBreak[] = "@4";

QString toPlaceholders(QString text)
{
    text.replace(u'\n', u' ');
    text.replace(QLatin1String(kLineBreak), QLatin1String(" "));
    for (const Placeholder& placeholder : kPlaceholders)
        text.replace(QLatin1String(placeholder.markup),
                     QLatin1String(" ") + QLatin1String(placeholder.word) + QLatin1String(" "));
    return text.trimmed();
}

QString fromPlaceholders(QString text)
{
    for (const Placeholder& placeholder : kPlaceholders)
        text.replace(QLatin1String(placeholder.word), QLatin1String(placeholder.markup));
    return text;
}

/// Cuts every word wider than the line into halves until each piece fits.
QStringList splitWideWords(QStringList words, int maxWidth, const QFontMetrics& metrics)
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i < words.size(); ++i) {
            const QString word = words.at(i);
            if (word.size() < 2 || metrics.horizontalAdvance(word) <= maxWidth)
                continue;
            const int half = int(word.size() / 2);
            words[i] = word.left(half);
            words.insert(i + 1, word.mid(half));
            changed = true;
        }
    }
    return words;
}

/// The width that the placeholders of `text` take, which the markup they stand for does not.
int placeholderWidth(const QString& text, const QFontMetrics& metrics)
{
    int width = 0;
    for (const Placeholder& placeholder : kPlaceholders) {
        const QString word = QLatin1String(placeholder.word);
        width += metrics.horizontalAdvance(word) * int(text.count(word));
    }
    return width;
}

QString breakInMiddle(QString text)
{
    return text.insert(text.size() / 2, QLatin1String(kLineBreak));
}

QString fillLines(const QStringList& words, int maxWidth, const QFontMetrics& metrics)
{
    QString result;
    QString line;
    int allowance = 0;
    const int blank = metrics.horizontalAdvance(u' ');
    for (const QString& word : words) {
        allowance = placeholderWidth(word, metrics) + placeholderWidth(line, metrics);
        const bool fits =
            metrics.horizontalAdvance(line) - allowance + blank + metrics.horizontalAdvance(word)
                <= maxWidth
            && word != QLatin1String(kParagraphBreak);
        if (fits) {
            line += word + u' ';
            continue;
        }
        result += line.trimmed();
        result += word == QLatin1String(kParagraphBreak) ? QLatin1String("<br>")
                                                         : QLatin1String(kLineBreak);
        line = metrics.horizontalAdvance(word) > maxWidth ? breakInMiddle(word) : word;
        line += u' ';
    }
    if (metrics.horizontalAdvance(line) - allowance > maxWidth)
        line = breakInMiddle(line);
    return result + line;
}

/// Right-to-left texts lose their full stops: those of the last line only when it has any.
QString withoutFullStops(QString text)
{
    const qsizetype lastBreak = text.lastIndexOf(QLatin1String(kLineBreak));
    if (lastBreak >= 0 && text.indexOf(u'.', lastBreak) >= 0) {
        QString lastLine = text.mid(lastBreak);
        lastLine.remove(u'.');
        return text.left(lastBreak) + lastLine;
    }
    return text.remove(u'.');
}

} // namespace

QString formatStatusText(const QString& text, int maxWidth, const QFontMetrics& metrics,
                         bool rightToLeft)
{
    if (text.trimmed().isEmpty())
        return text;

    const QString head = QellStatusPane::frameHead();
    const QString tail = QellStatusPane::frameTail();
    const bool hasHead = text.contains(head);
    const bool hasTail = text.contains(tail);
    QString body = text;
    body.remove(head);
    body.remove(tail);

    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QStringList words = toPlaceholders(body).split(whiteSpace);
    words = splitWideWords(words, maxWidth, metrics);

    QString result = fromPlaceholders(fillLines(words, maxWidth, metrics));
    if (hasHead)
        result.prepend(head);
    if (hasTail)
        result.append(tail);
    return rightToLeft ? withoutFullStops(result) : result;
}

} // namespace harvane

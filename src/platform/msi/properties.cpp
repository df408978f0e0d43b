/*
 * Turns installer property text into values and back. Command lines become a table of names and
 * values, and single values can be quoted for such a line again. Conditions are decided against
 * that table, while bracketed names in formatted texts are resolved through a callback from the
 * caller. No state is kept between calls, and input that the parser or the condition check cannot
 * take gives no result at all, not a partial one.
 */
#include "platform/msi/properties.h"

#include <QRegularExpression>

namespace platform::msi {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

/// A value at `position`, quoted or plain, and the position after it.
QString readValue(const QString& text, qsizetype& position)
{
    QString value;
    // Inside quotes a doubled quote yields one quote and a single one ends the value, so "a ""b"""
    // gives a "b". Without a closing quote the value runs to the end of the text.
    if (position < text.size() && text[position] == u'"') {
        ++position;
        while (position < text.size()) {
            if (text[position] == u'"') {
                if (position + 1 < text.size() && text[position + 1] == u'"') {
                    value += u'"';
                    position += 2;
                    continue;
                }
                ++position;
                break;
            }
            value += text[position++];
        }
        return value;
    }
    while (position < text.size() && !isBlank(text[position]))
        value += text[position++];
    return value;
}

bool isPropertyName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

std::optional<Properties> parseProperties(const QString& commandLine)
{
    Properties properties;
    qsizetype position = 0;
    for (;;) {
        while (position < commandLine.size() && isBlank(commandLine[position]))
            ++position;
        if (position >= commandLine.size())
            return properties;
        const qsizetype equals = commandLine.indexOf(u'=', position);
        if (equals < 0)
            return std::nullopt;
        // The name is all the text before the next equals sign, so stray words fail the name
        // check: A=1 B C=2 gives the name B C, whose blank rejects the whole line.
        const QString name = commandLine.mid(position, equals - position);
        if (!isPropertyName(name))
            return std::nullopt;
        position = equals + 1;
        // readValue moves the position past the value, ready for the next pair. A name given twice
        // keeps its last value.
        properties.insert(name, readValue(commandLine, position));
    }
}

QString quotePropertyValue(const QString& value)
{
    // An empty value is quoted too, as a pair of quotes.
    if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'"')
        && !value.contains(u'\t'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString formatText(const QString& text, const std::function<QString(const QString&)>& lookup)
{
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(u'[', position);
        if (open < 0) {
            result += text.mid(position);
            break;
        }
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0) {
            result += text.mid(position);
            break;
        }
        // The text that lookup returns is appended without being scanned again, so brackets inside
        // it stay literal.
        result += text.mid(position, open - position);
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.startsWith(u'\\') && name.size() == 2)
            result += name[1];
        else
            result += lookup(name);
        position = close + 1;
    }
    return result;
}

std::optional<bool> evaluateCondition(const QString& condition, const Properties& properties)
{
    QString text = condition.trimmed();
    // (A) OR (B) also loses its outer characters; the rest, A) OR (B, is then refused by the name
    // check.
    while (text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty())
        return true;

    bool negated = false;
    // A blank must follow NOT, so NOTHING is still read as a property name.
    static const QRegularExpression notWord(QStringLiteral("^NOT\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = notWord.match(text);
    if (match.hasMatch()) {
        negated = true;
        text = text.mid(match.capturedLength()).trimmed();
    }
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!name.match(text).hasMatch())
        return std::nullopt;
    const bool set = !properties.value(text).isEmpty();
    return negated ? !set : set;
}

} // namespace platform::msi

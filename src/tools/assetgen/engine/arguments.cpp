/*
 * Turns the words of one statement into typed values. The constructor expands variables and sorts
 * the words into positional arguments and options; the readers then remove whatever they return.
 * `expectAllUsed` therefore has to run after the last reader, or it would reject words still
 * waiting to be read.
 */
#include "assetgen/engine/arguments.h"

#include "assetgen/engine/error.h"

#include <QLinearGradient>

namespace assetgen {

QColor toColor(const QString& text)
{
    if (text == "none")
        return Qt::transparent;
    QColor color(text.section('/', 0, 0));
    if (!color.isValid())
        throw Error(QString("\"%1\" is not a colour").arg(text));
    // "red/50" gives an alpha of 0.5. A percentage outside 0 to 100 is clamped, so "red/150" is
    // simply opaque.
    if (text.contains('/'))
        color.setAlphaF(float(std::clamp(toNumber(text.section('/', 1)) / 100, 0.0, 1.0)));
    return color;
}

namespace {

// `end` is relative to the filled shape: {0, 1} runs from top to bottom, {1, 0} from left to
// right. Stops are evenly spaced, so three colours sit at 0, 0.5 and 1. At least two colours are
// needed, or the division is by zero; `brush` sees to that by splitting only at a separator it has
// found.
QBrush toGradient(const QStringList& colors, QPointF end)
{
    QLinearGradient gradient(QPointF(), end);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (qsizetype index = 0; index < colors.size(); ++index)
        gradient.setColorAt(double(index) / double(colors.size() - 1), toColor(colors[index]));
    return gradient;
}

} // namespace

Arguments::Arguments(const Statement& statement, const Variables& variables)
{
    for (const Word& word : statement.words) {
        const QString value = expand(word.value, variables);
        // An option given twice keeps its last value, because the insert replaces the earlier one.
        if (word.key.isEmpty())
            m_arguments.append(value);
        else
            m_options.insert(word.key, value);
    }
}

QString Arguments::next(const QString& what)
{
    if (!hasNext())
        throw Error(QString("the %1 is missing").arg(what));
    return m_arguments.takeFirst();
}

std::optional<QString> Arguments::option(const QString& key)
{
    if (!m_options.contains(key))
        return std::nullopt;
    return m_options.take(key);
}

double Arguments::number(const QString& key, double fallback)
{
    const auto text = option(key);
    return text ? toNumber(*text) : fallback;
}

bool Arguments::flag(const QString& key)
{
    const QString text = option(key).value_or("no");
    if (text != "yes" && text != "no")
        throw Error(QString("\"%1\" must be yes or no").arg(key));
    return text == "yes";
}

QColor Arguments::color(const QString& key)
{
    return toColor(option(key).value_or("none"));
}

QBrush Arguments::brush(const QString& key)
{
    const QString text = option(key).value_or("none");
    if (text == "none")
        return Qt::NoBrush;
    // Colons are looked for first, so a text with both separators is split at the colons alone.
    if (text.contains(':'))
        return toGradient(text.split(':'), {0, 1});
    if (text.contains('>'))
        return toGradient(text.split('>'), {1, 0});
    return toColor(text);
}

void Arguments::expectAllUsed() const
{
    if (hasNext())
        throw Error(QString("unexpected argument \"%1\"").arg(m_arguments.first()));
    if (!m_options.isEmpty())
        throw Error(QString("unknown option \"%1\"").arg(m_options.firstKey()));
}

QSizeF toSize(const QString& text)
{
    // For "24" the first and the last part are the same element, which makes the square.
    const QStringList sides = text.split('x');
    const QSizeF size(toNumber(sides.first()), toNumber(sides.last()));
    if (sides.size() > 2 || size.isEmpty())
        throw Error(QString("\"%1\" is not a size").arg(text));
    return size;
}

} // namespace assetgen

/*
 * Cuts the command line into options, one per call of NextOption, with m_position as the only
 * state that moves between calls. The position ends behind the closing quote, so a slash inside a
 * quoted value does not start an option. FromArguments builds text in this form and escapes quotes
 * the way NextOption resolves them.
 */
#include "installer/config/commandlinetokenizer.h"

namespace installer {
namespace {

bool isSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

CCommandLineTokenizer::CCommandLineTokenizer(const QString& commandLine)
    : m_text(commandLine)
{}

QString CCommandLineTokenizer::FromArguments(const QStringList& arguments)
{
    QStringList options;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(u'/'))
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        if (equals < 0) {
            options.append(argument);
            continue;
        }
        QString value = argument.mid(equals + 1);
        // A value still in its own quotes is kept as it is; the size test keeps a lone quote from
        // counting as both ends. /O=A="b" has a value that does not start with a quote and becomes
        // /O="A=\"b\"", which NextOption reads back as A="b".
        if (!(value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2))
            value = u'"' + value.replace(u'"', QStringLiteral("\\\"")) + u'"';
        options.append(argument.left(equals + 1) + value);
    }
    return options.join(u' ');
}

int CCommandLineTokenizer::NextOption(QString& name, QStringList& values, int maxValues)
{
    name.clear();
    values.clear();
    const qsizetype slash = m_text.indexOf(u'/', m_position);
    if (slash < 0) {
        m_position = m_text.size();
        return -1;
    }
    m_position = slash + 1;
    while (m_position < m_text.size() && m_text[m_position] != u'=' && !isSpace(m_text[m_position]))
        name += m_text[m_position++].toUpper();

    if (m_position >= m_text.size() || m_text[m_position] != u'='
        || m_position == m_text.size() - 1) {
        // This may step one past the end; the next indexOf then finds nothing and the position is
        // set to the size again.
        ++m_position;
        return 0;
    }
    ++m_position; // "="
    if (m_text[m_position] != u'"') {
        ++m_position;
        return -1;
    }
    ++m_position;
    QString value;
    while (m_position < m_text.size()) {
        const QChar c = m_text[m_position++];
        if (c == u'\\' && m_position < m_text.size() && m_text[m_position] == u'"') {
            value += u'"';
            ++m_position;
        } else if (c == u';') {
            // Empty values are dropped: "A;;B" gives two values, while "" gives none and returns
            // 0.
            if (!value.isEmpty()) {
                values.append(value);
                value.clear();
                if (values.size() == maxValues)
                    return -2;
            }
        } else if (c == u'"') {
            if (!value.isEmpty())
                values.append(value);
            return int(values.size());
        } else {
            value += c;
        }
    }
    return int(values.size()); // the text ended inside the quotes: the last value is lost
}

} // namespace installer

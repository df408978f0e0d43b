/*
 * Splits a command's words into plain words and options, and holds the helpers for output and
 * files that commands share. Plain words are used up from the front as they are taken, which is
 * how finish() can tell that some are left over; options are only looked up and stay. Bad input
 * ends in a CommandError, so callers need no checks of their own for it.
 */
#include "virtualphone/vphone/command.h"

#include "virtualphone/core/phonestore.h"

#include "platform/atomicfile.h"

#include <QDir>

#include <cstdio>

namespace virtualphone {

Arguments::Arguments(const QStringList& words, const QStringList& options)
{
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString& word = words[index];
        if (!word.startsWith(u"--")) {
            m_words.append(word);
            continue;
        }
        // Only the first = divides name from value: --name=a=b gives the option "name" the value
        // "a=b". Without a =, the next word is the value even if it starts with dashes itself.
        const QString name = word.mid(2).section(u'=', 0, 0);
        if (!options.contains(name))
            throw CommandError(u"unknown option --%1"_qs.arg(name));
        if (word.contains(u'='))
            m_options[name].append(word.section(u'=', 1));
        else if (++index < words.size())
            m_options[name].append(words[index]);
        else
            throw CommandError(u"--%1 needs a value"_qs.arg(name));
    }
}

QString Arguments::next(const QString& what)
{
    if (m_words.isEmpty())
        throw CommandError(u"missing %1"_qs.arg(what));
    return m_words.takeFirst();
}

PhoneState Arguments::nextPhone()
{
    const QString serial = next(u"SERIAL"_qs);
    std::optional<PhoneState> state = loadPhone(serial);
    if (!state)
        throw CommandError(u"there is no phone %1; \"vphone list\" shows them all"_qs.arg(serial));
    return std::move(*state);
}

QStringList Arguments::takeRest()
{
    // Leaves the list empty, so a later finish() passes.
    return std::exchange(m_words, {});
}

void Arguments::finish() const
{
    if (!m_words.isEmpty())
        throw CommandError(u"unexpected argument \"%1\""_qs.arg(m_words.first()));
}

bool Arguments::has(const QString& option) const
{
    return m_options.contains(option);
}

QString Arguments::value(const QString& option, const QString& fallback) const
{
    // When an option is repeated, the last value counts.
    return has(option) ? values(option).last() : fallback;
}

QString Arguments::requiredValue(const QString& option) const
{
    // An option given empty, as in --from=, is present and passes; a caller that needs text must
    // check for it, as runRing does.
    if (!has(option))
        throw CommandError(u"missing --%1"_qs.arg(option));
    return value(option);
}

QStringList Arguments::values(const QString& option) const
{
    return m_options.value(option);
}

int Arguments::number(const QString& option, int fallback) const
{
    return has(option) ? parseNumber(value(option), u"--"_qs + option) : fallback;
}

int parseNumber(const QString& text, const QString& what)
{
    bool isNumber = false;
    // toInt also fails on a number too large for an int, such as 3000000000, so that gets the same
    // error.
    const int number = text.toInt(&isNumber);
    if (!isNumber || number < 0)
        throw CommandError(u"%1 must be a whole number, not \"%2\""_qs.arg(what, text));
    return number;
}

void printLine(const QString& line)
{
    std::puts(line.toUtf8().constData());
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw CommandError(u"cannot make the folder %1"_qs.arg(path));
}

void saveFile(const QString& path, const QByteArray& contents)
{
    makeFolder(QFileInfo(path).path());
    if (!platform::replaceFile(path, contents))
        throw CommandError(u"cannot write %1"_qs.arg(path));
}

} // namespace virtualphone

#include "options.h"

#include "platform/msi/installer.h"
#include "platform/msi/properties.h"

namespace msiexec {
namespace {

bool isSwitch(const QString& argument)
{
    return argument.startsWith(u'/') || argument.startsWith(u'-');
}

/// The letters of a /l switch as a log mode; "+" appends.
void readLogLetters(const QString& letters, Options& options)
{
    options.logMode = platform::msi::kLogError | platform::msi::kLogWarning;
    for (const QChar letter : letters) {
        if (letter == u'+')
            options.logAppend = true;
        else if (letter == u'v' || letter == u'V' || letter == u'*')
            options.logMode |= platform::msi::kLogVerbose;
    }
}

/// Reads the switch at `index`, and the argument it takes; false for one that cannot be read.
bool readSwitch(const QStringList& arguments, qsizetype& index, Options& options, bool& commandSeen)
{
    const QString word = arguments[index].mid(1);
    const QChar letter = word.isEmpty() ? QChar() : word[0].toLower();
    auto takeTarget = [&](Command command, const QString& attached) {
        options.command = command;
        commandSeen = true;
        if (!attached.isEmpty()) {
            options.target = attached;
            return true;
        }
        if (index + 1 >= arguments.size())
            return false;
        options.target = arguments[++index];
        return true;
    };
    if (letter == u'i' && word.size() == 1)
        return takeTarget(Command::Install, {});
    if (letter == u'x')
        return takeTarget(Command::Remove, word.mid(1));
    if (letter == u'f') {
        options.repairModes = word.mid(1);
        return takeTarget(Command::Repair, {});
    }
    if (letter == u'q' || word.compare(u"passive", Qt::CaseInsensitive) == 0) {
        options.quiet = true;
        return true;
    }
    if (word.compare(u"norestart", Qt::CaseInsensitive) == 0)
        return true;
    if (letter == u'l') {
        readLogLetters(word.mid(1), options);
        if (index + 1 >= arguments.size())
            return false;
        options.logPath = arguments[++index];
        return true;
    }
    return false;
}

} // namespace

std::optional<Options> parseOptions(const QStringList& arguments)
{
    Options options;
    bool commandSeen = false;
    QStringList properties;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (isSwitch(argument)) {
            if (!readSwitch(arguments, index, options, commandSeen))
                return std::nullopt;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        properties.append(argument.left(equals) + u'='
                          + platform::msi::quotePropertyValue(argument.mid(equals + 1)));
    }
    if (!commandSeen || options.target.isEmpty())
        return std::nullopt;
    if (options.command == Command::Repair)
        properties.append(QStringLiteral("REINSTALL=ALL"));
    if (options.command == Command::Repair && !options.repairModes.isEmpty())
        properties.append(QStringLiteral("REINSTALLMODE=") + options.repairModes);
    options.properties = properties.join(u' ');
    return options;
}

} // namespace msiexec

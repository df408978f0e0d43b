#pragma once

#include "virtualphone/core/phonestate.h"

#include <QJsonArray>
#include <QStringList>

#include <stdexcept>

namespace virtualphone {

/// Ends a command: the program prints the message and exits with a failure.
class CommandError : public std::runtime_error
{
public:
    explicit CommandError(const QString& message)
        : std::runtime_error(message.toStdString())
    {}
};

/// The words after a command's name. Every accessor throws a CommandError that says what is wrong.
class Arguments
{
public:
    /// `options` names, without dashes, those that the command takes; each is followed by a value.
    Arguments(const QStringList& words, const QStringList& options);

    /// Takes the next word that is no option; `what` names it when it is missing.
    QString next(const QString& what);
    /// Takes the next word as the serial number of an existing phone.
    PhoneState nextPhone();
    QStringList takeRest();
    /// Refuses words that nobody took. Call it before changing anything.
    void finish() const;

    bool has(const QString& option) const;
    QString value(const QString& option, const QString& fallback = {}) const;
    QString requiredValue(const QString& option) const;
    /// Every value of an option that may be repeated.
    QStringList values(const QString& option) const;
    /// A whole number, 0 or more.
    int number(const QString& option, int fallback = 0) const;

private:
    QStringList m_words;
    QMap<QString, QStringList> m_options;
};

/// A whole number, 0 or more; `what` names it in the error.
int parseNumber(const QString& text, const QString& what);

/// The row of `table` whose `name` is `name`; the error lists the choices.
template<typename Table>
const auto& choose(const Table& table, const QString& name, const QString& what)
{
    QStringList names;
    for (const auto& row : table) {
        if (row.name == name)
            return row;
        names.append(QStringView(row.name).toString());
    }
    throw CommandError(u"unknown %1 \"%2\"; choose from %3"_qs.arg(what, name, names.join(u", ")));
}

/// A row of the table in commands.cpp.
struct Command
{
    QString name;
    QString synopsis;
    QString description;
    QStringList options;
    void (*run)(Arguments& arguments);
};

/// A row of the table of what `vphone dump` shows, in commands.cpp.
struct Dump
{
    QString name;
    QJsonArray (*read)(const PhoneState& phone);
};

const std::vector<Command>& commands();
const std::vector<Dump>& dumps();

/// Writes a line to the standard output.
void printLine(const QString& line);

// These make the folders that are missing on the way, and throw a CommandError when they fail.
void makeFolder(const QString& path);
void saveFile(const QString& path, const QByteArray& contents);

} // namespace virtualphone

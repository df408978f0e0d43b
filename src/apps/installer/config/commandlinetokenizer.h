#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace installer {

/// One pass over the installer's command line: each option is "/", a name and optionally "="
/// with values in one pair of quotes, separated by ";". Names come in upper case; values as given,
/// since here folders and files keep their case.
class CCommandLineTokenizer
{
public:
    explicit CCommandLineTokenizer(const QString& commandLine);

    /// The command line of a program's arguments, without the program: the shell took the quotes
    /// away, so every value is quoted again, a quote in it written as \".
    static QString FromArguments(const QStringList& arguments);

    /// The number of values of the next option, or -1 when the text is used up or a value list
    /// has no opening quote, -2 after a tenth value ended by ";".
    int NextOption(QString& name, QStringList& values, int maxValues = 10);

private:
    QString m_text;
    qsizetype m_position = 0;
};

} // namespace installer

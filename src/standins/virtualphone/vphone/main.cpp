#include "phone/api/content.h"
#include "virtualphone/vphone/command.h"

#include <QCoreApplication>

#include <cstdio>

using namespace virtualphone;

namespace {

bool isHelp(const QString& word)
{
    return word == u"--help" || word == u"-h";
}

void printHelp(const Command& command)
{
    printLine(u"vphone %1 %2"_qs.arg(command.name, command.synopsis).trimmed());
    for (const QString& line : command.description.split(u'\n'))
        printLine(u"    "_qs + line);
}

void printHelp()
{
    printLine(u"Makes and handles the virtual phones that the suite's programs work with."_qs);
    for (const Command& command : commands()) {
        printLine({});
        printHelp(command);
    }
    printLine({});
    printLine(
        u"A phone lists every item of a folder to the programs, but for a quick listing of"_qs);
    printLine(
        u"a message folder (list option 4): that gives the folder's %1 newest messages."_qs.arg(
            phone::kQuickListLength));
}

void run(QStringList words)
{
    if (words.isEmpty())
        throw CommandError(u"missing a command; \"vphone --help\" lists them"_qs);
    if (isHelp(words.first()))
        return printHelp();

    const Command& command = choose(commands(), words.takeFirst(), u"command"_qs);
    if (isHelp(words.value(0)))
        return printHelp(command);
    Arguments arguments(words, command.options);
    command.run(arguments);
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    try {
        run(QCoreApplication::arguments().mid(1));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vphone: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

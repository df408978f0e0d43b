// kavrel-reg: reads and writes the suite's registry from the command line.

#include "platform/registry.h"

#include <cstdio>

using platform::RegistryPath;

namespace {

enum Exit { Success = 0, Failure = 1, WrongUse = 2 };

constexpr const char* kUsage = R"(Usage: kavrel-reg get KEY NAME
       kavrel-reg set KEY NAME VALUE [--dword]
       kavrel-reg delete KEY [NAME]
       kavrel-reg list KEY

A KEY is written like 'HKCU\Software\Kavrel\Portmoot', and starts with HKCU, HKLM or HKCR.
The NAME '' is the key's default value. "list" prints each value's name, a tab, and the value.
)";

Exit fail(const QString& reason, Exit code = Failure)
{
    std::fprintf(stderr, "kavrel-reg: %s\n", qUtf8Printable(reason));
    return code;
}

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(", ");
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("(%1)").arg(value.typeName());
}

Exit get(const RegistryPath& path, const QStringList& words)
{
    const QVariant value = path.registry.value(path.key, words[0]);
    if (!value.isValid())
        return fail(QStringLiteral("there is no value \"%1\"").arg(words[0]));
    std::puts(qUtf8Printable(textOf(value)));
    return Success;
}

Exit set(const RegistryPath& path, const QStringList& words)
{
    QVariant value = words[1];
    if (words.size() > 2) {
        if (words[2] != "--dword")
            return fail("unknown option " + words[2], WrongUse);
        bool isNumber = false;
        value = words[1].toUInt(&isNumber, words[1].startsWith("0x") ? 16 : 10);
        if (!isNumber)
            return fail(QStringLiteral("\"%1\" is not a 32-bit number").arg(words[1]), WrongUse);
    }
    return path.registry.setValue(path.key, words[0], value) ? Success : Failure;
}

Exit remove(const RegistryPath& path, const QStringList& words)
{
    if (words.isEmpty()) {
        if (!path.registry.hasKey(path.key))
            return fail("there is no such key");
        return path.registry.removeKey(path.key) ? Success : fail("the key cannot be deleted");
    }
    if (!path.registry.value(path.key, words[0]).isValid())
        return fail(QStringLiteral("there is no value \"%1\"").arg(words[0]));
    return path.registry.removeValue(path.key, words[0]) ? Success : Failure;
}

Exit list(const RegistryPath& path, const QStringList&)
{
    if (!path.registry.hasKey(path.key))
        return fail("there is no such key");
    for (const QString& name : path.registry.valueNames(path.key))
        std::puts(qUtf8Printable(name + '\t' + textOf(path.registry.value(path.key, name))));
    return Success;
}

struct Command
{
    const char* name;
    /// How many words follow the key.
    int fewestWords;
    int mostWords;
    Exit (*run)(const RegistryPath& path, const QStringList& words);
};

constexpr Command kCommands[] = {
    {"get", 1, 1, get},
    {"set", 2, 3, set},
    {"delete", 0, 1, remove},
    {"list", 0, 0, list},
};

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments(argv + 1, argv + argc);
    if (arguments == QStringList{"--help"} || arguments == QStringList{"-h"}) {
        std::fputs(kUsage, stdout);
        return Success;
    }

    const qsizetype wordCount = arguments.size() - 2;
    for (const Command& command : kCommands) {
        if (arguments.value(0) != command.name || wordCount < command.fewestWords
            || wordCount > command.mostWords)
            continue;
        const auto path = RegistryPath::parse(arguments[1]);
        if (!path)
            return fail("a key starts with HKCU, HKLM or HKCR", WrongUse);
        return command.run(*path, arguments.mid(2));
    }
    std::fputs(kUsage, stderr);
    return WrongUse;
}

#include "platform/registrydefaults.h"

#include "platform/complaint.h"

namespace platform {
namespace {

RegistryValue parseValue(const QString& text)
{
    const QLatin1String numberMark("dword:");
    if (text.startsWith(numberMark))
        return {RegistryValue::Kind::Number, text.mid(numberMark.size()).toUInt(nullptr, 0)};
    return {RegistryValue::Kind::TextWithSuiteFolder, text};
}

} // namespace

QList<RegistryDefault> parseRegistryDefaults(const QString& text)
{
    QList<RegistryDefault> defaults;
    std::optional<RegistryPath> path;
    for (const QString& rawLine : text.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;

        if (line.startsWith('[') && line.endsWith(']')) {
            path = RegistryPath::parse(line.mid(1).chopped(1));
        } else if (path && line.contains('=')) {
            const QString name = line.section('=', 0, 0).trimmed();
            defaults.append({*path, name == '@' ? QString() : name,
                             parseValue(line.section('=', 1).trimmed())});
        } else {
            complainOnce(QStringLiteral("Not understood in registry.defaults: ") + line);
        }
    }
    return defaults;
}

} // namespace platform

#include "glimmet/viewers/registryhelper.h"

namespace glimmet {

bool CRegistry::ReadString(const platform::Registry& part, const QString& key, const QString& name,
                           QString& text, const QString& manufacturer)
{
    QString path = key;
    if (!manufacturer.isEmpty())
        path.replace(u"%ws"_qs, manufacturer);
    const std::optional<QString> value = part.string(path, name);
    if (!value || value->size() > kMaximumLength)
        return false;
    text = *value;
    return true;
}

} // namespace glimmet

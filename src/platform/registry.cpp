#include "platform/registry.h"

#include "platform/registrystore.h"

namespace platform {
namespace {

template<typename Type>
std::optional<Type> ifOfType(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Type>())
        return std::nullopt;
    return value.value<Type>();
}

} // namespace

QVariant Registry::value(const QString& key, const QString& name) const
{
    return RegistryStore::current()->value(RegistryStore::keyOf(m_part, key), name);
}

std::optional<QString> Registry::string(const QString& key, const QString& name) const
{
    return ifOfType<QString>(value(key, name));
}

std::optional<std::uint32_t> Registry::number(const QString& key, const QString& name) const
{
    // What Settings stored as an int or a bool counts as a number too.
    const QVariant found = value(key, name);
    if (found.typeId() == QMetaType::Int || found.typeId() == QMetaType::Bool)
        return found.toUInt();
    return ifOfType<uint>(found);
}

std::optional<QByteArray> Registry::binary(const QString& key, const QString& name) const
{
    return ifOfType<QByteArray>(value(key, name));
}

bool Registry::setValue(const QString& key, const QString& name, const QVariant& value) const
{
    return RegistryStore::current()->setValue(RegistryStore::keyOf(m_part, key), name, value);
}

bool Registry::setString(const QString& key, const QString& name, const QString& text) const
{
    return setValue(key, name, text);
}

bool Registry::setNumber(const QString& key, const QString& name, std::uint32_t number) const
{
    return setValue(key, name, number);
}

bool Registry::setBinary(const QString& key, const QString& name, const QByteArray& bytes) const
{
    return setValue(key, name, bytes);
}

bool Registry::hasKey(const QString& key) const
{
    const RegistryStore::Key path = RegistryStore::keyOf(m_part, key);
    if (RegistryStore::current()->hasKey(path))
        return true;
    const auto store = RegistryStore::currentVolatile(false);
    return store && store->hasKey(path);
}

QStringList Registry::subkeys(const QString& key) const
{
    const RegistryStore::Key path = RegistryStore::keyOf(m_part, key);
    QStringList names = RegistryStore::current()->subkeys(path);
    if (const auto store = RegistryStore::currentVolatile(false)) {
        for (const QString& name : store->subkeys(path)) {
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
        names.sort(Qt::CaseInsensitive);
    }
    return names;
}

QStringList Registry::valueNames(const QString& key) const
{
    return RegistryStore::current()->valueNames(RegistryStore::keyOf(m_part, key));
}

bool Registry::createKey(const QString& key, Lifetime lifetime) const
{
    const RegistryStore::Key path = RegistryStore::keyOf(m_part, key);
    if (lifetime == Lifetime::Volatile)
        return RegistryStore::currentVolatile(true)->createKey(path);
    return RegistryStore::current()->createKey(path);
}

bool Registry::removeValue(const QString& key, const QString& name) const
{
    return RegistryStore::current()->removeValue(RegistryStore::keyOf(m_part, key), name);
}

bool Registry::removeKey(const QString& key) const
{
    const RegistryStore::Key path = RegistryStore::keyOf(m_part, key);
    const auto store = RegistryStore::currentVolatile(false);
    if (store && !store->removeKey(path))
        return false;
    return RegistryStore::current()->removeKey(path);
}

bool Registry::removeInstalledDefaults()
{
    return RegistryStore::current()->removeInstalledDefaults();
}

bool Registry::isWritable() const
{
    return RegistryStore::current()->isWritable();
}

std::optional<RegistryPath> RegistryPath::parse(const QString& text)
{
    const QString top = text.section('\\', 0, 0).toUpper();
    const QString key = text.section('\\', 1);
    if (top == "HKCU" || top == "HKEY_CURRENT_USER")
        return RegistryPath{Registry::user(), key};
    if (top == "HKLM" || top == "HKEY_LOCAL_MACHINE")
        return RegistryPath{Registry::machine(), key};
    if (top == "HKCR" || top == "HKEY_CLASSES_ROOT")
        return RegistryPath{Registry::user(), "Software\\Classes\\" + key};
    return std::nullopt;
}

} // namespace platform

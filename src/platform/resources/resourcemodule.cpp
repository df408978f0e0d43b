#include "platform/resources/resourcemodule.h"

#include "platform/resolver.h"
#include "platform/resources/rccfile.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr std::array kTypeNames{u"STRING", u"PNG",    u"GIF",  u"JPEG",       u"HTML",
                                u"TTF",    u"DIALOG", u"MENU", u"ACCELERATOR"};

/// Larger files are refused before they are read: no module of the suite comes near.
constexpr qint64 kLargestModule = qint64(1) << 30;

std::optional<QByteArray> readWhole(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestModule)
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

} // namespace

/// Every module mounted in this process, by its file's canonical path. Neither the list nor a
/// module is ever destroyed: code anywhere may hold their paths and bytes until the end.
class ResourceModuleMounts
{
public:
    static ResourceModuleMounts& instance()
    {
        static ResourceModuleMounts& mounts = *new ResourceModuleMounts;
        return mounts;
    }

    const ResourceModule* mount(const QString& fileName)
    {
        const QString key = QFileInfo(fileName).canonicalFilePath();
        if (key.isEmpty())
            return nullptr;
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_modules.find(key); found != m_modules.end())
            return found->second;

        // Read once into memory, so that no later change of the file reaches what Qt reads.
        std::optional<QByteArray> content = readWhole(key);
        if (!content || !rcc::isSound(*content))
            return nullptr;
        const QString root = QStringLiteral("/kavrel-modules/%1").arg(m_modules.size() + 1);
        auto* module = new ResourceModule(key, ':' + root, std::move(*content));
        if (!QResource::registerResource(
                reinterpret_cast<const uchar*>(module->m_content.constData()), root)) {
            delete module;
            return nullptr;
        }
        m_modules.emplace(key, module);
        return module;
    }

private:
    std::mutex m_mutex;
    std::map<QString, const ResourceModule*> m_modules;
};

QString resourceTypeName(ResourceType type)
{
    return QString::fromUtf16(kTypeNames[static_cast<std::size_t>(type)]);
}

ResourceModule::ResourceModule(QString fileName, QString root, QByteArray content)
    : m_fileName(std::move(fileName))
    , m_root(std::move(root))
    , m_content(std::move(content))
{}

const ResourceModule* ResourceModule::load(const QString& path)
{
    const QString fileName = findPath(path);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return nullptr;
    return ResourceModuleMounts::instance().mount(fileName);
}

bool ResourceModule::isModule(QByteArrayView bytes)
{
    return rcc::isSound(bytes);
}

QString ResourceModule::path(ResourceType type, std::uint32_t id) const
{
    const QString entry = m_root + '/' + resourceTypeName(type) + '/' + QString::number(id);
    const QResource resource(entry);
    return resource.isValid() && resource.data() != nullptr ? entry : QString();
}

std::optional<QByteArray> ResourceModule::data(ResourceType type, std::uint32_t id) const
{
    const QResource resource(m_root + '/' + resourceTypeName(type) + '/' + QString::number(id));
    if (!resource.isValid() || resource.data() == nullptr)
        return std::nullopt;
    // The module is never unmounted, and its entries are never compressed.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

std::optional<QString> ResourceModule::string(std::uint32_t id) const
{
    const std::optional<QByteArray> bytes = data(ResourceType::String, id);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<DialogTemplate> ResourceModule::dialog(std::uint32_t id) const
{
    const std::optional<QByteArray> bytes = data(ResourceType::Dialog, id);
    return bytes ? readDialogTemplate(*bytes) : std::nullopt;
}

std::optional<Menu> ResourceModule::menu(std::uint32_t id) const
{
    const std::optional<QByteArray> bytes = data(ResourceType::Menu, id);
    return bytes ? readMenu(*bytes) : std::nullopt;
}

std::optional<AcceleratorTable> ResourceModule::accelerators(std::uint32_t id) const
{
    const std::optional<QByteArray> bytes = data(ResourceType::Accelerator, id);
    return bytes ? readAccelerators(*bytes) : std::nullopt;
}

} // namespace platform

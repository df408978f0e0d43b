#include "platform/resources/resourcemodule.h"

#include "platform/resolver.h"
#include "platform/resources/elfsection.h"
#include "platform/resources/rccfile.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr std::array kTypeNames{u"STRING",      u"PNG",   u"GIF",    u"JPEG",
                                u"HTML",        u"TTF",   u"DIALOG", u"MENU",
                                u"ACCELERATOR", u"TABLE", u"BINARY", u"DLG_PNG"};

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

std::optional<ResourceType> typeNamed(QStringView name)
{
    for (std::size_t index = 0; index < kTypeNames.size(); ++index) {
        if (name == QStringView(kTypeNames[index]))
            return static_cast<ResourceType>(index);
    }
    return std::nullopt;
}

/// The id that an entry's name is, written as QString::number() writes it.
std::optional<std::uint32_t> idNamed(QStringView name)
{
    bool isNumber = false;
    const std::uint32_t id = name.toUInt(&isNumber);
    if (!isNumber || QString::number(id) != name)
        return std::nullopt;
    return id;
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
        const QString file = QFileInfo(fileName).canonicalFilePath();
        return file.isEmpty() ? nullptr : mount(file, file, &readWhole);
    }

    const ResourceModule* mountEmbedded(const QString& fileName)
    {
        const QString file = QFileInfo(fileName).canonicalFilePath();
        if (file.isEmpty())
            return nullptr;
        return mount(file + QStringLiteral("#embedded"), file,
                     [](const QString& path) { return readElfSection(path, kResourceSection); });
    }

private:
    const ResourceModule*
    mount(const QString& key, const QString& file,
          const std::function<std::optional<QByteArray>(const QString&)>& read)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_modules.find(key); found != m_modules.end())
            return found->second;

        // Read once into memory, so that no later change of the file reaches what Qt reads.
        std::optional<QByteArray> content = read(file);
        if (!content || !rcc::isSound(*content))
            return nullptr;
        const QString root = QStringLiteral("/kavrel-modules/%1").arg(m_modules.size() + 1);
        auto* module = new ResourceModule(file, ':' + root, std::move(*content));
        if (!QResource::registerResource(
                reinterpret_cast<const uchar*>(module->m_content.constData()), root)) {
            delete module;
            return nullptr;
        }
        if (m_modules.empty())
            std::atexit(&ResourceModuleMounts::unmountAtExit);
        m_modules.emplace(key, module);
        return module;
    }

    /// At exit Qt drops its list of mounts without freeing them, which a leak checker reports;
    /// they are taken down just before. Qt's list was made before this was registered, so it is
    /// still there, and the modules themselves stay.
    static void unmountAtExit()
    {
        ResourceModuleMounts& mounts = instance();
        const std::lock_guard lock(mounts.m_mutex);
        for (const auto& [key, module] : mounts.m_modules) {
            QResource::unregisterResource(
                reinterpret_cast<const uchar*>(module->m_content.constData()),
                module->m_root.mid(1));
        }
    }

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
{
    for (const rcc::File& file : rcc::files(m_content)) {
        const QStringView path(file.path);
        const qsizetype slash = path.indexOf(u'/');
        const std::optional<ResourceType> type =
            typeNamed(path.first(std::max<qsizetype>(slash, 0)));
        const std::optional<std::uint32_t> id = idNamed(path.sliced(slash + 1));
        if (slash > 0 && type && id && !m_entries.contains(keyOf(*type, *id)))
            m_entries.insert(keyOf(*type, *id), file.content);
    }
}

std::uint64_t ResourceModule::keyOf(ResourceType type, std::uint32_t id)
{
    return (std::uint64_t(type) << 32) | id;
}

const ResourceModule* ResourceModule::load(const QString& path)
{
    const QString fileName = findPath(path);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return nullptr;
    return ResourceModuleMounts::instance().mount(fileName);
}

const ResourceModule* ResourceModule::loadEmbedded(const QString& path)
{
    const QString fileName = findPath(path);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return nullptr;
    return ResourceModuleMounts::instance().mountEmbedded(fileName);
}

bool ResourceModule::isModule(QByteArrayView bytes)
{
    return rcc::isSound(bytes);
}

QString ResourceModule::path(ResourceType type, std::uint32_t id) const
{
    if (!m_entries.contains(keyOf(type, id)))
        return {};
    return m_root + '/' + resourceTypeName(type) + '/' + QString::number(id);
}

std::optional<QByteArray> ResourceModule::data(ResourceType type, std::uint32_t id) const
{
    const QByteArrayView* found = m_entries.find(keyOf(type, id));
    if (!found)
        return std::nullopt;
    // The module is never unmounted, so its bytes can be handed out where they lie.
    return QByteArray::fromRawData(found->data(), found->size());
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

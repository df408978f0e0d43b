#include "extensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

using namespace browserhost;

namespace vbrowser {

namespace {

/// An entry of the extensions folder: a folder, or a file that names one.
QString extensionFolderOf(const QFileInfo& entry)
{
    if (entry.isDir())
        return entry.absoluteFilePath();
    QFile pointer(entry.absoluteFilePath());
    if (!pointer.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(pointer.readAll()).trimmed();
}

} // namespace

std::vector<LoadedExtension> LoadExtensions(const QString& extensionsFolder, QStringList* problems)
{
    std::vector<LoadedExtension> loaded;
    const QFileInfoList entries =
        QDir(extensionsFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString folder = extensionFolderOf(entry);
        QFile manifest(QDir(folder).filePath(u"manifest.json"_qs));
        if (folder.isEmpty() || !manifest.open(QIODevice::ReadOnly)) {
            problems->append(entry.fileName() + u": no manifest"_qs);
            continue;
        }
        const QString library =
            QJsonDocument::fromJson(manifest.readAll()).object().value(u"library").toString();
        auto opened = platform::Library::load(QDir(folder).filePath(library));
        if (!opened) {
            problems->append(entry.fileName() + u": "_qs + opened.error());
            continue;
        }
        auto* const* module =
            static_cast<const ModuleDescriptor* const*>(opened->symbol("NSModule"));
        if (!module || !*module || (*module)->version != 1) {
            problems->append(entry.fileName() + u": no module"_qs);
            continue;
        }
        loaded.push_back({folder, std::move(*opened), *module});
    }
    return loaded;
}

std::vector<nsISupports*> CreateCategory(const std::vector<LoadedExtension>& loaded,
                                         const char* category)
{
    std::vector<nsISupports*> made;
    for (const LoadedExtension& extension : loaded) {
        const ModuleDescriptor& module = *extension.module;
        for (const CategoryEntry* entry = module.categories; entry && entry->category; ++entry) {
            if (std::strcmp(entry->category, category) != 0)
                continue;
            const nsID* cid = nullptr;
            for (const ContractEntry* contract = module.contracts; contract && contract->contract;
                 ++contract) {
                if (std::strcmp(contract->contract, entry->value) == 0)
                    cid = contract->cid;
            }
            for (const ClassEntry* type = module.classes; cid && type && type->cid; ++type) {
                void* instance = nullptr;
                if (*type->cid == *cid && type->constructor
                    && type->constructor(nullptr, kSupportsId, &instance) == NS_OK && instance)
                    made.push_back(static_cast<nsISupports*>(instance));
            }
        }
    }
    return made;
}

} // namespace vbrowser

#pragma once

#include "platform/registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::msi {

class Journal;

/// Writes registry values and keys with their old state kept in the journal first.
class RegistryWriter
{
public:
    explicit RegistryWriter(Journal& journal)
        : m_journal(journal)
    {}

    bool setValue(const Registry& registry, const QString& key, const QString& name,
                  const QVariant& value);
    bool createKey(const Registry& registry, const QString& key);
    bool removeValue(const Registry& registry, const QString& key, const QString& name);
    /// Removes a key that holds no values and no keys; true when it is gone.
    bool removeEmptyKey(const Registry& registry, const QString& key);
    /// Removes a key with the values directly in it.
    bool removeKeyWithValues(const Registry& registry, const QString& key);

private:
    Journal& m_journal;
};

/// What the product database keeps of one installed product.
struct ProductRecord
{
    QString productCode;
    QString upgradeCode;
    QString version;
    QString name;
    QString publisher;
    QString language;
    QString installSource;
    QString packageName;
    QString installLocation;
    QString localPackage;
    /// The copies of the transforms that it was installed with, kept beside its database for a
    /// repair, in the order they apply.
    QStringList transforms;
    QString installDate;
    /// The properties of the command line it was installed with, which a repair uses again.
    QString properties;
    /// Everything it wrote, to remove it again: files, the folders it made (parents first),
    /// registry values and keys as "machine" or "user", a tab, the key, a tab and the name.
    QStringList files;
    QStringList folders;
    QStringList values;
    QStringList keys;
    /// Each component's code, a tab and the path of its key file.
    QStringList components;
};

QString productKey(const QString& productCode);
QString uninstallKey(const QString& productCode);
QString upgradeKey(const QString& upgradeCode);

/// The canonical form of a code: upper case, in braces. Empty for a text that is no GUID.
QString normalizedCode(const QString& code);

std::optional<ProductRecord> readProduct(const QString& productCode);
bool writeProduct(const ProductRecord& record, RegistryWriter& writer);
bool removeProduct(const ProductRecord& record, RegistryWriter& writer);

/// The folder where the layer keeps its copies of installed packages.
QString packageCacheFolder();

/// The folder where the layer keeps the pictures of one product's menu entries.
QString productIconFolder(const QString& productCode);

} // namespace platform::msi

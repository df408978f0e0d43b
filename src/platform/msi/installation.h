#pragma once

#include "platform/msi/journal.h"
#include "platform/msi/packagedatabase.h"
#include "platform/msi/productdatabase.h"
#include "platform/msi/properties.h"
#include "platform/msi/session.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform::msi {

/// Writes one package onto the machine: its folders, files, registry values and menu entries,
/// and its record in the product database, all in one journal. Replaces the older products that
/// its Upgrade table finds.
class Installation
{
public:
    Installation(Session& session, Journal& journal);

    /// With `repair` the product may be installed already, and is written again in full.
    std::uint32_t run(const PackageDatabase& package, const Properties& commandLine, bool repair);

private:
    std::uint32_t refuseWhatCannotRun();
    std::uint32_t findRelatedProducts();
    std::uint32_t checkLaunchConditions();
    std::uint32_t planComponents();
    std::uint32_t removeExistingProducts();
    void takeOverFolders(const ProductRecord& replaced);
    std::uint32_t createFolders();
    std::uint32_t installFiles();
    std::uint32_t writeFile(const QString& target, const QByteArray& data);
    std::uint32_t writeRegistryValues();
    std::uint32_t createShortcuts();
    std::uint32_t installIcon(const QString& name, QString* path);
    std::uint32_t registerProduct();
    std::uint32_t cacheDatabase();
    bool makeFolder(const QString& path);
    bool sequenceHas(const QString& action) const;
    QString format(const QString& text) const;
    QString lookup(const QString& name) const;
    std::uint32_t cancelledOr(std::uint32_t result) const;

    Session& m_session;
    Journal& m_journal;
    RegistryWriter m_writer;
    const PackageDatabase* m_package = nullptr;
    Properties m_properties;
    Properties m_commandLine;
    bool m_repair = false;
    QHash<QString, QString> m_directories;
    /// File key to target path.
    QHash<QString, QString> m_filePaths;
    QHash<QString, QString> m_componentPaths;
    ProductRecord m_record;
    /// The files of the record, to find one without a search.
    QSet<QString> m_recordedFiles;
    QStringList m_replacedProducts;
};

/// Removes everything that the record says its product wrote; folders only when they are empty.
std::uint32_t removeProductFromMachine(const ProductRecord& record, Session& session,
                                       Journal& journal);

/// The text of the menu entry that a shortcut becomes; `icon` is the path of its picture, or empty.
QString desktopEntryText(const QString& name, const QString& description, const QString& program,
                         const QString& arguments, const QString& workingFolder,
                         const QString& icon = {});

} // namespace platform::msi

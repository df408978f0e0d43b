// The add-ons that the web update offers, shown in the grid before they are installed. Each is
// recorded in the settings file, so that it is offered again after a restart until it has been
// installed at its version or the web update no longer offers it.

#include "harvane/grid/applicationlistmodel.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/webupdate/updatehandler.h"
#include "platform/msi/results.h"

#include <QFileInfo>

#include <algorithm>

namespace harvane {

namespace {

constexpr char kGenericAddonImage[] = ":/generic_addon.PNG";
/// The suite's video program is part of the suite: its record is never touched.
constexpr char kVideoProgram[] = "Kavrel Flickwell";
constexpr char kSectionPrefix[] = "Addon_";
constexpr char kDisplayName[] = "DisplayName";
constexpr char kUpgradeCode[] = "UpgradeCode";
constexpr char kIcon[] = "Icon";
constexpr char kDownloadSource[] = "DownloadSrc";
constexpr char kVersion[] = "Version";

/// The record's section. Its own prefix keeps a server's name from naming one of the launcher's
/// sections; the list separates sections by commas, so a name's commas do not stand in it.
QString sectionOf(const QString& displayName)
{
    return QLatin1String(kSectionPrefix) + QString(displayName).replace(u',', u'_');
}

QString recordValue(QellSettings& settings, const QString& section, const char* key)
{
    return settings.values(section, QLatin1String(key));
}

/// The recorded sections, each a whole entry of the list.
QStringList recordedSections(QellSettings& settings)
{
    QStringList sections =
        settings.values(QLatin1String(kFakeAddons), QLatin1String(kFakeAddonsList))
            .split(u',', Qt::SkipEmptyParts);
    for (QString& section : sections)
        section = section.trimmed();
    sections.removeAll(QString());
    return sections;
}

void writeRecordedSections(QellSettings& settings, const QStringList& sections)
{
    settings.setValue(QLatin1String(kFakeAddons), QLatin1String(kFakeAddonsList),
                      sections.join(u','));
}

void dropRecord(QellSettings& settings, const QString& section)
{
    QStringList sections = recordedSections(settings);
    sections.removeAll(section);
    writeRecordedSections(settings, sections);
    settings.removeSection(section);
}

/// Whether a recorded add-on is still to be offered: not installed, or installed at an older
/// version than the one recorded.
bool isStillOffered(const QString& upgradeCode, const QString& version)
{
    QString installed;
    switch (QellUtil::relatedProductVersion(upgradeCode, &installed)) {
    case platform::msi::kSuccess:
        return QellUtil::isNewerVersion(version, installed);
    case platform::msi::kNoMoreItems:
    case platform::msi::kInvalidParameter:
        return true;
    default:
        return false;
    }
}

void setHandlersNotice(bool show)
{
    if (QellUpdateHandler* handler = QellUtil::updateHandler())
        handler->setUpdateNotice(show);
}

} // namespace

void QellApplicationListModel::addFakeAddon(const QString& displayName,
                                            const QString& downloadSource, const QString& iconPath,
                                            const QString& version, const QString& upgradeCode)
{
    auto item = std::make_unique<QellApplicationListItem>();
    item->program = downloadSource;
    const QImage image = QFileInfo(iconPath).isFile() ? QImage(iconPath) : QImage();
    item->icon = image.isNull() ? QImage(QLatin1String(kGenericAddonImage)) : image;
    item->centeredIcon = item->icon;
    item->title = displayName;
    item->description = displayName;
    item->isAddon = true;
    item->isWebLink = true;
    item->isFakeAddon = true;
    if (insertAddon(item.get()))
        item.release();

    QellSettings* settings = QellUtil::settings();
    if (!settings)
        return;
    const QString section = sectionOf(displayName);
    QStringList sections = recordedSections(*settings);
    if (sections.contains(section))
        settings->removeSection(section);
    else
        sections.append(section);
    writeRecordedSections(*settings, sections);
    settings->setValue(section, QLatin1String(kDisplayName), displayName);
    settings->setValue(section, QLatin1String(kUpgradeCode), upgradeCode);
    settings->setValue(section, QLatin1String(kIcon), iconPath);
    settings->setValue(section, QLatin1String(kDownloadSource), downloadSource);
    settings->setValue(section, QLatin1String(kVersion), version);
}

void QellApplicationListModel::loadFakeAddons()
{
    QellSettings* settings = QellUtil::settings();
    bool offered = false;
    for (const QString& section : settings ? recordedSections(*settings) : QStringList()) {
        const QString name = recordValue(*settings, section, kDisplayName);
        if (name == QLatin1String(kVideoProgram))
            continue;
        const QString version = recordValue(*settings, section, kVersion);
        const QString upgradeCode = recordValue(*settings, section, kUpgradeCode);
        if (version.isEmpty() || !isStillOffered(upgradeCode, version)) {
            dropRecord(*settings, section);
            continue;
        }
        addFakeAddon(name, recordValue(*settings, section, kDownloadSource),
                     recordValue(*settings, section, kIcon), version, upgradeCode);
        offered = true;
    }
    setHandlersNotice(offered);
}

void QellApplicationListModel::clearFakeAddons()
{
    if (QellSettings* settings = QellUtil::settings()) {
        const QStringList sections = recordedSections(*settings);
        for (const QString& section : sections) {
            const QString name = recordValue(*settings, section, kDisplayName);
            dropRecord(*settings, section);
            removeAddon(name);
        }
        if (!sections.isEmpty()) {
            settings->removeSection(QLatin1String(kFakeAddons));
            settings->saveSettings();
        }
    }
    setHandlersNotice(false);
}

void QellApplicationListModel::removeAddon(const QString& title)
{
    const QList<QellApplicationListItem*> items = addons();
    const auto found = std::find_if(items.begin(), items.end(), [&](auto* item) {
        return item->isFakeAddon && item->title == title;
    });
    if (found == items.end())
        return;
    const int row = int(found - items.begin());
    beginRemoveRows(index(1, 0), row, row);
    {
        const std::lock_guard lock(m_addons.mutex);
        m_addons.items.removeAt(row);
    }
    endRemoveRows();
    delete *found;
}

void QellApplicationListModel::resetContentFromWebUpdate()
{
    const QList<QellApplicationListItem*> items = applications();
    const auto offer = std::find_if(items.begin(), items.end(), [](auto* item) {
        return item->key == QLatin1String(kBrollaOfferKey);
    });
    if (offer != items.end()) {
        const int row = int(offer - items.begin());
        beginRemoveRows(index(0, 0), row, row);
        {
            const std::lock_guard lock(m_applications.mutex);
            m_applications.items.removeAt(row);
        }
        endRemoveRows();
        forgetBrollaOffer();
        delete *offer;
    }
    // A thread that scans no folder adds the offer again when it still stands.
    startEnumeration(QString(), false);
}

} // namespace harvane

#include "corbane/filedialogs/phone/phonefilefoldermodel.h"

#include "corbane/filedialogs/phone/phonefilefolderitem.h"
#include "corbane/filedialogs/tree/pathrules.h"

#include <algorithm>

using namespace corbane;

namespace {

bool passes(const QStringList& phoneFilter, const QString& serial)
{
    return phoneFilter.isEmpty() || phoneFilter.contains(serial, Qt::CaseInsensitive);
}

/// The phones whose file system opens. An empty path stands for the first of them.
Exploration explorePhones(const QString& initialPath, const QStringList& phoneFilter,
                          bool foldersOnly, const std::stop_token& stop)
{
    const QStringList parts = splitPhonePath(initialPath);
    Exploration found;
    for (const phone::Device& device : phone::connectedDevices().valueOr({})) {
        if (stop.stop_requested())
            break;
        if (!passes(phoneFilter, device.serial) || !phone::FileSession::open(device.serial))
            continue;
        CFileFolderItem& item =
            *found.places.emplace_back(std::make_unique<CPhoneFileFolderItem>(device));
        if (!found.initialItem && (parts.isEmpty() || parts.first() == device.serial))
            found.initialItem = findInitialItem(item, parts.mid(1), foldersOnly, stop);
    }
    return found;
}

CFileFolderItem::Pointer readPhone(const QString& serial)
{
    const auto manager = phone::DeviceManager::open();
    if (!manager)
        return nullptr;
    const auto device = manager->device(serial);
    return device ? std::make_unique<CPhoneFileFolderItem>(*device) : nullptr;
}

} // namespace

CPhoneFileFolderModel::CPhoneFileFolderModel(QObject* parent, bool foldersOnly, bool showPC,
                                             QStringList phoneFilter)
    : CFileFolderModel(parent, foldersOnly, showPC)
    , m_phoneFilter(std::move(phoneFilter))
{
    connect(&m_deviceWatch, &phone::DeviceWatch::pluggingChanged, this,
            &CPhoneFileFolderModel::followPlugging);
}

void CPhoneFileFolderModel::startExplorers(const QString& initialPath)
{
    const bool leads = !showsPC() || isPhonePath(initialPath);
    runExplorer(std::bind_front(explorePhones, leads ? initialPath : QString(), m_phoneFilter,
                                foldersOnly()),
                leads);
    CFileFolderModel::startExplorers(initialPath);
}

bool CPhoneFileFolderModel::acceptsPlace(const CFileFolderItem& place) const
{
    return !m_departedPhones.contains(place.matchName())
           && !phoneIndex(place.matchName()).isValid();
}

/// Asks the phone layer, since a listing that failed because of an unplugging usually comes
/// before the news of the phone's removal.
bool CPhoneFileFolderModel::isPlaceThere(const QModelIndex& folder) const
{
    if (!dynamic_cast<const CPhoneFileFolderItem*>(itemOf(folder)))
        return true;
    const QString serial =
        folder.data(CFileFolderItem::DevicePathRole).value<StringStringPair>().first;
    if (m_departedPhones.contains(serial) || !m_deviceManager)
        return false;
    const std::vector<phone::Device> devices = m_deviceManager->devices().valueOr({});
    return std::ranges::any_of(
        devices, [&](const phone::Device& device) { return device.serial == serial; });
}

void CPhoneFileFolderModel::followPlugging(const QString& serial, bool pluggedIn)
{
    if (pluggedIn)
        onPhoneConnected(serial);
    else
        onPhoneDisconnected(serial);
}

void CPhoneFileFolderModel::onPhoneConnected(const QString& imei)
{
    m_departedPhones.remove(imei);
    if (!passes(m_phoneFilter, imei) || phoneIndex(imei).isValid())
        return;
    work().start([imei](std::stop_token) { return readPhone(imei); },
                 [this](CFileFolderItem::Pointer item) {
                     if (item && acceptsPlace(*item)) {
                         appendItem({}, std::move(item));
                         emit phoneConnected();
                     }
                 });
}

void CPhoneFileFolderModel::onPhoneDisconnected(const QString& imei)
{
    m_departedPhones.insert(imei);
    if (const QModelIndex row = phoneIndex(imei); row.isValid()) {
        removeItem(row);
        emit phoneDisconnected();
    }
}

QModelIndex CPhoneFileFolderModel::phoneIndex(const QString& imei) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const CFileFolderItem* const item = itemOf(index(row, 0));
        if (item->hasAny(CFileFolderItem::PhoneFlag) && item->matchName() == imei)
            return index(row, 0);
    }
    return {};
}

#pragma once

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "phone/devicemanager.h"

#include <QSet>

/// Adds a top-level row for each connected phone, and follows phones as they come and go. Without
/// the connectivity layer it simply shows none.
class CPhoneFileFolderModel final : public CFileFolderModel, private phone::IDMAPIDeviceNotify
{
public:
    /// `phoneFilter` holds the serial numbers of the phones to show; empty shows all.
    CPhoneFileFolderModel(QObject* parent, bool foldersOnly, bool showPC, QStringList phoneFilter);

private:
    void startExplorers(const QString& initialPath) override;
    bool acceptsPlace(const CFileFolderItem& place) const override;
    bool isPlaceThere(const QModelIndex& folder) const override;

    // Called on the connectivity layer's thread.
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceListUpdated() override {}
    void OnDeviceUpdated(const char16_t*, std::uint32_t) override {}
    void post(void (CPhoneFileFolderModel::*handler)(const QString&), const char16_t* serial);

    void onPhoneConnected(const QString& imei);
    void onPhoneDisconnected(const QString& imei);
    QModelIndex phoneIndex(const QString& imei) const;

    const QStringList m_phoneFilter;
    /// A job may still report a phone that has left meanwhile.
    QSet<QString> m_departedPhones;
    phone::ApiScope m_fileApi{phone::Api::Files};
    phone::Result<phone::DeviceManager> m_deviceManager = phone::DeviceManager::open();
    phone::Registration m_registration;
};

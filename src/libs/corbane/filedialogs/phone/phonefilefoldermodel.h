#pragma once

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "phone/devicemanager.h"
#include "phone/devicewatch.h"

#include <QSet>

/// Adds a top-level row for each connected phone, and follows phones as they come and go. Without
/// the connectivity layer it simply shows none.
class CPhoneFileFolderModel final : public CFileFolderModel
{
public:
    /// `phoneFilter` holds the serial numbers of the phones to show; empty shows all.
    CPhoneFileFolderModel(QObject* parent, bool foldersOnly, bool showPC, QStringList phoneFilter);

private:
    void startExplorers(const QString& initialPath) override;
    bool acceptsPlace(const CFileFolderItem& place) const override;
    bool isPlaceThere(const QModelIndex& folder) const override;

    void followPlugging(const QString& serial, bool pluggedIn);
    void onPhoneConnected(const QString& imei);
    void onPhoneDisconnected(const QString& imei);
    QModelIndex phoneIndex(const QString& imei) const;

    const QStringList m_phoneFilter;
    /// A job may still report a phone that has left meanwhile.
    QSet<QString> m_departedPhones;
    phone::ApiScope m_fileApi{phone::Api::Files};
    phone::Result<phone::DeviceManager> m_deviceManager = phone::DeviceManager::open();
    phone::DeviceWatch m_deviceWatch;
};

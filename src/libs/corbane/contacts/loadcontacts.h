#pragma once

#include "corbane/async/asyncoperation.h"

#include <stop_token>

class CContact;
class CContactGroup;

/// Reads a phone's contacts and then its groups.
///
/// It keeps no objects: it asks its receiver for an empty one, fills it and hands it back. The
/// receiver owns whatever it made, inserted or not. Whatever cannot be read is skipped.
class CAO_LoadContacts : public CAsyncOperation
{
    Q_OBJECT

public:
    using CAsyncOperation::CAsyncOperation;

    /// The flags are those of `CContactManager::Read`.
    void SetParameters(const QString& imei, int flags);

    void run() override;
    void cancel() override;

signals:
    void CreateNewContactInstance(CContact** app_contact);
    void CreateNewContactGroupInstance(CContactGroup** app_group);
    void InsertContact(CContact* ap_contact);
    void InsertContactGroup(CContactGroup* ap_group);
    /// Not emitted by a run that was cancelled, that has no vCard converter, or whose read of the
    /// contacts the phone broke off.
    void Finished();

private:
    /// False when the phone could not be read to the end.
    bool readContacts();
    void readGroups();

    QString m_imei;
    int m_flags = 0;
    std::stop_source m_stop;
};

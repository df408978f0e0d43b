#pragma once

#include "corbane/async/asyncoperation.h"
#include "rostik/model/phone/contactlists.h"

#include <QMutex>
#include <QString>

#include <cstdint>

namespace phone {
class ContentConnection;
}

/// Reads every contact of a phone and, when given a group list, its contact groups, on a worker
/// thread of a CAsyncManager. It also learns whether the phone can store contact pictures.
///
/// What it reads is appended to the lists it was given; their holder reads them only after the
/// signal of that phase has arrived.
class CAOReadContacts : public CAsyncOperation
{
    Q_OBJECT

public:
    CAOReadContacts(CAsyncManager* manager, int dependency, const QString& serial);

    /// A quiet read asks the phone for its quick list and reports no progress.
    void setContactList(SharedContactList contacts, bool quiet);
    /// Groups are read only when a list is set.
    void setGroupList(SharedGroupList groups);

    void run() override;

signals:
    /// 0, or the failure. Not emitted by a run that was cancelled.
    void ContactsEnumerated(quint32 dwErrorCode);
    void ContactGroupsEnumerated(quint32 dwErrorCode);
    /// Once, when the phone told what it can store.
    void ThumbnailSupported(bool bSupported);

private:
    std::uint32_t readContacts();
    void readPictureSupport(const phone::ContentConnection& connection);
    std::uint32_t readGroups();
    void reportProgress(unsigned percent, unsigned& lastReported);
    std::uint32_t listOption() const;

    bool m_quiet = true;
    QMutex m_runLock;
    QString m_serial;
    SharedContactList m_contacts;
    SharedGroupList m_groups;
};

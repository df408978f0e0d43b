#pragma once

#include "phone/contentconnection.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

class CCommitThread;
class CContactsModel;

/// Many changes of the phone's contacts in one write operation, committed on a thread of its own
/// with progress and cancel.
///
/// The caller queues writes and deletes on `BeginOperation`'s handle, then calls `Commit`; the
/// outcome arrives as `CommitFinished`. Progress runs from 20 to 100 per cent during the commit,
/// after the caller's own 0 to 20 while queuing.
class CCaApi : public QObject, public phone::ICAOperationNotify
{
    Q_OBJECT

public:
    CCaApi(QObject* parent, const QString& serial);
    ~CCaApi() override;

    /// Ends an open operation first; null on failure.
    phone::CAOperationHandle BeginOperation();
    std::uint32_t folderId() const { return m_folderId; }
    /// Nothing, and no signal, without an open operation. With `deleting` the model removes the
    /// committed contacts, else it reads them back.
    void Commit(QObject* model, bool deleting, bool refreshGroups);
    void EndOperation();
    /// The running commit stops at its next progress call.
    void Cancel() { m_cancelled = true; }

    phone::Code OnCAOperationNotify(std::uint32_t operation, std::uint32_t current,
                                    std::uint32_t total, std::uint32_t percent,
                                    std::uint32_t reserved) override;

signals:
    void progressStep(qint32 a_iCurrentProgress);
    /// The number of changes that succeeded, and the failure of one that did not.
    void CommitFinished(int iSucceeded, quint32 dwStatus);

public slots:
    void onCommitOperationFinished(quint32 result);

private:
    QString m_serial;
    std::optional<phone::ContentConnection> m_connection;
    std::optional<phone::ContentOperation> m_operation;
    std::uint32_t m_folderId = 0;
    std::unique_ptr<phone::ItemIdList> mp_commitList;
    QPointer<CCommitThread> mp_commitThread;
    QPointer<CContactsModel> mp_model;
    bool m_deleting = false;
    std::atomic<bool> m_cancelled = false;
};

#pragma once

#include "corbane/async/asyncoperation.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <cstdint>

/// Reads the phone's message folders. Its signals are connected blocking and queued, so that the
/// manager takes the lists over on the GUI thread while the worker waits.
class CAO_LoadFolders : public CAsyncOperation
{
    Q_OBJECT

public:
    CAO_LoadFolders(CAsyncManager* manager, int dependency);

    /// `generalInfo`: the phone is of the basic type, which has a user-folder root even when its
    /// tree shows none.
    void SetPhone(const QString& serial, bool generalInfo);
    void cancel() override;

signals:
    void InsertFolder(QList<std::uint32_t>* ar_IdList, QList<QString>* ar_strNameList);
    void InsertUserFolder(QList<std::uint32_t>* ar_IdList, QList<QString>* ar_strNameList);
    void FoldersFinished();
    void UserFoldersSupported(std::uint32_t userRootFolderID, bool rootSupportsWriting);

protected:
    void run() override;

private:
    /// The number of folders found.
    int ReadTarget(std::uint32_t target);

    QString m_serial;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_generalInfo = false;
};

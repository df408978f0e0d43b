#pragma once

#include "corbane/async/asyncoperation.h"

#include <QImage>
#include <QString>

#include <atomic>

/// Asks the media engine for a still picture of a video, on a worker thread of the player's
/// asynchronous manager; the copy of the video that it analyses is handed back for removal.
class CTamlinOperation_Thumbnail : public CAsyncOperation
{
    Q_OBJECT

public:
    CTamlinOperation_Thumbnail(CAsyncManager* manager, int dependency);

    void SetFilePath(const QString& path) { m_path = path; }

signals:
    void Error(int a_error);
    void RemoveFile(QString ar_strFilePath);
    void SetVideoThumbnail(QImage ar_pixmap);

public slots:
    void StatusChanged(int a_iStatus);
    void ErrorEvent(int a_iError, QString a_strDescription);

protected:
    void run() override;

private:
    /// False when the operation was cancelled while the engine worked.
    bool MakeThumbnail(QImage& thumbnail);

    QString m_path;
    std::atomic<int> m_status = -1;
    std::atomic<int> m_error = 0;
    QString m_errorText;
};

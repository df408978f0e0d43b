#pragma once

#include "harvane/base/componentinfo.h"

#include <QThread>

#include <atomic>

namespace harvane {

class QellUpdateHandler;

/// Fetches one item of the web update into its local file, by the suite's rule for what comes
/// from a server, and reports progress, failures and the end to the update handler. Before it
/// reports the end it takes the handler's token, so that finished downloads are handled one at
/// a time.
class QellUpdateHandlerDownloadThread : public QThread
{
    Q_OBJECT

public:
    QellUpdateHandlerDownloadThread(QellComponentInfo* item, QellUpdateHandler* handler);
    ~QellUpdateHandlerDownloadThread() override;

    /// What an icon item's address says when the add-on has no icon.
    static constexpr char kNoIcon[] = "_no_icon_";

signals:
    void downloadFinished(harvane::QellUpdateHandlerDownloadThread* thread,
                          harvane::QellComponentInfo* item, bool success, bool wasCancelled);
    void increaseMaxByteCount(quint32 bytes);
    void increaseCurrentProgress(quint32 bytes);
    void Sig_NoConnectionTo(QString URL);
    void Sig_DownloadFailed(QString URL);

public slots:
    void doCancel();

protected:
    void run() override;

private:
    bool hasNoIcon() const;
    /// The transfer; true when the local file holds the whole item.
    bool transfer();
    void reportProgress(qint64 received, qint64 total);

    QellComponentInfo* m_item;
    QellUpdateHandler* m_handler;
    std::atomic_bool m_cancelled = false;
    bool m_lengthReported = false;
    qint64 m_reported = 0;
};

} // namespace harvane

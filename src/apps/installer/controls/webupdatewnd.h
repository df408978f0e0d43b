#pragma once

#include "installer/controls/windowbase.h"
#include "installer/services/windowmessages.h"

#include <memory>

namespace installer {

class CAlertDlg;
class CImageButton;
class CProgressbar;
class CWebUpdateDownloader;
class CWelcomePage;
struct UpdateRecord;

/// The welcome page's panel that looks for a newer installer on the update server, offers it,
/// downloads it and hands it to the main window, which restarts the installation with it.
class CWebUpdateWnd : public CWindowBase, public IMessageTarget
{
    Q_OBJECT

public:
    enum State : int {
        kCreated = 0,
        kDownloading = 1,
        kDownloaded = 2,
        kCancelled = 3,
        kChecking = 4,
        kNewerAvailable = 5,
        kCheckNotPossible = 6,
        kSkipped = 7,
        kFailed = 8,
        kHandedOver = 9,
        kNoNewer = 10,
    };

    explicit CWebUpdateWnd(CWelcomePage* owner);
    ~CWebUpdateWnd() override;

    /// Where the panel lies on the page, in the page's coordinates.
    void SetPlace(const QRect& rect) { m_rect = rect; }
    void PostMessage(WindowMessage message) override;
    void WindowProc(const WindowMessage& message);
    bool Command(int id, int notification = 0) override;

    int GetState() const { return m_state; }
    int GetPercent() const { return m_percent; }
    int GetDoneMB() const { return m_doneMB; }
    int GetTotalMB() const { return m_totalMB; }
    /// The remaining-time line as it is drawn; empty while no time is known.
    QString TimeLeftText() const;
    /// What the panel says, as screen readers hear it.
    QString SpokenText() const { return m_spoken; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Start();
    void OnCheckResult(const WindowMessage& message);
    void OnProgress(std::int64_t total, std::int64_t received);
    void OnDone(const QString& file);
    void OnCancelled();
    void OnFailed();
    void StartDownload();
    void AskCancel();
    void HandOver();
    void SetButton(int icon, int textId);
    void ReportState(bool newerOffered);
    void SetNextEnabled(bool enabled);
    QString StatusText() const;

    CWelcomePage* m_owner;
    std::unique_ptr<CImageButton> m_button;
    std::unique_ptr<CProgressbar> m_bar;
    std::unique_ptr<CAlertDlg> m_confirm;
    std::unique_ptr<CWebUpdateDownloader> m_downloader;
    std::unique_ptr<UpdateRecord> m_update;
    QString m_downloadedFile;
    QRect m_rect;
    int m_state = kCreated;
    int m_messageText = 0;
    int m_percent = 0;
    int m_doneMB = 0;
    int m_totalMB = 0;
    TimeLeft m_timeLeft;
    QString m_title;
    QString m_spoken;
};

} // namespace installer

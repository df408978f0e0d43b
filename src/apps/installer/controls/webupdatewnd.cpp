#include "installer/controls/webupdatewnd.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/alertdlg.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/progressbar.h"
#include "installer/controls/skinimage.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/welcomepage.h"
#include "installer/webupdate/webupdatedownloader.h"

#include "platform/folders.h"

#include <QDir>
#include <QPainter>

namespace installer {
namespace {

enum PanelImage : int { kPanel = 804, kLine = 799 };
enum PanelText : int {
    kIntroduction = 20292,
    kCheckingText = 20247,
    kCheckNotPossibleText = 20248,
    kNoNewerText = 20250,
    kNewerText = 20256,
    kSkippedText = 20269,
    kCancelledText = 20255,
    kFailedText = 20254,
    kFileText = 20257,
    kProgressText = 20249,
};
constexpr int kButtonId = 1;
constexpr int kBarRange = 100;
constexpr int kMegabyte = 1000000;

} // namespace

CWebUpdateWnd::CWebUpdateWnd(CWelcomePage* owner)
    : CWindowBase(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("CWebUpdateWnd"));
    const QImage panel = SkinImage(kPanel);
    resize(panel.isNull() ? QSize(owner->width(), 150) : panel.size());
    CreateAccessible(0, QAccessible::StaticText);
    m_downloader = std::make_unique<CWebUpdateDownloader>();
    m_update = std::make_unique<UpdateRecord>();
    m_bar = std::make_unique<CProgressbar>(this, 0, false);
    m_bar->hide();
    m_button = std::make_unique<CImageButton>(this, kButtonId);
    m_button->SetButtonType(kFacesPush);
    SetButton(713, 20251);
    m_button->SetPosition(467, 60);
    m_title = GetInstallerWnd() ? GetInstallerWnd()->GetPackageTitle() : QString();
    show();
    Start();
}

CWebUpdateWnd::~CWebUpdateWnd()
{
    // The thread stops before the panel that it reports to goes.
    m_downloader.reset();
    CProgressbar::SetWebDownloadActive(false);
}

void CWebUpdateWnd::Start()
{
    CInstallerWnd* main = GetInstallerWnd();
    CInstallerConfig* config = GetInstallerConfig();
    if (main && config && main->GetMsi()) {
        QString language = main->GetLanguageCode();
        m_downloader->Start(this, language, config, main->GetMsi());
    }
    if (m_state == kCreated) {
        m_downloader->Check();
        m_state = kChecking;
        m_messageText = kCheckingText;
    }
}

void CWebUpdateWnd::PostMessage(WindowMessage message)
{
    QMetaObject::invokeMethod(
        this, [this, message = std::move(message)] { WindowProc(message); }, Qt::QueuedConnection);
}

void CWebUpdateWnd::WindowProc(const WindowMessage& message)
{
    switch (message.id) {
    case IWM_WEBCHECK_RESULT:
        OnCheckResult(message);
        break;
    case IWM_DOWNLOAD_PROGRESS:
        OnProgress(std::int64_t(message.wParam), message.lParam);
        break;
    case IWM_DOWNLOAD_TIMELEFT:
        m_timeLeft = message.timeLeft;
        update();
        break;
    case IWM_DOWNLOAD_DONE:
        OnDone(message.text);
        break;
    case IWM_DOWNLOAD_CANCELLED:
        OnCancelled();
        break;
    case IWM_DOWNLOAD_FAILED:
        OnFailed();
        break;
    default:
        break;
    }
}

void CWebUpdateWnd::SetButton(int icon, int textId)
{
    m_button->SetIcon(icon);
    m_button->SetTextById(textId);
}

void CWebUpdateWnd::ReportState(bool newerOffered)
{
    m_owner->OnWebUpdateState(newerOffered);
}

void CWebUpdateWnd::SetNextEnabled(bool enabled)
{
    if (CImageButton* next = m_owner->NextButton())
        next->SetState(enabled ? kButtonNormal : kButtonDisabled);
}

void CWebUpdateWnd::OnCheckResult(const WindowMessage& message)
{
    if (m_state == kSkipped)
        return;
    switch (message.lParam) {
    case kNewerVersion:
        m_state = kNewerAvailable;
        m_messageText = kNewerText;
        SetButton(714, 20252);
        if (message.update)
            *m_update = *message.update;
        ReportState(true);
        break;
    case kNoNewerVersion:
        m_state = kNoNewer;
        m_messageText = kNoNewerText;
        m_button->hide();
        ReportState(false);
        break;
    default:
        m_state = kCheckNotPossible;
        m_messageText = kCheckNotPossibleText;
        m_button->hide();
        ReportState(false);
        break;
    }
    update();
}

bool CWebUpdateWnd::Command(int id, int)
{
    if (id != kButtonId && id != 1)
        return false;
    switch (m_state) {
    case kChecking:
        m_button->hide();
        m_state = kSkipped;
        m_messageText = kSkippedText;
        ReportState(false);
        update();
        break;
    case kNewerAvailable:
    case kCancelled:
        StartDownload();
        break;
    case kDownloading:
        AskCancel();
        break;
    default:
        break;
    }
    return true;
}

void CWebUpdateWnd::StartDownload()
{
    CProgressbar::SetWebDownloadActive(true);
    SetButton(713, 20253);
    m_button->SetState(kButtonNormal);
    m_state = kDownloading;
    m_percent = m_doneMB = m_totalMB = 0;
    m_timeLeft = {};
    m_downloader->Download(platform::knownFolder(platform::Folder::Temporary));
    m_bar->SetRange(kBarRange, false);
    m_bar->SetPosition(0u);
    m_bar->SetStarted();
    m_bar->show();
    SetNextEnabled(false);
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    update();
}

void CWebUpdateWnd::AskCancel()
{
    if (!m_confirm)
        m_confirm = std::make_unique<CAlertDlg>();
    const int answer = m_confirm->Show(window(), LanguageText(20118), LanguageText(20253), 52);
    if (answer == 6) {
        CProgressbar::SetWebDownloadActive(false);
        m_downloader->Abort();
        m_button->SetState(kButtonDisabled);
        m_state = kCancelled;
        m_messageText = kCancelledText;
        update();
    } else if (m_state == kDownloaded) {
        CProgressbar::SetWebDownloadActive(false);
        HandOver();
    }
}

void CWebUpdateWnd::OnProgress(std::int64_t total, std::int64_t received)
{
    m_doneMB = int(received / kMegabyte);
    m_totalMB = int(total / kMegabyte);
    m_percent = m_totalMB > 0 ? m_doneMB * 100 / m_totalMB : 100;
    m_bar->SetPosition(std::uint32_t(kBarRange / 100 * m_percent));
    m_bar->TakeChanged();
    update();
}

void CWebUpdateWnd::OnDone(const QString& file)
{
    m_downloadedFile = file;
    m_state = kDownloaded;
    m_bar->SetPosition(std::uint32_t(kBarRange));
    m_bar->TakeChanged();
    // While the user is asked whether to cancel, the answer hands the file over.
    if (!m_confirm || !m_confirm->isVisible())
        HandOver();
}

void CWebUpdateWnd::HandOver()
{
    if (m_downloadedFile.isEmpty())
        return;
    if (CInstallerWnd* main = GetInstallerWnd()) {
        WindowMessage ready;
        ready.id = IWM_WEBUPDATE_READY;
        ready.text = m_downloadedFile;
        main->PostMessage(ready);
    }
    m_timeLeft = {};
    m_state = kHandedOver;
    update();
}

void CWebUpdateWnd::OnCancelled()
{
    m_state = kCancelled;
    CProgressbar::SetWebDownloadActive(false);
    SetButton(714, 20252);
    m_button->SetState(kButtonNormal);
    SetNextEnabled(true);
    m_bar->SetPosition(0u);
    m_bar->hide();
    update();
}

void CWebUpdateWnd::OnFailed()
{
    m_state = kFailed;
    m_messageText = kFailedText;
    m_button->hide();
    CProgressbar::SetWebDownloadActive(false);
    ReportState(false);
    SetNextEnabled(true);
    m_bar->SetPosition(0u);
    m_bar->hide();
    update();
}

QString CWebUpdateWnd::TimeLeftText() const
{
    const TimeLeft& left = m_timeLeft;
    if (left.hours == 0 && left.minutes == 0 && left.seconds == 0)
        return {};
    QStringList parts{LanguageText(20258)};
    if (left.hours != 0)
        parts << QString::number(left.hours) << LanguageText(20261);
    if (left.hours != 0 || left.minutes != 0)
        parts << QString::number(left.minutes) << LanguageText(20260);
    parts << QString::number(left.seconds) << LanguageText(20259);
    return parts.join(u' ');
}

QString CWebUpdateWnd::StatusText() const
{
    switch (m_state) {
    case kNewerAvailable:
        return LanguageText(m_messageText, m_title, m_update->version);
    case kNoNewer:
        return LanguageText(m_messageText, m_title);
    case kCancelled:
    case kChecking:
    case kCheckNotPossible:
    case kSkipped:
    case kFailed:
        return LanguageText(m_messageText);
    default:
        return {};
    }
}

void CWebUpdateWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The panel's places are the page's coordinates.
    const QPoint origin = m_rect.topLeft();
    painter.translate(-origin);
    const QImage line = SkinImage(kLine);
    const QImage panel = SkinImage(kPanel);
    DrawSkin(painter, m_rect.left() + 2, m_rect.top() + 24, line);
    if (!panel.isNull())
        painter.drawImage(
            QRect(m_rect.left() + 2, m_rect.top() + 25, panel.width(), panel.height() - 25), panel,
            QRect(0, 0, panel.width(), panel.height() - 25));
    painter.setPen(TextColour());
    QStringList spoken;
    const QString introduction = LanguageText(kIntroduction, m_title);
    const QRect intro = DrawParagraph(painter, nullptr, m_rect.left() + 40, m_rect.top() + 26,
                                      m_rect.right() - 40, introduction, GetSmallFont());
    spoken << introduction;
    const int statusTop = std::max(m_rect.top() + 47, intro.bottom() + 4);
    if (m_state == kDownloading || m_state == kDownloaded || m_state == kHandedOver) {
        const QString file = LanguageText(
            kFileText, m_update->fileName,
            GetInstallerConfig() ? GetInstallerConfig()->GetManufacturer() : QString());
        const QRect fileRect =
            DrawParagraph(painter, nullptr, 40, statusTop, 440, file, GetSmallFont());
        const int barTop = fileRect.bottom() + 1;
        if (m_bar->pos() != QPoint(40, barTop) - origin)
            m_bar->move(QPoint(40, barTop) - origin);
        const QString progress =
            LanguageText(kProgressText, QString::number(m_percent), QString::number(m_doneMB),
                         QString::number(m_totalMB));
        const int textTop = barTop + m_bar->height() + 3;
        DrawLine(painter, nullptr, QRect(40, textTop, 200, 20), progress, GetSmallFont());
        const QString time = TimeLeftText();
        if (!time.isEmpty())
            DrawParagraph(painter, nullptr, 230, textTop, 460, time, GetSmallFont());
        spoken << file << progress << time;
    } else {
        const QString status = StatusText();
        DrawParagraph(painter, nullptr, 85, statusTop, 440, status, GetSmallFont());
        spoken << status;
    }
    spoken.removeAll(QString());
    m_spoken = spoken.join(QStringLiteral(" "));
    GetAccessibleObject()->SetName(m_spoken);
}

} // namespace installer

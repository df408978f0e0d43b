#include "quenlo2/tray/iconhandler.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/dialogenvironment.h"

namespace quenlo2 {

namespace {

QIcon themeIcon(std::uint32_t id)
{
    const platform::ResourceModule* theme = syncdialogs::ThemeLibrary();
    const QString path = theme ? theme->path(platform::ResourceType::Png, id) : QString();
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

CIconHandler::CIconHandler()
{
    connect(&m_animTimer, &QTimer::timeout, this, &CIconHandler::animationStep);
    connect(&m_blinkTimer, &QTimer::timeout, this, &CIconHandler::blinkStep);
    m_blinkTimer.setInterval(kBlinkPeriodMs);
}

void CTrayIconPicture::ShowPicture(std::uint32_t id)
{
    if (m_tray)
        m_tray->setIcon(id ? themeIcon(id) : QIcon());
}

void CIconHandler::Create(QObject* owner, int framesPerSecond, ITrayPicture* tray)
{
    m_owner = owner;
    m_tray = tray;
    m_nFramesPerSecond = std::max(framesPerSecond, 1);
}

void CIconHandler::showIcon(std::uint32_t id)
{
    m_nIconId = id;
    if (m_tray)
        m_tray->ShowPicture(id);
}

void CIconHandler::Start()
{
    Stop();
    m_bAnimating = true;
    m_bSuccess = true;
    m_nBlinksLeft = kBlinks;
    m_bBlinkPhase = true;
    m_nFrame = 0;
    showIcon(m_nIconId);
    if (m_bAnimate)
        m_animTimer.start(1000 / m_nFramesPerSecond);
}

void CIconHandler::animationStep()
{
    m_nFrame = (m_nFrame + 1) % kFrames;
    showIcon(kFirstFrame + std::uint32_t(m_nFrame));
}

void CIconHandler::Finish(bool result)
{
    m_bAnimating = false;
    m_bSuccess = result;
    m_animTimer.stop();
    // A run that ended without a start of its own still blinks its result five times.
    if (m_nBlinksLeft <= 0)
        m_nBlinksLeft = kBlinks;
    m_blinkTimer.start();
}

void CIconHandler::blinkStep()
{
    const std::uint32_t result = m_bSuccess ? kResultNonZero : kResultZero;
    showIcon(m_bBlinkPhase ? 0u : result);
    m_bBlinkPhase = !m_bBlinkPhase;
    if (m_bBlinkPhase && --m_nBlinksLeft == 0)
        Stop();
}

void CIconHandler::Stop()
{
    m_animTimer.stop();
    m_blinkTimer.stop();
    if (m_owner)
        ostrel::postSkinMessage(m_owner, WM_TRAYANIMATIONDONE);
}

} // namespace quenlo2

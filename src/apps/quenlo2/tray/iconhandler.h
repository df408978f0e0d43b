#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdint>

namespace quenlo2 {

/// Posted to the owner whenever the animator stops, so that it puts its resting icon back.
inline constexpr std::uint32_t WM_TRAYANIMATIONDONE = 0x240B;

/// The picture of the owner's tray entry.
class ITrayPicture
{
public:
    virtual ~ITrayPicture() = default;
    /// The theme's picture of that id; 0 shows none.
    virtual void ShowPicture(std::uint32_t id) = 0;
};

/// A tray icon's picture from the theme library.
class CTrayIconPicture : public ITrayPicture
{
public:
    explicit CTrayIconPicture(QSystemTrayIcon& tray)
        : m_tray(&tray)
    {}
    void ShowPicture(std::uint32_t id) override;

private:
    QPointer<QSystemTrayIcon> m_tray;
};

/// Turns the tray icon while a run goes on, then blinks the run's result five times. It owns no
/// tray icon: it changes the picture of the owner's.
class CIconHandler : public QObject
{
public:
    enum IconId : std::uint32_t {
        kResultNonZero = 6000,
        kResultZero = 6001,
        kFirstFrame = 6002,
    };
    static constexpr int kFrames = 8;
    static constexpr int kBlinkPeriodMs = 500;
    static constexpr int kBlinks = 5;

    CIconHandler();

    /// `owner` gets WM_TRAYANIMATIONDONE; `tray` is the entry whose picture changes, not owned.
    void Create(QObject* owner, int framesPerSecond, ITrayPicture* tray);
    void SetAnimate(bool animate) { m_bAnimate = animate; }
    bool GetAnimate() const { return m_bAnimate; }

    void Start();
    /// Ends the turning and blinks `result`'s icon.
    void Finish(bool result);
    void Stop();

    /// The picture shown now; 0 while the icon shows none.
    std::uint32_t iconId() const { return m_nIconId; }
    bool isAnimating() const { return m_bAnimating; }

private:
    void animationStep();
    void blinkStep();
    void showIcon(std::uint32_t id);

    QPointer<QObject> m_owner;
    ITrayPicture* m_tray = nullptr;
    std::uint32_t m_nIconId = kFirstFrame;
    int m_nFramesPerSecond = 10;
    int m_nFrame = 0;
    bool m_bSuccess = false;
    bool m_bAnimating = false;
    QTimer m_animTimer;
    QTimer m_blinkTimer;
    bool m_bBlinkPhase = true;
    int m_nBlinksLeft = kBlinks;
    bool m_bAnimate = true;
};

} // namespace quenlo2

#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

namespace ostrel {

class CSDApp;

/// The device layer of one binding of the service. Every core of the process shares one
/// application object, which goes with the last of them; a selection that runs holds it too, so
/// that a termination from within the selection ends the object only after it.
class CSDCore
{
public:
    static constexpr int kReady = 0;
    static constexpr int kSettingUp = -12;
    static constexpr int kNoLanguageModule = -11;
    static constexpr int kNoThemeModule = -13;

    CSDCore() = default;
    ~CSDCore();
    CSDCore(const CSDCore&) = delete;
    CSDCore& operator=(const CSDCore&) = delete;

    /// Finds the language and theme modules and the application object; the resulting status.
    int Setup();
    int Status() const { return m_status; }

    /// Ends a running selection; the core is about to go.
    void Cancel();
    const std::atomic<bool>& Cancelled() const { return m_cancelled; }

    void SetWindow(QWidget* window) { m_window = window; }
    QWidget* Window() const { return m_window; }
    /// Null until Setup found both modules.
    const std::shared_ptr<CSDApp>& App() const { return m_app; }

private:
    int m_status = kSettingUp;
    std::atomic<bool> m_cancelled = false;
    QPointer<QWidget> m_window;
    std::shared_ptr<CSDApp> m_app;
};

} // namespace ostrel

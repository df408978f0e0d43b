#pragma once

#include "ostrel/frame/windowbackground.h"

#include <QWidget>

namespace platform {
struct MenuItem;
}

namespace glimmet {

class CXMLSettingsHandler;

/// The program's main window: it holds the view in the suite's skinned frame, opens where it was
/// closed, keeps that place in the general settings, and offers its about box in its system
/// menu.
class CMainFrame : public QWidget
{
public:
    /// The system menu's command of the about box.
    static constexpr std::uint32_t kAboutCommand = 101;

    explicit CMainFrame(CXMLSettingsHandler& settings);

    void SetView(QWidget* view);

    /// The stored place, or the primary screen's work area's corner for a coordinate of 0 or
    /// less, or one on no screen.
    static QPoint placeOf(int x, int y, bool stored);

    /// The system menu as the frame offers it in the window's present state.
    platform::MenuItem SystemMenu() const;
    /// Shows the about box modally.
    void ShowAboutBox();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitMenuPopup(platform::MenuItem& menu) const;

    CXMLSettingsHandler& m_settings;
    QWidget* m_surface = nullptr;
    ostrel::CZeltWindowBackgroundCtrl m_frameCtrl;
};

} // namespace glimmet

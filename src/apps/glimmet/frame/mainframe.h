#pragma once

#include <QWidget>

namespace glimmet {

class CXMLSettingsHandler;

/// The program's main window: it holds the view, opens where it was closed, and keeps that
/// place in the general settings.
class CMainFrame : public QWidget
{
public:
    explicit CMainFrame(CXMLSettingsHandler& settings);

    void SetView(QWidget* view);

    /// The stored place, or the primary screen's work area's corner for a coordinate of 0 or
    /// less, or one on no screen.
    static QPoint placeOf(int x, int y, bool stored);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CXMLSettingsHandler& m_settings;
};

} // namespace glimmet

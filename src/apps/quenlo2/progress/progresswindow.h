#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace quenlo2 {

/// What the progress sink uses of the main window: the overall bar, the item range and value of
/// the current stage, the three status lines, the display mode, the abort request and
/// the user's stop.
class IProgressWindow
{
public:
    /// The display modes: 3 shows no status texts; in 4 lines 2 and 3 share one place.
    enum DisplayMode : int {
        kModeDefault = 0,
        kMode1 = 1,
        kMode2 = 2,
        kModeSimple = 3,
        kMode4 = 4
    };

    virtual ~IProgressWindow() = default;

    virtual void SetOverallRange(int low, int high) = 0;
    /// Moves only forward, except back to 0.
    virtual void SetProgressPosition(int position) = 0;
    virtual void HideOverallBar() = 0;
    /// The item range of the current stage.
    virtual std::pair<int, int> ProgressRange() const = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void SetProgressValue(int value) = 0;
    /// Status lines 1, 2 and 3.
    virtual QString StatusText() const = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetDetailText(const QString& text) = 0;
    virtual void SetCountText(const QString& text) = 0;
    /// Shows the progress area.
    virtual void ResetProgress() = 0;
    virtual int GetDisplayMode() const = 0;
    virtual void SetDisplayMode(int mode) = 0;
    virtual bool IsAbortRequested() const = 0;
    virtual void SetAbortRequested(bool requested) = 0;
    /// Whether the user chose Stop during this run. A store or phone that fails also aborts the
    /// run through the sink, but that run was not stopped.
    virtual bool IsStopChosen() const = 0;
    /// The first failure that the run's log names, told as the run ends: a run that failed shows
    /// it as what went wrong.
    virtual void SetFirstFailure(const QString& text) = 0;
    /// The window that owns the sink's message boxes and dialogs.
    virtual QWidget* Widget() = 0;
    virtual void BringToForeground() = 0;
};

/// The application's main window while it runs; null before and after.
IProgressWindow* GetApplicationMainWindow();
void SetApplicationMainWindow(IProgressWindow* window);

} // namespace quenlo2

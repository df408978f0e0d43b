#pragma once

#include "syncdialogs/layout/controllocation.h"

namespace syncdialogs {

/// The snapshot timer's delay after a dialog's initialisation.
inline constexpr int kChildRefreshDelayMs = 250;

/// Whether the system version is one on which dialogs keep their child windows' layout
/// (Windows Vista and 7).
KAVREL_EXPORT bool KeepsChildLayout();

/// Holds a snapshot of where a dialog's child windows stand, and puts them back there.
class KAVREL_EXPORT CControlMemoriser
{
public:
    CControlMemoriser() = default;
    virtual ~CControlMemoriser();
    CControlMemoriser(const CControlMemoriser&) = delete;
    CControlMemoriser& operator=(const CControlMemoriser&) = delete;

    /// Records every child window of the dialog, nested ones within their own parents, and stops
    /// the snapshot timer.
    void Capture(QWidget* dialog);
    /// Moves every recorded window back, then repaints the dialog; 1.
    int Restore(QWidget* dialog);

    /// The armed snapshot timer of the dialog window, −1 when none.
    int m_nTimerId = -1;
    CControlLocationArray m_locations;

private:
    QPointer<QWidget> m_timerWindow;
    friend void StartChildRefreshTimer(QWidget* window, CControlMemoriser& memoriser);
};

/// Arms the snapshot timer on the window, on the systems that keep the layout only.
KAVREL_EXPORT void StartChildRefreshTimer(QWidget* window, CControlMemoriser& memoriser);

/// Created at the start of a dialog's initialisation; when it ends, arms the snapshot timer.
class KAVREL_EXPORT CChildRefreshGuard
{
public:
    CChildRefreshGuard(QWidget* window, CControlMemoriser& memoriser)
        : m_hWnd(window)
        , m_memoriser(memoriser)
    {}
    ~CChildRefreshGuard() { StartChildRefreshTimer(m_hWnd, m_memoriser); }
    CChildRefreshGuard(const CChildRefreshGuard&) = delete;
    CChildRefreshGuard& operator=(const CChildRefreshGuard&) = delete;

private:
    QPointer<QWidget> m_hWnd;
    CControlMemoriser& m_memoriser;
};

} // namespace syncdialogs

/*
 * Takes a snapshot of the geometry of a dialog's child widgets and puts it back on request. A
 * timer is armed on two system versions only, and Capture stops it before replacing the snapshot.
 */
#include "syncdialogs/layout/controlmemoriser.h"

#include "syncmodel/environment/environmentcontrol.h"

namespace syncdialogs {

namespace {

constexpr int kWindowsVista = 7;
constexpr int kWindows7 = 8;

} // namespace

bool KeepsChildLayout()
{
    const int code = syncmodel::GetOSVersionCode();
    return code == kWindowsVista || code == kWindows7;
}

CControlMemoriser::~CControlMemoriser()
{
    // Qt answers 0 when a timer could not start and −1 marks none, so only a positive id is
    // killed.
    if (m_timerWindow && m_nTimerId > 0)
        m_timerWindow->killTimer(m_nTimerId);
}

void CControlMemoriser::Capture(QWidget* dialog)
{
    if (m_timerWindow && m_nTimerId > 0)
        m_timerWindow->killTimer(m_nTimerId);
    m_nTimerId = -1;
    m_timerWindow = nullptr;
    // A null dialog still stops the timer but keeps the earlier snapshot.
    if (!dialog)
        return;
    m_locations.RemoveAll();
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        // Windows owned by the dialog are found too, but their positions are not relative to a
        // parent, so they are left out.
        if (!child->isWindow())
            m_locations.Add(child);
    }
}

int CControlMemoriser::Restore(QWidget* dialog)
{
    for (qsizetype i = 0; i < m_locations.GetSize(); ++i)
        m_locations.GetAt(i).Apply();
    if (dialog)
        dialog->update();
    return 1;
}

void StartChildRefreshTimer(QWidget* window, CControlMemoriser& memoriser)
{
    if (!window || !KeepsChildLayout())
        return;
    memoriser.m_nTimerId = window->startTimer(kChildRefreshDelayMs);
    memoriser.m_timerWindow = window;
}

} // namespace syncdialogs

/*
 * Records a widget's geometry on construction and can put it back later.
 */
#include "syncdialogs/layout/controllocation.h"

namespace syncdialogs {

CControlLocation::CControlLocation(QWidget* window)
    : m_hWnd(window)
{
    // The window must not be null here; the guarded pointer only covers its destruction after this
    // point.
    const QRect placed = window->geometry();
    m_nLeft = placed.left();
    m_nTop = placed.top();
    m_nWidth = placed.width();
    m_nHeight = placed.height();
}

void CControlLocation::Apply() const
{
    if (!m_hWnd)
        return;
    m_hWnd->setGeometry(m_nLeft, m_nTop, m_nWidth, m_nHeight);
    m_hWnd->update();
}

void CControlLocationArray::Add(QWidget* window)
{
    m_locations.push_back(std::make_unique<CControlLocation>(window));
}

} // namespace syncdialogs

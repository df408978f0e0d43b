#pragma once

#include "platform/export.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace syncdialogs {

/// Where one child window stands: its corner in its parent's coordinates and its outer size.
class KAVREL_EXPORT CControlLocation
{
public:
    explicit CControlLocation(QWidget* window);
    /// Moves the window back; a window destroyed since is skipped.
    void Apply() const;

    QPointer<QWidget> m_hWnd;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

/// The snapshot of a dialog's child windows; it owns its elements.
class KAVREL_EXPORT CControlLocationArray
{
public:
    void Add(QWidget* window);
    void RemoveAll() { m_locations.clear(); }
    qsizetype GetSize() const { return qsizetype(m_locations.size()); }
    const CControlLocation& GetAt(qsizetype index) const { return *m_locations[size_t(index)]; }

private:
    std::vector<std::unique_ptr<CControlLocation>> m_locations;
};

} // namespace syncdialogs

#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace corbane {

/// The band above a group of thumbnails: an arrow button and the group's title. The arrow's
/// action carries the group's row; the view that owns the header answers its triggering.
class ThumbnailGroupHeader : public QFrame
{
public:
    ThumbnailGroupHeader(int row, const QString& title, bool expanded);

    QToolButton* arrow() const { return m_arrow; }
    void setTitle(const QString& title);
    /// Points the arrow down for an expanded group, right for a collapsed one.
    void setExpanded(bool expanded);

private:
    QToolButton* m_arrow;
    QLabel* m_title;
};

} // namespace corbane

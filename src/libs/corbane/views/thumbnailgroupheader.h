#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace corbane {

/// The band above a group of thumbnails: an arrow button and the group's title. It also holds
/// whether the group is expanded, which it is at first.
class ThumbnailGroupHeader : public QFrame
{
    Q_OBJECT

public:
    ThumbnailGroupHeader(const QString& title, QWidget* parent);

    void setTitle(const QString& title);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    void setArrowPressed(bool pressed);

signals:
    void expansionChanged();

private:
    QToolButton* m_arrow;
    QLabel* m_title;
};

} // namespace corbane

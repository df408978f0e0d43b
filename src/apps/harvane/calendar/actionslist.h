#pragma once

#include <QListWidget>

namespace harvane {

/// The list inside the day-actions tip; a header row (index -1) is bold.
class ActionsList : public QListWidget
{
    Q_OBJECT

public:
    explicit ActionsList(QWidget* parent = nullptr);

    void addLine(const QString& text, int index);
    /// The size that shows every row without scrolling.
    QSize contentSize() const;

private:
    QFont rowFont(int row) const;
};

} // namespace harvane

#pragma once

#include <QLineEdit>

namespace harvane {

/// A line edit whose context menu is the standard one without its last entry.
class CustomQLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CustomQLineEdit(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace harvane

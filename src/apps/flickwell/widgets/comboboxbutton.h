#pragma once

#include "flickwell/widgets/comboboxmenu.h"

#include <QPushButton>

namespace flickwell {

/// A drop-down selector that shows its menu's chosen action.
class CComboBoxButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CComboBoxButton(QWidget* parent = nullptr);

    CComboBoxMenu* menu() const { return m_menu; }
    /// Without the doubling of "&" that an action's text needs.
    QString currentText() const { return m_text; }

    /// Shows the chosen action's text and icon, or nothing when there is none.
    void updateFromSelection();
    void selectByData(const QString& value);
    void showMenu();

signals:
    /// The menu closed with an action chosen.
    void triggered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap face() const;

    CComboBoxMenu* const m_menu;
    QString m_text;
};

} // namespace flickwell

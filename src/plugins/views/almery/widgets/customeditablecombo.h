#pragma once

#include <QComboBox>
#include <QTimer>

/// An editable list of times that cannot be typed into while its list is open.
class CCustomEditableCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CCustomEditableCombo(QWidget* parent = nullptr);

    void showPopup() override;

public slots:
    /// Makes the field editable again once the list has closed.
    void reEnable();

private:
    QTimer m_timer;
};

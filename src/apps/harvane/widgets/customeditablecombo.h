#pragma once

#include <QComboBox>

class QTimer;

namespace harvane {

/// An editable time list that is not editable while its list is open; once the list has gone,
/// it becomes editable again with a fresh line edit, input mask and validator.
class CustomEditableCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CustomEditableCombo(QWidget* parent = nullptr);

    void showPopup() override;

    /// Puts the mask "00:00" and a time validator on the current line edit.
    void prepareLineEdit();

signals:
    /// The list has closed and the combo has a new line edit.
    void lineEditReplaced(QLineEdit* edit);

public slots:
    void reEnable();

private:
    QTimer* m_timer = nullptr;
};

} // namespace harvane

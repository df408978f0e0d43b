#pragma once

#include <QLineEdit>

/// The find field above the contacts list, whose arrow and Return keys drive that list.
class CRecipientEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void upPressed();
    void downPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

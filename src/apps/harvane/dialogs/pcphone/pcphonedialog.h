#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/pcphone/pcphonedialogform.h"

class QTimer;

namespace harvane {

/// Shown while the launcher talks to a phone: the PC, the phone and an animation between them,
/// and the operation's name. It has no buttons; whoever opened it hides and deletes it when the
/// operation is over.
class QellPCPhoneDialog : public QellDialogBase, public Ui::QellPCPhoneDialogUI
{
    Q_OBJECT

public:
    explicit QellPCPhoneDialog(QWidget* parent);
    ~QellPCPhoneDialog() override;

    /// The operation's name, below the pictures.
    void setText(const QString& text);

public slots:
    void doAnimation();

private:
    QTimer* animationTimer = nullptr;
    int animationStep = 0;
};

} // namespace harvane

#pragma once

#include "harvane/dialogs/busy/busybarforms.h"
#include "harvane/dialogs/frame/dialogbase.h"

class QTimer;

namespace harvane {

/// A small dialog that shows that work goes on: an action text whose "..." grows dot by dot, an
/// optional note below it and Cancel. The caller closes it when the work is done; a cancel is
/// passed on by `Sig_CancelClicked` and ends the dialog as accepted.
class QellBusyBar : public QellDialogBase, public Ui::QellBusyBarUI, public Ui::QellBusyBarButtonsUI
{
    Q_OBJECT

public:
    explicit QellBusyBar(QWidget* parent);
    ~QellBusyBar() override;

    void setActionText(const QString& text);
    /// Shows the note, which is hidden until then.
    void setInfoText(const QString& text);

public slots:
    void doAnimation();
    void doCancelClicked();

signals:
    void Sig_CancelClicked();

private:
    QTimer* animationTimer = nullptr;
    int animationStep = -1;
    QString actionText;
};

} // namespace harvane

#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/statistics/statisticspermissiondialogforms.h"

namespace harvane {

/// Asks once whether the usage statistics may be sent. The answer is stored in the registry, so
/// that the question does not come back, and in the launcher settings; `exec()` is Accepted when
/// the user chose to take part. Escape does not close it and it has no close button.
class QellStatisticsPermissionDialog : public QellDialogBase,
                                       public Ui::QellStatisticsPermissionDialogClass,
                                       public Ui::QellStatisticsPermissionDialogButtonClass
{
    Q_OBJECT

public:
    QellStatisticsPermissionDialog();
    ~QellStatisticsPermissionDialog() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void buttonSendClicked();
    void buttonDontSendClicked();
    void buttonDetailsClicked();
    void sendActivated(bool checked);
    void dontSendActivated(bool checked);

private:
    void setTexts();
    static void storeSelection(const QString& selection);
};

} // namespace harvane

#pragma once

#include "harvane/dialogs/about/systeminfodialogforms.h"
#include "harvane/dialogs/frame/dialogbase.h"

namespace harvane {

/// What a support person needs to know of this PC, as a text to copy: the launcher's version
/// and language, the connectivity layer, the operating system, the browsers and the Bluetooth
/// stacks. The text is collected once, on a thread that starts with the dialog; the dialog may
/// be shown any number of times.
class QellSystemInfoDialog : public QellDialogBase,
                             public Ui::QellSystemInfoDialogClass,
                             public Ui::QellSystemInfoDialogButtonClass
{
    Q_OBJECT

public:
    explicit QellSystemInfoDialog(QWidget* parent);
    ~QellSystemInfoDialog() override;

    bool enumerating = true;

public slots:
    void enumerationFinished();
    void setSysinfoText(const QString& txt);

private slots:
    void setHeader(const QString& build, const QString& language);
};

} // namespace harvane

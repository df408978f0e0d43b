#pragma once

#include "harvane/dialogs/folders/orrickdialogforms.h"
#include "harvane/dialogs/frame/dialogbase.h"

#include <QModelIndex>
#include <QPointer>

class QTimer;

namespace harvane {

class QellDevice;
class QellPhoneDirectoryDelegate;
class QellPhoneDirectoryModel;

/// Chooses a folder on a phone: its folder tree, with the caller's folder preselected, and a new
/// folder below a writable one. While the first scan runs the caption animates and nothing can
/// be chosen.
class QellOrrickDialog : public QellDialogBase,
                         public Ui::QellOrrickDialogClass,
                         public Ui::QellOrrickDialogButtonClass
{
    Q_OBJECT

public:
    explicit QellOrrickDialog(QWidget* parent);
    ~QellOrrickDialog() override;

    /// In the settings' form, such as "C:\Data\Images\".
    void setStartPath(const QString& path);
    /// Starts listing the phone's folders; false without a phone.
    bool setDevice(const QPointer<QellDevice>& phone);
    /// The folder chosen with OK, in the settings' form; empty until then.
    QString selectedPath() const;

    bool busy = true;

public slots:
    void clickedNewFolder();
    void accept() override;
    void folderActivated(const QModelIndex& current, const QModelIndex& previous);
    void viewChanged(const QModelIndex& index);
    void doSelect(const QModelIndex& index);
    void doPopulated();
    void doBusy();

private:
    void updateButtons(const QModelIndex& index);
    void expandStartPath();

    QString chosenPath;
    QPointer<QellDevice> device;
    QellPhoneDirectoryModel* model = nullptr;
    QellPhoneDirectoryDelegate* delegate = nullptr;
    QString startPath;
    QTimer* busyTimer = nullptr;
    QString title;
    int busyStep = 0;
};

} // namespace harvane

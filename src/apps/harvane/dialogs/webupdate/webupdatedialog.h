#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/webupdate/webupdatedialogforms.h"

#include <QModelIndex>
#include <QPointer>
#include <QStringList>

namespace harvane {

class QellMessageBox;

/// The offered updates, of which the user picks one to download and install. The dialog only
/// says what was chosen (`updateClicked`) or that a running download is to stop
/// (`cancelClicked`); the update handler feeds it the bytes announced and received and each
/// finished install, and it closes itself a second after the last one.
class QellWebUpdateDialog : public QellDialogBase
{
    Q_OBJECT

public:
    explicit QellWebUpdateDialog(QWidget* parent);
    ~QellWebUpdateDialog() override;

    /// `details` holds the description, then each bullet after a line feed, a hyphen and a blank.
    void addItem(const QString& title, const QString& details, const QString& link,
                 const QString& iconPath, double sizeMB);
    /// The position of the checked item, in the order of `addItem`; at most one.
    QList<int> selectedIndexes() const;

    Ui::QellWebUpdateDialogClass ui;
    Ui::QellWebUpdateDialogButtonClass uiButtons;

signals:
    void updateClicked();
    void cancelClicked();

public slots:
    /// Stays open while a download is between its start and its end.
    void reject() override;
    void installDone();
    /// Checks the first item when none is, then runs the dialog.
    int exec() override;
    void increaseMaxByteCount(quint32 dwByteCountToIncrease);
    void increaseCurrentProgress(quint32 dwByteCountToIncrease);

private slots:
    void buttonUpdateClicked();
    void buttonCancelClicked();
    void itemClicked(const QModelIndex& index);
    void linkPressed(const QModelIndex& index);

private:
    bool isDownloadRunning() const;
    bool confirmCancel();
    void closeConfirmation();

    QPointer<QellMessageBox> confirmBox;
    QStringList detailsTexts;
    quint32 totalBytes = 0;
    quint32 receivedBytes = 0;
    int pendingInstalls = 0;
    bool rejectRequested = false;
};

} // namespace harvane

#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/notifications/supportednotificationsforms.h"

#include <QList>
#include <QPointer>

namespace harvane {

class CRollLabel;
class QellDevice;

/// Which notifications a phone supports, for each of its connections: incoming calls, incoming
/// messages and the battery level. Each row turns while its kind is checked and then shows the
/// answer. The caller connects the phone's `Sig_SupportChecked` to `onCheckDone` before `exec()`.
class SupportedNotifications : public QellDialogBase,
                               public Ui::SupportedNotificationsClass,
                               public Ui::SupportedNotificationsButtonsClass
{
    Q_OBJECT

public:
    SupportedNotifications(QWidget* parent, const QPointer<QellDevice>& device);
    ~SupportedNotifications() override;

    QString serialNumber() const { return phoneSerial; }
    /// The rows' images in the order in which the answers come.
    const QList<CRollLabel*>& statusRows() const { return rows; }
    /// The row that waits for the next answer; the row count when none does.
    int currentRow() const { return current; }

public slots:
    void onCheckDone(bool support);

private slots:
    void onClose();

private:
    void fillRows(const QList<std::uint32_t>& media, const QString& deviceName);
    void addConnectionRows(std::uint32_t media);
    static void startRolling(CRollLabel* image);
    static void stopRolling(CRollLabel* image);

    QString phoneSerial;
    QList<CRollLabel*> rows;
    int current = 0;
};

} // namespace harvane

#pragma once

#include "palisadehosts/common/host.h"
#include "palisadehosts/phone/phoneselection.h"

#include <QIcon>

#include <memory>

class QBoxLayout;
class QToolButton;

namespace hosts {

class NewItemBar;
class PhoneCard;
class ProgressPanel;

/// The left host. It tells the views which phone they work with, and shows that phone, their
/// progress and their new items. It is all that remains on the screen in compact mode.
class PhoneHost : public Host
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")

public:
    PhoneHost();

    /// Announces the phone before it returns: the command line's requests follow at once.
    int initializationComplete() override;
    void uninitialize() override;

signals:
    void phoneSelected(QString newPhoneID, QString oldPhoneID, qint32 reason);
    void progressCancel(QUuid viewID);
    void switchMode(qint32 mode);

public slots:
    void onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 reason);
    void onSwitchMode(qint32 mode);
    void onProgressBegin(QUuid viewID, qint32 totalProgress, QString label, QAction* refresh);
    void onProgressStep(QUuid viewID, qint32 currentProgress, qint32 totalProgress, QString label);
    void onProgressEnd(QUuid viewID, qint32 totalProgress, QString statusMsg);
    void onSetNewItem(QUuid viewID, QIcon icon, QString toolTip, QStringList items, qint32 category,
                      qint32 operation);
    void onClearNewItem(QUuid viewID, QString item);
    void onClearAllNewItems(QUuid viewID);

protected:
    void placeControl(QWidget* control, QUuid ownerId) override;
    QList<QUuid> dropCandidates(QPoint position) const override;

private:
    void followSelection();
    void showPhoneMenu();

    std::unique_ptr<PhoneSelection> m_selection;
    QString m_announcedSerial;
    PhoneCard* m_card;
    ProgressPanel* m_progress;
    NewItemBar* m_newItems;
    QToolButton* m_chooseButton;
    QToolButton* m_compactButton;
    QBoxLayout* m_column;
};

} // namespace hosts

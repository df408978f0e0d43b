#pragma once

#include "palisadehosts/common/host.h"
#include "viewapi/viewnavigationsetup.h"

#include <QMovie>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace hosts {

/// A button for each view, above the pane of the view that is shown. A button's context menu
/// changes the order, and files dropped on a button go to its view.
class NavigationHost : public Host, public IViewNavigationSetup
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Quilvra.IPluginInitialize/1.0")
    Q_INTERFACES(IViewNavigationSetup)

public:
    NavigationHost();

    void addView(QUuid viewId, QString name, QString description, QIcon icon, qint32 reserved,
                 QMap<qint32, QMovie*> animations) override;
    QList<QUuid> viewOrder() override { return m_order; }

signals:
    void viewOrderChanged(const QList<QUuid>& order);

public slots:
    void onViewIconUpdated(QUuid viewId, QString label, QString tooltip, QIcon image,
                           QMap<qint32, QMovie*> animation);

protected:
    void placeControl(QWidget* control, QUuid ownerId) override;
    QList<QUuid> dropCandidates(QPoint position) const override;
    void currentViewChanged() override;

private:
    QPushButton* createButton(QUuid viewId);
    QWidget* paneOf(QUuid viewId);
    void showOrderMenu(QUuid viewId, QPoint globalPosition);
    void moveView(qsizetype from, qsizetype to);
    void arrangeButtons();

    QList<QUuid> m_order;
    QMap<QUuid, QPushButton*> m_buttons;
    QMap<QUuid, QWidget*> m_panes;
    QVBoxLayout* m_buttonColumn;
    QStackedWidget* m_paneStack;
};

} // namespace hosts

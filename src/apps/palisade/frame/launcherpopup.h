#pragma once

#include <QPointer>
#include <QWidget>

/// The small window that stands in for the main window in compact mode.
class CLauncherPopup : public QWidget
{
    Q_OBJECT

public:
    explicit CLauncherPopup(QWidget* parent = nullptr);

public slots:
    void onSetHostedWidget(QWidget* pWidget);
    /// Leaves the widget without a parent.
    void onRemoveHostedWidget();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_hosted;
};

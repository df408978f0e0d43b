#pragma once

#include "harvane/widgets/genericpane/genericpaneui.h"

#include <QWidget>

namespace harvane {

/// The main window's pane of fixed width beside the message pane, which holds the month
/// calendar. Its size grip collapses and expands it and swaps its content.
class QellGenericPane : public QWidget, public Ui::QellGenericPaneUI
{
    Q_OBJECT

public:
    explicit QellGenericPane(QWidget* parent = nullptr);

    /// The pane is collapsed, or being collapsed, to its minimum height.
    bool minimised = true;
    /// A height animation of the grip runs.
    bool animating = false;
    bool hasAddons = false;

public slots:
    void resizeRequested(bool bHasAddons);
    void handleRefreshShortcut();
    void doMobileChanged(QString serial);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace harvane

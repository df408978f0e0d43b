#pragma once

class QWidget;

namespace harvane {

class QellGenericPaneSizeGrip;

/// The form of the generic pane: its size grip above the place of its content.
class Ui_QellGenericPaneUI
{
public:
    QellGenericPaneSizeGrip* sizegrip = nullptr;
    /// The content on show; the grip swaps it.
    QWidget* content = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class QellGenericPaneUI : public Ui_QellGenericPaneUI
{
};
} // namespace Ui

} // namespace harvane

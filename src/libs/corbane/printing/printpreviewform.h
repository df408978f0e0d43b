#pragma once

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/// The widgets of the print preview: the page view above one row of controls.
struct PrintPreviewForm
{
    PrintPreviewForm(QWidget* dialog, QWidget* pageView);

    QPushButton* printButton;
    QPushButton* prevButton;
    QLineEdit* pageEdit;
    QLabel* pageLabel;
    QPushButton* nextButton;
    QComboBox* zoomCombobox;
    QPushButton* zoomOutButton;
    QPushButton* zoomInButton;
    QPushButton* closeButton;
};

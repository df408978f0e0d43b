#pragma once

class QDialog;
class QFrame;
class QLabel;
class QWidget;

namespace harvane {

class CaptionButton;

namespace Ui {

/// The frame of every launcher dialog: a caption bar (icon, title, close button) above the
/// content area and the button area. Each part is drawn by the style sheet through its
/// `themeRole`.
class QellDialogBaseClass
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QFrame* topFrame = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* appLabel = nullptr;
    CaptionButton* buttonClose = nullptr;
    QWidget* contentFrame = nullptr;
    QFrame* bottomFrame = nullptr;

private:
    void setupCaption();
};

} // namespace Ui
} // namespace harvane

#pragma once

class QFrame;
class QLabel;
class QRadioButton;
class QWidget;

namespace harvane::Ui {

/// One offered component: its title as a radio button, its size, its description, a learn-more
/// link and a picture.
class QellUpdateItemMainLabelUI
{
public:
    void setupUi(QWidget* item);
    void retranslateUi(QWidget* item);

    QFrame* itemFrame = nullptr;
    QRadioButton* labelRadio = nullptr;
    QLabel* sizeLabel = nullptr;
    QLabel* descriptionLabel = nullptr;
    QLabel* learnMoreLabel = nullptr;
    QLabel* iconLabel = nullptr;
};

} // namespace harvane::Ui

#pragma once

class CMEE_AttachmentField;
class CMEE_RecipientField;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

/// The widgets of the message editor, top to bottom: the recipient rows, the detail line, the
/// content, the slide buttons, and the bottom row. All are children of the dialog.
struct CMEE_Form
{
    /// Builds the widgets into `dialog`, with their object names, and sets its initial size.
    void setupUi(QDialog* dialog);

    QFrame* mp_frameTop = nullptr;
    QPushButton* mp_buttonTo = nullptr;
    QLabel* mp_labelTo = nullptr;
    CMEE_RecipientField* mp_texteditTo = nullptr;
    QPushButton* mp_buttonCc = nullptr;
    QLabel* mp_labelCc = nullptr;
    CMEE_RecipientField* mp_texteditCc = nullptr;
    QLabel* mp_labelSubject = nullptr;
    CMEE_RecipientField* mp_texteditSubject = nullptr;
    QLabel* mp_labelAttachments = nullptr;
    CMEE_AttachmentField* mp_texteditAttachments = nullptr;

    QFrame* mp_frameDetail = nullptr;
    QLabel* mp_labelDetail = nullptr;
    QWidget* mp_widgetContent = nullptr;

    QFrame* mp_frameActionButtons = nullptr;
    QPushButton* mp_buttonAddSlide = nullptr;
    QPushButton* mp_buttonAddMedia = nullptr;
    QPushButton* mp_buttonAddMusic = nullptr;
    QPushButton* mp_buttonRemoveSlide = nullptr;
    QPushButton* mp_buttonRemoveMedia = nullptr;
    QPushButton* mp_buttonRemoveMusic = nullptr;
    QPushButton* mp_buttonChangeDuration = nullptr;
    QPushButton* mp_buttonChangeLayout = nullptr;
    QPushButton* mp_buttonAttachments = nullptr;
    QPushButton* mp_buttonAddBusinessCard = nullptr;
    QPushButton* mp_buttonRemoveBusinessCard = nullptr;

    QFrame* mp_frameBottom = nullptr;
    QPushButton* mp_buttonHelp = nullptr;
    QFrame* mp_line1 = nullptr;
    QPushButton* mp_buttonSwitchMode = nullptr;
    QFrame* line = nullptr;
    QPushButton* mp_buttonPreview = nullptr;
    QPushButton* mp_buttonSend = nullptr;
    QFrame* mp_line2 = nullptr;
    QPushButton* mp_buttonSave = nullptr;
    QFrame* mp_line3 = nullptr;
    QPushButton* mp_buttonCancel = nullptr;

private:
    QFrame* setupRecipientRows(QDialog* dialog);
    QFrame* setupDetailLine(QDialog* dialog);
    QWidget* setupContent(QDialog* dialog);
    QFrame* setupSlideButtons(QDialog* dialog);
    QFrame* setupBottomRow(QDialog* dialog);
};

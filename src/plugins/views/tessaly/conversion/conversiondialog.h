#pragma once

#include <QDialog>

class AMEE_ConversionData;
class CCommonDialogFrame;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;
class QVBoxLayout;

/// The base of the modal dialogs in which the user decides how an image, a music track, a video
/// clip or a business card enters a multimedia message. A dialog edits the caller's working copy of
/// a conversion record in place; Cancel undoes nothing, the caller drops the copy.
class AMEE_ConversionDialog : public QDialog
{
    Q_OBJECT

public:
    /// The MMS creation modes.
    enum CreationMode { Guided = 0, Free = 1, Restricted = 2 };

    AMEE_ConversionDialog(QWidget* parent, int creationMode);
    ~AMEE_ConversionDialog() override;

    virtual void SetConversionData(AMEE_ConversionData* record);

protected slots:
    void ActivateAction_Help();
    void ActivateAction_Cancel();
    void ActivateAction_UseOriginal();
    void ActivateAction_Convert();
    void ValueChanged_UseWithAll(bool a_bSelected);

protected:
    /// The frames and buttons that all four forms share.
    struct SkeletonStyle
    {
        const char* objectName;
        QSize size;
        const char* layoutName;
        /// The use-with-all option in a frame of its own, below the content.
        bool useWithAllFrame = true;
        const char* convertText = "Convert";
        const char* originalText = "Use original format";
        const char* convertName = "mp_buttonConvert";
        const char* originalName = "mp_buttonOriginal";
        const char* bottomLayoutName = "hboxLayout3";
        bool trailingSpacer = true;
    };

    void BuildSkeleton(const SkeletonStyle& style);
    /// Connects the buttons and the use-with-all option to the common actions.
    void ConnectSkeleton();
    /// Puts the record's display name, elided, into the title.
    void SetTitle(const char* text);
    /// The use-original button is the default when the record says so.
    void SetDefaultButton();
    /// A combo box whose list scrolls by pixels and shows no scroll bar.
    static void PrepareComboBox(QComboBox* combo);
    /// A label of the "Label text" context.
    static QString LabelText(const char* text);

    int m_creationMode;
    AMEE_ConversionData* mp_record = nullptr;

    QVBoxLayout* mp_layout = nullptr;
    QFrame* mp_frameTop = nullptr;
    QLabel* mp_labelTitle = nullptr;
    QFrame* mp_frameContent = nullptr;
    QFrame* mp_frameUseWithAll = nullptr;
    QCheckBox* mp_checkUseWithAll = nullptr;
    QFrame* mp_frameBottom = nullptr;
    QPushButton* mp_buttonHelp = nullptr;
    /// The convert action's button ("Convert", or "No" for a business card).
    QPushButton* mp_buttonConvert = nullptr;
    /// The use-original action's button ("Use original format", or "Yes").
    QPushButton* mp_buttonOriginal = nullptr;
    QPushButton* mp_buttonCancel = nullptr;

private:
    void ConfirmChoice();

    CCommonDialogFrame* mp_frame = nullptr;
    QShortcut* mp_helpShortcut = nullptr;
};

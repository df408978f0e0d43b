/*
 * Declares the struct through which a dialog reaches the widgets of the import form.
 */
#pragma once

#include <QCoreApplication>

class CFileFolderListView;
class CTreeComboBox;
class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QWidget;

namespace flickwell {

// Declared inside the namespace, unlike the classes above; at global scope the name would stand
// for a different class.
class CPanelButton;

/// The widgets of the import dialog, which belong to the frame that they are built on.
struct ImportForm
{
    // The macro ends in a private section, hence the public label after it.
    Q_DECLARE_TR_FUNCTIONS(CImportDialog)

public:
    // The frame must not have a layout yet, since Qt would keep that one and refuse the form's.
    explicit ImportForm(QWidget* frame);

    // All these pointers are set once the constructor returns. They own nothing and must not be
    // used after the frame is gone.
    CTreeComboBox* lookIn = nullptr;
    CPanelButton* backButton = nullptr;
    CPanelButton* upButton = nullptr;
    CPanelButton* addFolderButton = nullptr;
    CPanelButton* detailsButton = nullptr;
    CPanelButton* thumbnailsButton = nullptr;
    CFileFolderListView* list = nullptr;
    QLineEdit* fileName = nullptr;
    QComboBox* fileTypes = nullptr;
    QCheckBox* transferToDevice = nullptr;
    CPanelButton* helpButton = nullptr;
    CPanelButton* importButton = nullptr;
    CPanelButton* cancelButton = nullptr;

private:
    QLayout* createLookInRow();
    void createList();
    QLayout* createFields();
    QLayout* createButtons();
};

} // namespace flickwell

#pragma once

#include "platform/export.h"

#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class CFileFolderBaseDialog;
class CFileFolderModel;
class IBrowserControl;
class QWidget;

/// Lets the user choose files or a folder on the PC and on the connected phones.
///
/// It lives for one use: construct, configure, `show`, read the result.
class KAVREL_EXPORT CCommonFileDialog
{
public:
    enum CommonFileDialogMode {
        ModeFolder = 0x001,
        ModeFile = 0x002, ///< The default; wins over ModeFolder.
        ModeSave = 0x004,
        ModeOpen = 0x008, ///< The default; wins over ModeSave.
        ModePC = 0x010,   ///< The default unless ModePhone is given.
        ModePhone = 0x020,
        ModeConfirmOverwrite = 0x040, ///< Only when saving a file.
        ModeFileMustExist = 0x080,    ///< Only when opening files.
        ModeMultiSelection = 0x100,   ///< Only when opening files.
    };

    /// The file list keeps its layout under `settingsKey`, unless that is empty. `phoneFilter`
    /// holds the serial numbers of the phones to show; null or empty shows all.
    CCommonFileDialog(QWidget* parent, const QString& settingsKey, int mode,
                      const QStringList* phoneFilter = nullptr);
    virtual ~CCommonFileDialog();
    Q_DISABLE_COPY_MOVE(CCommonFileDialog)

    /// Has no effect: the dialogs offer no help.
    void setHelp(IBrowserControl* browser, const QString& topic, const QString& title);
    /// The file list's layout when none is stored. Columns: 0 name, 1 size, 2 type, 3 date.
    void setDefaultSettings(bool detailView, int sortColumn, bool ascending,
                            const QList<int>* columns = nullptr);
    /// The place to show first, on the PC or a phone. A file is selected in its folder.
    void setPath(const QString& path);
    void setFileName(const QString& name);
    /// Such as "Text (*.txt);Images (*.jpg *.png)".
    void setFileFilter(const QString& filter);

    /// Runs the dialog modally. True when the user has made a choice.
    bool show();

    /// The chosen folder; empty in a file dialog.
    QString selectedPath() const;
    /// The chosen phone folder as serial number and path on that phone; else two empty texts.
    QPair<QString, QString> selectedDevicePath() const;
    QStringList selectedFileNames() const;
    QStringList selectedFilePaths() const;

    /// The chosen phone file, which the open dialog read before it closed; the dialog stays open
    /// until it has, and Cancel gives up on it. False for a file on the PC.
    bool downLoad(QByteArray& data);
    /// Writes the chosen phone file in the background; `done` tells whether it worked, from the
    /// event loop, or at once when nothing was chosen. The write ends with this object, and then
    /// `done` is never called; the file appears on the phone only whole.
    void upload(const QByteArray& data, std::function<void(bool)> done);

    /// The mode, with the defaults added and the bits that do not apply removed.
    int flags() const { return m_flags; }

    /// Whether it starts with two slashes or backslashes and a phone's serial number.
    static bool isPhonePath(const QString& path);
    /// The path of a file that does not exist yet in the user's temporary folder. Empty when the
    /// name is empty, or it or the extension has illegal characters.
    static QString GetUniqueTempFileName(const QString& name, const QString& extension);
    /// Whether it has one of \ / : * ? < > |
    static bool ContainsIllegalCharacters(const QString& name);

private:
    int m_flags;
    std::unique_ptr<CFileFolderModel> m_model;
    std::unique_ptr<CFileFolderBaseDialog> m_dialog;
};

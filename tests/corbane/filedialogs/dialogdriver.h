#pragma once

#include "corbane/filedialogs/commonfiledialog.h"

#include <QDialog>
#include <QModelIndex>

#include <functional>

class CFileFolderModel;
class QAbstractItemView;
class QLineEdit;

/// Plays the user of a file or folder dialog.
class DialogDriver
{
public:
    /// Shows the dialog and runs `script` once nothing is loading, or with `patient` false at once.
    /// Cancels a dialog that the script leaves open once nothing runs. Answers what `show` does.
    static bool run(CCommonFileDialog& facade, const std::function<void(DialogDriver&)>& script,
                    bool patient = true);

    QDialog& dialog() const { return m_dialog; }
    QAbstractItemView& view() const;
    QLineEdit& field() const;
    bool isOpen() const { return m_dialog.isVisible(); }
    /// Waits until the wait cursor is gone, or the dialog has closed.
    void settle() const;

    QString shownPath() const;
    QStringList rows() const;
    /// Waits for the row: below the folder shown, or in a tree below the current one.
    QModelIndex row(const QString& name) const;
    QString currentPath() const;

    void select(const QString& name, bool add = false) const;
    void enter(const QString& folder) const;
    /// Waits until the dialog takes input again, as a user waits for the phone.
    void waitForInput() const;
    /// Types over the file name field and presses Enter.
    void type(const QString& text) const;
    /// Waits for input first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    /// Waits for what the button started.
    void click(const QString& button) const;
    void trigger(const QString& action) const;
    /// Whether the action is there to be triggered now.
    bool isEnabled(const QString& action) const;
    /// Opens the menu of the row, as a right click does, and chooses `entry`, which must be
    /// enabled.
    void chooseInMenu(const QString& name, const QString& entry) const;
    /// Puts `name` into the open name editor, as pasting does, and ends the editing.
    void finishRename(const QString& name) const;

    /// The text of the one message box that `cause` brings up, which is answered with `button`.
    QString message(const std::function<void()>& cause, const QString& button = "OK") const;
    QString messageForTyping(const QString& text, const QString& button = "OK") const;

private:
    explicit DialogDriver(QDialog& dialog)
        : m_dialog(dialog)
    {}

    QDialog& m_dialog;
};

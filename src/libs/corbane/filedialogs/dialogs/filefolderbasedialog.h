#pragma once

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/inputgate.h"
#include "corbane/frame/commondialogframe.h"

#include <QDialog>

#include <functional>

class QFrame;
class QPushButton;

/// What the file dialog and the folder dialog share, and the face that CCommonFileDialog drives.
class CFileFolderBaseDialog : public QDialog
{
    Q_OBJECT

public:
    /// The model must outlive the dialog.
    CFileFolderBaseDialog(QWidget* parent, CFileFolderModel& model, bool openMode);
    ~CFileFolderBaseDialog() override;

    bool isAccepted() const { return m_accepted; }
    /// Whether an operation runs that the dialog waits for, taking no input meanwhile.
    bool isWaiting() const { return m_model.isOperating(); }
    void setPath(const QString& path) { m_path = path; }
    const QString& path() const { return m_path; }

    virtual QString selectedPath() const { return {}; }
    virtual StringStringPair selectedDevicePath() const { return {}; }
    virtual void setFileName(const QString&) {}
    virtual QStringList selectedFileNames() const { return {}; }
    virtual QStringList selectedFilePaths() const { return {}; }
    virtual void setFileFilter(const QString&) {}
    virtual void restoreSettings() {}
    virtual bool downLoad(QByteArray&) { return false; }
    /// `done` is called at once when there is nothing to write to.
    virtual void upload(const QByteArray&, std::function<void(bool)> done) { done(false); }
    virtual void setDefaultSettings(bool /*detailView*/, int /*sortColumn*/, bool /*ascending*/,
                                    const QList<int>* /*columns*/)
    {}

    void done(int result) override;

signals:
    /// Whether OK may be pressed now.
    void currentStateAcceptable(bool bAcceptable);
    void disableNewFolderAction(bool bDisable);

public slots:
    /// The dialog shows the wait cursor while the model is busy.
    void setWaitCursor();
    void unsetWaitCursor();

protected:
    virtual void onNewFolder() = 0;
    virtual void onRefresh() = 0;
    virtual void onDelete() = 0;
    virtual void onRename() = 0;
    virtual void onAccept() = 0;
    virtual void onInitialPathIndex(const QModelIndex& index) = 0;
    /// Works out whether OK may be pressed, and tells `currentStateAcceptable`.
    virtual void updateStateAcceptable() {}

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QPushButton* makeButton(const QString& text, const QString& toolTip);
    /// With OK and Cancel on the right; `leftButton` may be null.
    QFrame* makeBottomFrame(QPushButton* leftButton);
    void enableFileActions(bool enable);

    /// Whether the user has closed the dialog. The three functions below then do nothing.
    bool isAbandoned() const;
    void showError(const QString& text);
    /// Once the operation under way, if any, is over. With `withParent` false the box stands
    /// alone.
    void showErrorLater(const QString& text, bool withParent = true);
    /// Tells the user, unless `shouldReport` says otherwise when the listing ends.
    void reportUnreadableFolders(std::function<bool(const QModelIndex&)> shouldReport);
    bool ask(const QString& question);
    void closeAccepted();

    /// Asks first. Shift, and a phone, make it permanent. The deletion goes on in the background.
    void deleteItems(const QList<QPersistentModelIndex>& items);

    const bool m_openMode;
    CFileFolderModel& m_model;
    QAction* const m_renameAction;
    QAction* const m_deleteAction;
    QAction* const m_newFolderAction;
    QAction* const m_refreshAction;
    QPushButton* const m_okButton;
    QPushButton* const m_cancelButton;

private:
    void connectToModel();
    bool isUsableWhileWaiting(const QWidget& widget) const;
    void reportRename(bool succeeded, bool isFile);

    CCommonDialogFrame m_frame;
    corbane::InputGate m_inputGate;
    QString m_path;
    bool m_accepted = false;
    bool m_shiftPressed = false;
};

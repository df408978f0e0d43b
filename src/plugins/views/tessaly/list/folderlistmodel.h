#pragma once

#include <QAbstractItemModel>
#include <QPixmap>

#include <cstdint>

class CMessageFolder;
class CMessageManager;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")
Q_MOC_INCLUDE("tessaly/model/folders/messagemanager.h")

/// The folders of one message manager, one row each in the manager's order. Names of user
/// folders are edited here: a new folder is created on the phone when its name is committed, an
/// existing one renamed.
class CFolderListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// Why a name is refused.
    enum NameError { NameDuplicate = 0, NameIllegalCharacters = 1 };

    explicit CFolderListModel(QObject* parent);

    void SetManager(CMessageManager* manager);
    /// The folder shown emphasised; no signal, the next repaint shows it.
    void SetCurrentFolder(CMessageFolder* folder) { mp_currentFolder = folder; }
    void UpdateRow(int row);
    void UpdateIndex(const QModelIndex& index);
    void ClearDropHighlights();
    /// Invalid when no folder has the id.
    QModelIndex IndexOfFolderId(std::uint32_t id) const;
    /// Removes a folder that is not on the phone yet.
    void DiscardNewFolder(const QModelIndex& index);
    CMessageFolder* FolderAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void ErrorWithFolderName(QString ar_strName, int a_iError);
    void FolderRenameDone(CMessageFolder* ap_folder);
    void FolderRenameFailed();
    void InvalidFolder(QModelIndex index);
    void ErrorCreatingFolder(std::uint32_t code);

public slots:
    void BeginFolderInserting(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderInserting(CMessageManager* ap_manager);
    void BeginFolderRemoving(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderRemoving(CMessageManager* ap_manager);

private:
    QString displayText(const CMessageFolder& folder) const;
    QVariant decoration(const CMessageFolder& folder) const;
    QVariant font(const CMessageFolder& folder) const;
    bool refuseName(const QModelIndex& index, const QString& name, NameError error);
    bool commitName(const QModelIndex& index, CMessageFolder* folder);

    CMessageManager* mp_manager = nullptr;
    CMessageFolder* mp_currentFolder = nullptr;
    QPixmap m_userFolderPixmap;
    bool m_chinese = false;
};

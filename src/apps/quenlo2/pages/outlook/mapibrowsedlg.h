#pragma once

#include "quenlo2/pages/outlook/folderdata.h"

#include "mapi/helper/profilerecords.h"
#include "syncdialogs/base/kavreldialog.h"

#include <QIcon>

#include <array>
#include <cstdint>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace mapi {
class CMapiHelper;
}

namespace quenlo2 {

/// Lets the user pick one Outlook folder for one kind of data. The stores of the logged-on
/// profile are the roots of a tree whose levels are read only when they are first opened; every
/// store and folder shown is appended to the caller's list, whose index of the chosen entry the
/// caller reads afterwards. Only folders of the kind's class can be chosen.
class CMAPIBrowseDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20530;
    static constexpr std::uint32_t kHelpId = 20529;
    static constexpr std::uint32_t kFolderTree = 20782;
    /// The tree item of a level not read yet.
    static constexpr int kPlaceholder = -1;

    /// Browse kinds; the caller passes one. Any of the three calendar bits is the calendar.
    enum BrowseKind : std::uint16_t {
        kCalendar = 0x1,
        kCalendarEvents = 0x2,
        kCalendarAnniversaries = 0x4,
        kTasks = 0x8,
        kContacts = 0x10,
        kNotes = 0x20,
        kEmail = 0x40,
    };

    /// Empties `folders`. `helper` stays the caller's and is logged on while the dialog runs.
    CMAPIBrowseDlg(CFolderDataArray& folders, mapi::CMapiHelper* helper, std::uint16_t kind,
                   QWidget* parent);
    ~CMAPIBrowseDlg() override;

    /// The chosen entry's index in the list; −1 when OK was pressed without a selection.
    int GetSelectedIndex() const { return m_nSelected; }

    /// "IPF.NOTE", "IPF.IMAP" or no class at all.
    static bool IsMailFolderClass(const QString& containerClass);
    /// Whether a folder of that (upper-cased) class serves the browse kind.
    static bool FitsKind(std::uint16_t kind, const QString& containerClass);

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    enum Picture {
        kCalendarPicture,
        kTaskPicture,
        kContactPicture,
        kNotePicture,
        kMailPicture,
        kGenericPicture,
        kPictureCount
    };

    QTreeWidget* tree() const;
    void loadPictures();
    void findKnownFolders();
    void insertStores();
    void InsertFolders(const mapi::CMapiFolderTreeArray& records, QTreeWidgetItem* parent);
    /// The class that the tree shows for a folder: the well-known folders' own, else MAPI's.
    QString classOf(const syncmodel::CByteStream& folderID, const QString& containerClass) const;
    const QIcon& pictureOf(const QString& containerClass) const;
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& text, int index);
    void addPlaceholder(QTreeWidgetItem* item);
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnSelChanging(QTreeWidgetItem* item);
    bool isChoosable(const QTreeWidgetItem* item) const;

    CFolderDataArray& m_folders;
    mapi::CMapiHelper* m_pHelper;
    std::unique_ptr<mapi::CMapiProfileDefaults> m_pDefaults;
    const mapi::CMapiDefaultFolder* m_pOutbox = nullptr;
    const mapi::CMapiDefaultFolder* m_pInbox = nullptr;
    const mapi::CMapiDefaultFolder* m_pDrafts = nullptr;
    const mapi::CMapiDefaultFolder* m_pDeletedItems = nullptr;
    const mapi::CMapiDefaultFolder* m_pSentItems = nullptr;
    int m_nSelected = -1;
    std::uint16_t m_nBrowseKind;
    std::array<QIcon, kPictureCount> m_pictures;
};

} // namespace quenlo2

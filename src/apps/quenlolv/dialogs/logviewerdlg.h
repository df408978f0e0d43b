#pragma once

#include "quenlolv/viewer/logdocument.h"
#include "quenlolv/viewer/logloader.h"

#include "platform/resources/accelerators.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncmodel/datetime/timezoneinfo.h"

#include <QIcon>
#include <QSize>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

namespace logml {
class CMRSList;
}
namespace platform {
struct Menu;
}

namespace quenlolv {

class CPageView;

/// The log viewer's one window: the session tree on the left, the page of the selected item on
/// the right, a splitter between them, and a menu with Open, Save As, Print, Find, Find Next,
/// the recent synchronisations, About, Help and Close.
class CLogViewerDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplate = 3502;
    static constexpr std::uint32_t kTreeId = 3600;
    static constexpr std::uint32_t kBrowserId = 3609;
    static constexpr int kRecentEntries = 8;

    enum Command : std::uint32_t {
        kAbout = 3517,
        kClose = 3519,
        kPrint = 3520,
        kOpen = 3521,
        kSaveAs = 3523,
        kFind = 3526,
        kFindNext = 3527,
        kHelpCommand = 3528,
        kOpenKey = 30001,
        kSaveAsKey = 30002,
        kFindKey = 30003,
        kPrintKey = 30004,
        kFindNextKey = 30005,
        kFirstRecent = 3950,
        kLastRecent = 3999,
    };

    explicit CLogViewerDlg(QWidget* parent = nullptr);
    ~CLogViewerDlg() override;

    /// The logs to load when the window opens, in order.
    QStringList m_astrLogFiles;

    CLogDocument& document() { return *m_document; }
    QTreeWidget* tree() const { return m_tree; }
    CPageView* pageView() const { return m_pBrowserWnd; }
    /// The tree's widget item of a document item, or null.
    QTreeWidgetItem* widgetItem(int item) const;
    /// The logs of the recent synchronisations, newest first.
    QStringList recentFiles() const;
    /// The document item of the tree's current item, or -1.
    int currentItem() const;

    /// Reads the logs of m_astrLogFiles from `first` on, one after the other on a worker thread,
    /// and then shows them in the tree and runs `then`. Returns at once; the window goes on being
    /// served meanwhile.
    void LoadLogFiles(int first, std::function<void()> then = {});
    bool isLoading() const { return m_nextLog >= 0; }
    /// The log shown last, written to `path` in the wrapped form; a failure is said in a box.
    bool SaveLogAs(const QString& path);
    /// The page shown, printed.
    void PrintPage(QPrinter& printer);
    /// Searches forward from the selected item, as Find Next does.
    void FindNext(const QString& text);
    /// Puts back the navigation sound that the active window silenced.
    void RestoreNavigationSound();

    QString m_strFindText;
    bool m_bMatchCase = false;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    void OnOK() override;
    void OnCancel() override;
    bool OnHelp() override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnSize(int type) override;
    bool PreTranslateKey(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ViewerContext makeContext();
    platform::Menu frameMenu() const;
    /// Puts the recent synchronisations, then a separator, in front of the first menu's Close.
    void BuildRecentSyncMenu(platform::Menu& menu) const;
    void createPanes();
    void placeOnScreen();
    void ResetTree();
    void readLogFilesNow();
    void loadNextLog();
    void takeLoadedLog(LoadedLog loaded);
    void showLoadedLogs();
    void fillTree();
    QTreeWidgetItem* makeWidgetItem(int item);
    void refreshTexts();
    QIcon iconOf(TreeImage image);
    void ShowItem(int item);
    void OnTreeSelChanged(QTreeWidgetItem* current);
    /// Expanding or collapsing a node takes its bold mark away.
    void OnTreeItemExpanding(QTreeWidgetItem* item);
    /// The Help button and menu item: closes an open menu, then shows the viewer's topic.
    void OnHelpCommand();
    void updateTitle();
    /// Where Open starts: the folder of the newest synchronisation's log, where the sync writes
    /// its logs; the home folder while there is none.
    QString openFolder() const;
    /// Where Save As begins: the folder of the log shown, else where Open begins.
    QString saveFolder() const;
    QString chooseLogFile(bool save, const QString& folder);
    void OnOpen();
    void OnSaveAs();
    void OnPrint();
    void OnFind();
    void OnFindNext();
    void OnAbout();
    void OnRecentSync(int index);
    /// The recent synchronisation whose description is the loaded log's session title is the
    /// menu's default item, shown bold; the last one chosen from the menu replaces it.
    void chooseDefaultRecent();
    void markDefaultRecent(platform::MenuItem& popup) const;
    void OnExit();
    void selectSummary();
    bool onSplitterMouse(QEvent* event);
    bool onSplitter(QPoint point) const;
    void SilenceNavigationSound();
    void message(std::uint32_t text, int type);
    bool canSave() const;

    std::unique_ptr<logml::CMRSList> m_pRecentSyncs;
    /// The index of the recent synchronisation that is the default item; −1 for none.
    int m_nDefaultRecent = -1;
    syncmodel::CTimeZoneInfoHelper m_timeZones;
    std::unique_ptr<CLogDocument> m_document;
    LogReader m_reader;
    /// The index in m_astrLogFiles of the next log to read while logs are loaded; else -1.
    int m_nextLog = -1;
    std::function<void()> m_afterLoading;
    QTreeWidget* m_tree = nullptr;
    CPageView* m_pBrowserWnd = nullptr;
    std::vector<QTreeWidgetItem*> m_widgetItems;
    std::map<TreeImage, QIcon> m_icons;
    QSize m_sizeIcon{32, 32};
    platform::AcceleratorTable m_hAccel;
    bool m_bDragging = false;
    QString m_strSavedSound;
    bool m_soundSilenced = false;
};

} // namespace quenlolv

#pragma once

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/listviewctrl.h"
#include "ostrel/frame/windowbackground.h"

#include "phone/info/deviceentries.h"
#include "platform/messages/messagereceiver.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class QEventLoop;
class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel {

class CSDApp;

/// The phone selector: a popup that lists every connected phone's connections, greys or hides
/// those the program does not support, and lets the user choose one. Hidden while no selection
/// runs, it still serves the device layer's refresh requests.
class CPhoneSelectorWindow : public QWidget
{
public:
    // Private messages.
    static constexpr std::uint32_t kRefreshRequest = 1124;
    static constexpr std::uint32_t kHideUnsupportedRequest = 1125;
    static constexpr std::uint32_t kSelectionModeRequest = 1126;
    static constexpr std::uint32_t kCloseRequest = 1127;
    /// lParam: a QString* of the list, in this process.
    static constexpr std::uint32_t kSupportedListRequest = 1128;

    // Control ids.
    static constexpr int kPhoneList = 113;
    static constexpr int kSelectButton = 2001;
    static constexpr int kCloseButton = 2003;
    static constexpr int kManagerButton = 2005;
    static constexpr int kHelpButton = 2007;
    static constexpr int kRefreshButton = 2009;

    explicit CPhoneSelectorWindow(CSDApp& app);
    ~CPhoneSelectorWindow() override;

    platform::WindowHandle handle() const { return m_receiver.handle(); }

    /// Lists the app's entries again: keeping the selection, or preselecting the registry's
    /// selected phone.
    void Refill(bool keepSelection, bool useRegistry);
    /// Selects every row of that identifier.
    void MarkById(std::int32_t mode, std::uint16_t identifier);
    /// The automatic selection: selects the rows of the first usable entry that the list in use
    /// supports; that entry's identifier, or -1 when there is none.
    int MarkAutomatic(std::int32_t mode);
    /// The first selected row that is not unsupported: its identifier, or -1.
    int ReadSelection() const;

    /// Shows the selector and serves events until the user closes it or `cancelled` is set;
    /// false when it was cancelled.
    bool RunSelection(const std::atomic<bool>& cancelled);
    /// Ends a running selection, as the service's termination does.
    void QuitSelection();

    QTreeWidget* List() const { return m_list; }
    QWidget* Button(int id) const;
    /// Whether a row is marked unsupported.
    static bool IsUnsupportedRow(const QTreeWidgetItem* row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateButtons();
    void PlaceControls();
    QTreeWidgetItem* AddRow(const phone::DeviceEntry& entry, bool unsupported);
    void ColourRows();
    void UpdateSelectButton();
    /// Return or Enter in the list chooses the selected phone, as Select does.
    bool OnListKey(const QKeyEvent& key);
    void OnCommand(int id);
    void OnCloseCommand();
    void PostCloseRequest();
    void PaintHeading(QPainter& painter);
    void ShowHelp();
    bool StartConnectionManager() const;

    CSDApp& m_app;
    platform::MessageReceiver m_receiver;
    CZeltWindowBackgroundSkin m_skin;
    CZeltWindowBackgroundCtrl m_frame;
    QTreeWidget* m_list = nullptr;
    CZeltListViewCtrl m_listSkin;
    std::array<std::unique_ptr<CZeltCommonButtonCtrl>, 5> m_buttons;
    QFont m_font;
    QPointer<QEventLoop> m_selection;
};

} // namespace ostrel

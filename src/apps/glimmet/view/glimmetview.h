#pragma once

// The main view: one panel for each state of the phone and its transfer, the command buttons,
// and every message of the worker and the document turned into states, texts and boxes.

#include "glimmet/panels/panelloader.h"
#include "glimmet/transfer/transfermessage.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

#include "ostrel/imaging/bitmaputil.h"

namespace ostrel {
class CZeltCommonButtonCtrl;
class CZeltStaticCtrl;
} // namespace ostrel

namespace glimmet {

class CGlimmetDoc;
class CKavrelProgressCtrl;
class CSkins;
class CWizardSettingsHandler;

class CGlimmetView : public QWidget
{
public:
    enum State : int {
        MAIN_STATE_NO_PHONE = 0,
        MAIN_STATE_PHONE_BUSY = 1,
        MAIN_STATE_IDLE_NOT_INITIATED = 2,
        MAIN_STATE_IDLE = 3,
        MAIN_STATE_TRANSFERRING = 4,
        MAIN_STATE_CANCELLING = 5,
    };

    CGlimmetView(CGlimmetDoc& document, bool autoStore, QWidget* parent = nullptr);
    ~CGlimmetView() override;

    State GetState() const { return State(m_nState); }
    /// Whether the command button is enabled; for tests and the user's eye alike.
    bool IsCommandEnabled(int id) const;
    /// Runs the command of a button, as a click does.
    void OnCommand(int id);

protected:
    bool event(QEvent* event) override;

private:
    void InitialUpdate();
    /// The theme's colours on the view's ground and texts, and its picture in static 1002.
    void ApplySkins(CSkins& skins);
    static void SetTextColour(QWidget* label, ostrel::COLORREF colour);
    void LayOutButtons();
    void SetState(int state);
    void ShowPanel();
    void ShowNoPhonePanel();
    void ShowBusyPanel();
    void ShowIdlePanel(bool checking);
    void ShowTransferPanel();
    void StackLines(const std::vector<std::pair<int, int>>& linesAndGaps);
    void SetLine(int id, const QString& line);
    QString ImagesLine() const;
    QString VideosLine() const;
    QString LastTransferLine(bool& known) const;
    void UpdateButtons();
    void PlaceProgress();

    void Recount();
    /// The phone's viewer is none, or one that can be started.
    bool HasAvailableViewer() const;
    void OnNotice(const TransferNotice& notice);
    void OnCounts(int images, int videos);
    /// The phone's new files cannot be listed: told once, and no count is shown.
    void OnCountFailed();
    void OnProgress(qint64 done, qint64 total, const QString& name);
    void OnTransferDone(bool denied, bool erased);
    void OnOperationEnded();
    void OnFailure(std::uint32_t textId, bool withTarget);
    /// Tells once for each transfer that the phone went in the middle of it.
    void TellTransferLost();
    void OnPhoneChanged();

    void OnTransferButton(bool automatic = false);
    void OnCloseButton();
    void OnHelpButton();
    /// Opens the wizard that a phone without settings waits for, once.
    void OpenSettingsAfterCount();
    void OnSettingsButton();
    void OnSelectPhoneButton();
    void CancelOperation();
    /// Ends a count that is under way, which no cancel reaches.
    void EndCheck();
    void OpenViewer();
    void RecordPreviousTransfer(int images, int videos);
    bool HasSelectedNewFiles() const;
    int ShowMessage(const QString& message, std::uint32_t type);
    void Post(void (CGlimmetView::*method)());

    CGlimmetDoc& m_document;
    CPanelLoader m_form;
    /// Places the controls of the panel on show in the placeholder's area.
    std::unique_ptr<CPanelLoader> m_pPanelLoader = std::make_unique<CPanelLoader>();
    std::vector<std::unique_ptr<ostrel::CZeltCommonButtonCtrl>> m_buttons;
    std::unique_ptr<ostrel::CZeltStaticCtrl> m_picture;
    CKavrelProgressCtrl* m_pProgress = nullptr;
    std::unique_ptr<CWizardSettingsHandler> m_pSettings;

    int m_nState = -1;
    int m_nNewImages = 0;
    int m_nNewVideos = 0;
    int m_nImagesAtStart = 0;
    int m_nVideosAtStart = 0;
    QString m_strPhoneSerial;
    QString m_strPreviousSerial;
    QString m_strLastFileName;
    bool m_bSettingsLoaded = false;
    bool m_bPhoneArrived = false;
    bool m_bOpenViewer = false;
    bool m_bAutoStart = false;
    bool m_bStartAfterCount = false;
    bool m_bEraseConfirmed = false;
    bool m_bWizardOpen = false;
    bool m_bSelectingPhone = false;
    /// The last count could not be made; cleared by the next recount.
    bool m_bCountFailed = false;
    /// The phone has no settings yet: the wizard opens once its count has answered, so that a
    /// phone that cannot be read is told before its settings are asked for.
    bool m_bSettingsAfterCount = false;
    /// Close was chosen: the window is on its way out and starts nothing more.
    bool m_bClosing = false;
    /// The user has been told that the phone went during the transfer.
    bool m_bLossTold = false;
};

} // namespace glimmet

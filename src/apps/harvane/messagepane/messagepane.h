#pragma once

#include "harvane/devices/phonetypes.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAbstractScrollArea;
class QHBoxLayout;
class QMutex;
class QVBoxLayout;

namespace harvane {

class QellMessageData;
class QellMessagePaneSMSButton;
class QellMessagePaneSizeGrip;

namespace Ui {

/// The message pane's form: the size grip over five message entries, in a scroll area that keeps
/// its full height, so that the pane's own height decides how many entries show.
class QellMessagePaneClass
{
public:
    void setupUi(QWidget* pane);

    QAbstractScrollArea* scrollArea = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QellMessagePaneSizeGrip* sizeGrip = nullptr;
    QellMessagePaneSMSButton* message1 = nullptr;
    QellMessagePaneSMSButton* message2 = nullptr;
    QellMessagePaneSMSButton* message3 = nullptr;
    QellMessagePaneSMSButton* message4 = nullptr;
    QellMessagePaneSMSButton* message5 = nullptr;
};

} // namespace Ui

/// The strip of the main window that lists the selected phone's text messages, a page of three
/// (five with the add-on layout) at a time. It never talks to the phone: it asks for messages with
/// `issueContentUpdate`, receives them through `updateMessages` and reports confirmed deletions
/// and read marks with `Sig_MessageAction`.
class QellMessagePane : public QWidget, public Ui::QellMessagePaneClass
{
    Q_OBJECT

public:
    static constexpr int kEntryCount = 5;

    explicit QellMessagePane(QWidget* parent = nullptr);
    ~QellMessagePane() override;

    /// The size that shows the visible entries of the current page.
    virtual QSize expandedSize();

    QStringList contacts() const { return m_contacts; }
    /// The five entries, in their order on the pane.
    QellMessagePaneSMSButton* entry(int index) const;

    /// Messages were asked for and have not arrived yet.
    bool isUpdating() const { return m_bUpdating; }
    /// No phone is selected: the pane asks for no messages.
    void setNoPhone(bool noPhone) { m_bNoPhone = noPhone; }
    bool hasNoPhone() const { return m_bNoPhone; }
    /// The selected phone is in a USB mode that the launcher can switch: a click on the grip
    /// switches it instead of resizing.
    void setUsbModeSwitch(bool offered) { m_bUsbModeSwitch = offered; }
    bool offersUsbModeSwitch() const { return m_bUsbModeSwitch; }

    /// The pane is minimised, or shrinking towards its minimum height.
    bool m_bCollapsed = true;
    /// The grip's size animation runs.
    bool m_bAnimating = false;
    /// The entries visible on the current page, 0 to 5.
    std::int8_t m_cVisible = 0;
    /// The number of messages at the last fill.
    int m_iCount = 0;
    /// The larger layout, with five entries a page, is in force.
    bool m_bHasAddon = false;
    /// The index of the current page's first message.
    int m_iStart = -1;

signals:
    void issueContentUpdate();
    void Sig_Browsed(int idx1, int idx2, int total);
    void Sig_InitBrowse(int max);
    void Sig_Addon(bool hasAddon);
    void changeUSBMode();
    void Sig_MessageAction(harvane::BYTE* UID, harvane::DWORD len, int action);

public slots:
    void next(int how_many);
    void prev(int how_many);
    void resizeRequested(bool bHasAddons);
    /// Takes the pointers of a new list; the records stay the phone's.
    void updateMessages(QVector<harvane::QellMessageData*>* pMessageData);
    void updateContent();
    /// Asks for the messages again, unless an earlier request has not been answered yet.
    void handleRefreshShortcut();
    void deleteSMS(harvane::BYTE* pUID, harvane::DWORD dwUIDLen);
    void markAsRead(harvane::BYTE* pUID, harvane::DWORD dwUIDLen, bool silent);
    void markAsRead(harvane::BYTE* pUID, harvane::DWORD dwUIDLen);
    void setContacts(QStringList contacts);
    void doClearSMS();
    /// A phone's handles can be opened again after its connection was lost: the messages of the
    /// selected phone are asked for again, as F5 asks for them.
    void updateAfterConnectionLost(const QString& imei);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Shows the entries of the page, `m_cVisible` of them, and hides the others.
    void showVisibleEntries();
    void moveStart(int how_many);
    /// Asks the question and reports `action` for a copy of the identifier, while the phone of
    /// the message is still the selected one.
    void confirmAction(const QByteArray& uid, const QString& serial, int action);

    bool m_bUpdating = false;
    bool m_bNoPhone = true;
    bool m_bUsbModeSwitch = false;
    std::unique_ptr<QVector<QellMessageData*>> m_pMessages;
    QStringList m_contacts;
    std::unique_ptr<QMutex> m_pMutex;
};

} // namespace harvane

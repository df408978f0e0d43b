/*
 * Shows a phone's text messages a page at a time and keeps the pane's height in step with the
 * page. A new list enters through updateMessages, which refills an open pane at once through
 * updateContent, or else has the size grip shrink the pane first; when the shrinking ends the grip
 * calls updateContent, which lets the pane grow again. The grip reads and writes m_bCollapsed and
 * m_bAnimating too, so both must be right before minimisePane or maximisePane is called. An
 * entry's delete and read requests arrive as signals, are confirmed by the user and leave as
 * Sig_MessageAction.
 */
#include "harvane/messagepane/messagepane.h"

#include "harvane/base/util.h"
#include "harvane/devices/messagedata.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepanesizegrip.h"
#include "harvane/messagepane/messagepanesmsbutton.h"
#include "styleapi/qell.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QMutex>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace harvane {

namespace {

constexpr int kPageSize = 3;
constexpr int kPageSizeWithAddons = 5;
constexpr int kWidth = 148;
// Three entries take 42 * 3 + 19 = 145 pixels and five take 42 * 5 + 19 = 229, the maximum height
// that setupUi gives the pane.
constexpr int kEntryHeight = 42;
constexpr int kGripAndMargin = 19;
constexpr int kCollapsedHeight = 15;

enum MessageAction { DeleteMessage = 0, MarkMessageRead = 1 };

QellMessagePaneSMSButton* makeEntry(QWidget* parent, const QString& name)
{
    auto* entry = new QellMessagePaneSMSButton(parent);
    entry->setObjectName(name);
    // The entry's paintEvent draws no button text, so this placeholder is not painted; the labels
    // inside the entry show the message.
    entry->setText(
        QCoreApplication::translate("QellMessagePaneClass", "PushButton", "Do not translate"));
    entry->setProperty(qell::kThemeRole, u"messagePane.SMSButton"_qs);
    return entry;
}

} // namespace

void Ui::QellMessagePaneClass::setupUi(QWidget* pane)
{
    if (pane->objectName().isEmpty())
        pane->setObjectName(u"QellMessagePaneClass"_qs);
    pane->resize(150, 229);
    // The grip shrinks the pane to this minimum height and resizeEvent compares with it, so it has
    // to stay equal to kCollapsedHeight.
    pane->setMinimumSize(150, 15);
    pane->setMaximumSize(150, 229);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(pane->sizePolicy().hasHeightForWidth());
    pane->setSizePolicy(policy);
    pane->setProperty(qell::kThemeRole, u"messagePane"_qs);

    scrollArea = new QAbstractScrollArea(pane);
    scrollArea->setObjectName(u"scrollArea"_qs);
    scrollArea->setGeometry(0, 0, 151, 231);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setBackgroundRole(QPalette::NoRole);
    scrollArea->setFocusPolicy(Qt::NoFocus);

    hboxLayout = new QHBoxLayout(scrollArea);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(u"hboxLayout"_qs);
    hboxLayout->addItem(new QSpacerItem(12, 210, QSizePolicy::Fixed, QSizePolicy::Minimum));

    vboxLayout = new QVBoxLayout;
    vboxLayout->setSpacing(2);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(u"vboxLayout"_qs);

    // The grip looks for the pane among its parents while it is constructed, so the scroll area
    // must already be a child of the pane.
    sizeGrip = new QellMessagePaneSizeGrip(scrollArea);
    sizeGrip->setObjectName(u"sizeGrip"_qs);
    sizeGrip->setMinimumSize(0, 15);
    sizeGrip->setMaximumSize(16777215, 15);
    QSizePolicy gripPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gripPolicy.setHeightForWidth(sizeGrip->sizePolicy().hasHeightForWidth());
    sizeGrip->setSizePolicy(gripPolicy);
    vboxLayout->addWidget(sizeGrip);

    // Addresses of the members, so that the loop can fill them in. The order has to match the one
    // in entry().
    QellMessagePaneSMSButton** entries[] = {&message1, &message2, &message3, &message4, &message5};
    int number = 1;
    for (QellMessagePaneSMSButton** entry : entries) {
        *entry = makeEntry(scrollArea, u"message%1"_qs.arg(number++));
        vboxLayout->addWidget(*entry);
    }
    vboxLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    hboxLayout->addLayout(vboxLayout);
    hboxLayout->addItem(new QSpacerItem(12, 210, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

QellMessagePane::QellMessagePane(QWidget* parent)
    : QWidget(parent)
    , m_pMutex(std::make_unique<QMutex>())
{
    // Comes first: the grip and the entries are null until setupUi has made them.
    setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kEntryCount; ++i) {
        QellMessagePaneSMSButton* button = entry(i);
        connect(button, &QellMessagePaneSMSButton::Sig_deleteSms, this,
                &QellMessagePane::deleteSMS);
        connect(button, &QellMessagePaneSMSButton::Sig_markAsRead, this,
                qOverload<BYTE*, DWORD, bool>(&QellMessagePane::markAsRead));
    }
    connect(sizeGrip, &QellMessagePaneSizeGrip::changeUSBMode, this,
            &QellMessagePane::changeUSBMode);
    for (int i = 0; i < kEntryCount; ++i) {
        QSizePolicy policy = entry(i)->sizePolicy();
        // Without this the layout would close the gap of a hidden entry and move the others.
        policy.setRetainSizeWhenHidden(true);
        entry(i)->setSizePolicy(policy);
    }
    showVisibleEntries();
    // Lets the list pointer travel through a queued signal connection.
    qRegisterMetaType<QVector<QellMessageData*>*>("QVector<QellMessageData*>*");
}

// Defaulted here because the header only declares QMutex, and unique_ptr needs the complete type
// to delete it.
QellMessagePane::~QellMessagePane() = default;

QellMessagePaneSMSButton* QellMessagePane::entry(int index) const
{
    QellMessagePaneSMSButton* const entries[] = {message1, message2, message3, message4, message5};
    // Any index outside 0 to 4 gives null.
    return index >= 0 && index < kEntryCount ? entries[index] : nullptr;
}

void QellMessagePane::showVisibleEntries()
{
    // The pane's height shows the grip and the page's entries, and the top of the entry after
    // them: that one is hidden, keeping its place.
    for (int i = 0; i < kEntryCount; ++i)
        entry(i)->setVisible(i < m_cVisible);
}

QSize QellMessagePane::expandedSize()
{
    // Not a pure query: a page of five left over from the add-on layout is cut to three here. Two
    // visible entries then give 42 * 2 + 19 = 103 pixels.
    if (!m_bHasAddon && m_cVisible > kPageSize)
        m_cVisible = kPageSize;
    if (m_cVisible > 0 && m_iCount > 0)
        return {kWidth, kEntryHeight * m_cVisible + kGripAndMargin};
    return {kWidth, kCollapsedHeight};
}

void QellMessagePane::moveStart(int how_many)
{
    // The step has to keep the start inside the list, since updateContent indexes from it.
    // Clearing both flags makes maximisePane set the new height at once instead of animating it.
    m_iStart += how_many;
    m_bAnimating = false;
    m_bCollapsed = false;
    updateContent();
}

void QellMessagePane::next(int how_many)
{
    moveStart(how_many);
}

void QellMessagePane::prev(int how_many)
{
    moveStart(-how_many);
}

void QellMessagePane::resizeRequested(bool bHasAddons)
{
    if (bHasAddons == m_bHasAddon)
        return;
    m_bHasAddon = bHasAddons;
    emit Sig_Addon(bHasAddons);
    // No refill is needed to show five entries, because updateContent fills entries beyond the
    // page as well.
    if (bHasAddons)
        m_cVisible = std::max<std::int8_t>(m_cVisible, kPageSizeWithAddons);
    else
        m_cVisible = kPageSize;
    showVisibleEntries();
    if (!m_bUpdating && !m_bNoPhone)
        sizeGrip->maximisePane();
}

void QellMessagePane::updateMessages(QVector<QellMessageData*>* pMessageData)
{
    int count = 0;
    {
        QMutexLocker locker(m_pMutex.get());
        m_pMessages.reset();
        if (pMessageData) {
            // Copies the pointers only, so the caller may drop its vector, but the records must
            // outlive their use here.
            m_pMessages = std::make_unique<QVector<QellMessageData*>>(*pMessageData);
            count = int(m_pMessages->size());
        }
    }
    // Has to be cleared before updateContent runs, which treats a pending request like an empty
    // list.
    m_bUpdating = false;
    emit Sig_InitBrowse(count);
    if (count > 0)
        m_iStart = 0;
    if (isVisible() && !m_bCollapsed && !m_bAnimating) {
        // A pane that shows its page takes the new one in place: it does not shrink to nothing
        // and grow again.
        updateContent();
    } else {
        // minimisePane does nothing while either flag is set. Once the pane has shrunk, the grip's
        // updateSize calls updateContent, and the new page grows into view.
        m_bAnimating = false;
        m_bCollapsed = false;
        sizeGrip->minimisePane();
    }
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->setWelcomeMessage();
}

void QellMessagePane::updateContent()
{
    {
        QMutexLocker locker(m_pMutex.get());
        // With nothing to show, the entries are disabled and hidden, and the return skips
        // maximisePane, so a collapsed pane stays collapsed.
        if (!m_pMessages || m_pMessages->isEmpty() || m_bUpdating) {
            for (int i = 0; i < kEntryCount; ++i)
                entry(i)->setEnabled(false);
            m_cVisible = 0;
            showVisibleEntries();
            return;
        }
        const int count = int(m_pMessages->size());
        const int pageSize = m_bHasAddon ? kPageSizeWithAddons : kPageSize;
        // With 7 messages and pages of 3, start 0 gives 3 entries and start 6 gives 7 % 3 = 1.
        // With 6 messages and start 3 the remainder 0 stands for a full page. This counts on a
        // start that is a multiple of the page size.
        if (count - m_iStart > pageSize)
            m_cVisible = std::int8_t(pageSize);
        else
            m_cVisible = std::int8_t(count % pageSize == 0 ? pageSize : count % pageSize);
        m_iCount = count;
        for (int k = 0; k < kEntryCount && count > m_iStart + k; ++k) {
            entry(k)->setEnabled(true);
            // The pointer into the vector is good only under the lock; setMessage copies what it
            // needs before it returns.
            entry(k)->setMessage(&(*m_pMessages)[m_iStart + k]);
        }
        // Positions count from one: start 3 with 3 of 7 messages visible reports 4, 6 and 7. The
        // mutex is held and not recursive, so a directly connected slot must not call
        // updateContent or updateMessages.
        emit Sig_Browsed(m_iStart + 1, m_iStart + m_cVisible, count);
    }
    showVisibleEntries();
    // Comes after the fill, because expandedSize works from m_cVisible and m_iCount.
    sizeGrip->maximisePane();
    repaint();
}

void QellMessagePane::handleRefreshShortcut()
{
    if (m_bUpdating)
        return;
    // Set before the signal: if updateMessages answers during the emit, it clears the flag, and
    // setting it afterwards would block later requests.
    m_bUpdating = true;
    emit issueContentUpdate();
}

void QellMessagePane::updateAfterConnectionLost(const QString&)
{
    handleRefreshShortcut();
}

void QellMessagePane::deleteSMS(BYTE* pUID, DWORD dwUIDLen)
{
    // sender() is the entry that was used; without one, the message is taken to belong to the
    // selected phone.
    const auto* entry = qobject_cast<const QellMessagePaneSMSButton*>(sender());
    confirmAction(QByteArray(reinterpret_cast<const char*>(pUID), qsizetype(dwUIDLen)),
                  entry ? entry->serial() : QellUtil::selectedPhoneSerial(), DeleteMessage);
}

void QellMessagePane::markAsRead(BYTE* pUID, DWORD dwUIDLen, bool)
{
    // A plain call, so sender() still names the entry in the other overload.
    markAsRead(pUID, dwUIDLen);
}

void QellMessagePane::markAsRead(BYTE* pUID, DWORD dwUIDLen)
{
    const auto* entry = qobject_cast<const QellMessagePaneSMSButton*>(sender());
    confirmAction(QByteArray(reinterpret_cast<const char*>(pUID), qsizetype(dwUIDLen)),
                  entry ? entry->serial() : QellUtil::selectedPhoneSerial(), MarkMessageRead);
}

void QellMessagePane::confirmAction(const QByteArray& uid, const QString& serial, int action)
{
    // The entry may be refilled while the question is open, so the pane asks about its own copy
    // of the identifier, and for the phone that was selected when the user asked.
    int answer = 0;
    {
        QellMessageBox box(this);
        if (action == DeleteMessage) {
            box.setText(tr("Do you really want to delete the selected message?"));
            box.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNo);
        } else {
            box.setText(tr("Do you really want mark the selected message as read?"));
            box.setButtons(QellMessageBox::ButtonOK | QellMessageBox::ButtonCancel);
        }
        answer = box.exec();
    }
    // Both Yes and OK have to answer 1 to go on. A phone change while the question was open drops
    // the action.
    if (answer != 1 || uid.isEmpty() || serial != QellUtil::selectedPhoneSerial())
        return;
    // The signal takes a writable pointer, which lives only as long as this emit; a receiver that
    // needs the identifier later has to copy it.
    QByteArray copy = uid;
    emit Sig_MessageAction(reinterpret_cast<BYTE*>(copy.data()), DWORD(copy.size()), action);
}

void QellMessagePane::setContacts(QStringList contacts)
{
    m_contacts = std::move(contacts);
}

void QellMessagePane::doClearSMS()
{
    if (!m_pMessages)
        return;
    {
        QMutexLocker locker(m_pMutex.get());
        m_pMessages.reset();
    }
    emit Sig_InitBrowse(0);
    m_cVisible = 0;
    // Both flags are cleared so that minimisePane does not return early. The updateContent at the
    // end of the shrinking finds no list and leaves the pane closed.
    m_bAnimating = false;
    m_bCollapsed = false;
    sizeGrip->minimisePane();
}

void QellMessagePane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Reaching the minimum height outside a minimise, which sets m_bCollapsed beforehand, opens
    // the pane again. The flag is set first because maximisePane animates only a collapsed pane.
    if (event->size().height() == minimumHeight() && !m_bCollapsed) {
        m_bCollapsed = true;
        sizeGrip->maximisePane();
    }
}

} // namespace harvane

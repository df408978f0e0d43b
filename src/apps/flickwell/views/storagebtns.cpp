/*
 * Builds the cell that tells where a video is stored and offers a button for each side, or a
 * cancel button while a task is active. refresh reads the record's state and sets icons, tips,
 * text and visibility from it; the constructor and setPhoneConnected end in it. A click first
 * gathers the records it applies to, then asks or checks for room where needed, and hands them to
 * the host or its task manager. The record is held by a QPointer, so refresh and the click
 * handlers do nothing once it is gone.
 */
#include "flickwell/views/storagebtns.h"

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/core/phone/deviceinfo.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/prompts.h"
#include "flickwell/views/transferview.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace flickwell {
namespace {

constexpr QSize kIconSize(22, 22);
/// No higher than a row, which would otherwise grow when it gets its buttons.
constexpr QSize kButtonSize(28, 24);

struct ButtonLook
{
    int icon;
    const char* toolTip;
};

// By side, then by whether the video is there.
constexpr ButtonLook kLooks[2][2] = {
    {{CTheme::PCCopyIcon, QT_TRANSLATE_NOOP("QObject", "Transfer to PC")},
     {CTheme::PCRemoveNewIcon, QT_TRANSLATE_NOOP("QObject", "Remove from PC")}},
    {{CTheme::PhoneCopyIcon, QT_TRANSLATE_NOOP("QObject", "Transfer to phone")},
     {CTheme::PhoneRemoveNewIcon, QT_TRANSLATE_NOOP("QObject", "Remove from phone")}},
};

QString storageText(Location location)
{
    switch (location) {
    case Location::PcOnly:
        return QObject::tr("on PC only");
    case Location::PhoneOnly:
        return QObject::tr("on phone only");
    case Location::Both:
        return QObject::tr("on PC and phone");
    default:
        // Other locations leave the label empty.
        return {};
    }
}

void addTasks(IViewHost& host, const QList<FileItem*>& records, TaskKind kind, DeviceInfo* device)
{
    host.taskManager()->AddTasks(records, host.transfersView()->allFileItems(), kind, device);
}

void addPhoneTasks(IViewHost& host, const QList<FileItem*>& records, TaskKind kind)
{
    DeviceInfo* device = host.currentDevice();
    // Without a connected phone nothing is queued and no message is shown.
    if (device && device->isConnected())
        addTasks(host, records, kind, device);
}

} // namespace

StorageBtns::StorageBtns(IViewHost& host, FileItem* record, bool phoneConnected)
    : m_host(host)
    , m_record(record)
    , m_phoneConnected(phoneConnected)
    , m_label(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(m_label, 1);
    // In a narrow column the text gives way, not the buttons.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setIndent(fontMetrics().averageCharWidth());
    setSelected(false);

    m_pcButton = addButton("pcButton", &StorageBtns::PcClicked);
    m_phoneButton = addButton("phoneButton", &StorageBtns::PhoneClicked);
    m_cancelButton = addButton("cancelButton", &StorageBtns::CancelClicked);
    // Comes last, because refresh uses the label and all three buttons without a null check.
    refresh();
}

QToolButton* StorageBtns::addButton(const char* name, void (StorageBtns::*clicked)())
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIconSize(kIconSize);
    button->setFixedSize(kButtonSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The layout keeps the order of the calls, so the buttons follow the label as PC, phone,
    // cancel.
    layout()->addWidget(button);
    // Queued, since the row and its buttons may go while a question is open.
    connect(button, &QToolButton::clicked, this, clicked, Qt::QueuedConnection);
    return button;
}

void StorageBtns::refresh()
{
    if (!m_record)
        return;

    // Comes first, so that the icons, the text and the choice of buttons below rest on the updated
    // status.
    m_record->updateStatus();
    updatePcButton();
    updatePhoneButton();
    updateStorageLabel();
    updateCancelButton();
    if (m_record->isTaskActive())
        showCancel();
    else
        setTransferring(true);
}

void StorageBtns::updatePcButton()
{
    updateStorageButton(Side::Pc);
}

void StorageBtns::updatePhoneButton()
{
    updateStorageButton(Side::Phone);
    m_phoneButton->setEnabled(m_phoneConnected);
    // Has to follow updateStorageButton, whose transfer or remove tip it replaces.
    if (!m_phoneConnected)
        m_phoneButton->setToolTip(QObject::tr("No phone connected"));
}

void StorageBtns::updateCancelButton()
{
    m_cancelButton->setIcon(CThemeHelper::icon(CTheme::CancelTransferIcon, CTheme::None));
    m_cancelButton->setToolTip(QCoreApplication::translate("TrevikClass", "Cancel transfer"));
    // A deletion cannot be cancelled: its button is shown but disabled.
    m_cancelButton->setEnabled(!isDeleting(m_record->taskState()));
}

void StorageBtns::updateStorageButton(Side side)
{
    const bool onPc = side == Side::Pc;
    const bool present = onPc ? m_record->pc.isPresent() : m_record->phone.isPresent();
    // Pc is 0 and Phone 1, absent 0 and present 1. A video missing from the PC gives kLooks[0][0],
    // "Transfer to PC"; one that is on the phone gives kLooks[1][1], "Remove from phone".
    const ButtonLook& look = kLooks[int(side)][present];

    QToolButton* button = onPc ? m_pcButton : m_phoneButton;
    button->setIcon(CThemeHelper::icon(look.icon, CTheme::None));
    // The table holds the source texts; they are translated here, each time the tip is set.
    button->setToolTip(QObject::tr(look.toolTip));
}

void StorageBtns::setTransferring(bool idle)
{
    m_pcButton->setVisible(idle);
    m_phoneButton->setVisible(idle);
    m_cancelButton->setVisible(!idle);
}

void StorageBtns::showCancel()
{
    setTransferring(false);
}

void StorageBtns::updateStorageLabel()
{
    // The task is asked for its progress just while copying. At 40 the text reads "copying...
    // 40%", since the last percent sign is no placeholder.
    m_label->setText(isCopying(m_record->taskState())
                         ? QObject::tr("copying... %1%").arg(m_record->task()->progress())
                         : storageText(m_record->location()));
}

void StorageBtns::setPhoneConnected(bool connected)
{
    m_phoneConnected = connected;
    refresh();
}

void StorageBtns::setSelected(bool selected)
{
    m_label->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::Text);
}

void StorageBtns::setButtonFocus(bool focusable)
{
    for (QToolButton* button : {m_pcButton, m_phoneButton, m_cancelButton})
        button->setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
}

QList<FileItem*> StorageBtns::selectionOrOwnRecord() const
{
    // A click in a row outside the selection applies to that row alone and leaves the selection as
    // it is.
    const QList<FileItem*> selected = m_host.myCollectionView()->selectedFileItems();
    return selected.contains(m_record) ? selected : QList<FileItem*>{m_record};
}

QList<FileItem*> StorageBtns::recordsLikeOwn(Side side) const
{
    const auto statusOf = [side](const FileItem* record) {
        return side == Side::Pc ? record->pc.status : record->phone.status;
    };
    // The button shows one action, so records with another status on that side are left out. With
    // three rows selected and two sharing a PC status, a PC click on one of the two keeps both and
    // drops the third.
    QList<FileItem*> records = selectionOrOwnRecord();
    records.removeIf(
        [&](const FileItem* record) { return statusOf(record) != statusOf(m_record); });
    return records;
}

void StorageBtns::PcClicked()
{
    if (!m_record)
        return;

    IViewHost& host = m_host; // This widget may be gone after a question.
    if (!m_record->pc.isPresent()) {
        host.copyNewVideosToPC(recordsLikeOwn(Side::Pc));
    } else if (const auto records = confirmDeletion(recordsLikeOwn(Side::Pc)); !records.isEmpty()) {
        // Playback ends before the deletions are queued, so that the player does not hold a file
        // that is about to go.
        host.videoPlayer()->stop();
        addTasks(host, records, TaskKind::DeleteFromPC, nullptr);
    }
}

void StorageBtns::PhoneClicked()
{
    if (!m_record)
        return;

    IViewHost& host = m_host; // This widget may be gone after a question.
    // The question is answered before addPhoneTasks looks up the device, so nothing is queued if
    // the phone was unplugged meanwhile.
    if (m_record->phone.isPresent())
        addPhoneTasks(host, confirmDeletion(recordsLikeOwn(Side::Phone)),
                      TaskKind::DeleteFromPhone);
    else
        copyToPhone(recordsLikeOwn(Side::Phone));
}

void StorageBtns::copyToPhone(const QList<FileItem*>& records)
{
    // The sum needs 64 bits: three videos of 1.5 GB make 4.5 GB. The copies are queued for all the
    // records or for none.
    qint64 total = 0;
    for (const FileItem* record : records)
        total += record->pc.size;

    if (m_host.phoneHasRoomFor(total))
        addPhoneTasks(m_host, records, TaskKind::CopyToPhone);
    else
        showPhoneMemoryFull();
}

void StorageBtns::CancelClicked()
{
    if (!m_record)
        return;

    QList<FileItem*> records = selectionOrOwnRecord();
    // Idle records have nothing to cancel, and deletions are left to finish. The status on either
    // side plays no part here, unlike in the other two clicks.
    records.removeIf([](const FileItem* record) {
        return !record->isTaskActive() || isDeleting(record->taskState());
    });
    if (records.isEmpty())
        return;

    m_host.cancelTasks(records);
    // The progress display is reset just when no transfer is left after the cancelling.
    if (m_host.allTransfersEnded())
        m_host.showTransferProgress(QObject::tr("Failed"), /*resetBar=*/true);
}

} // namespace flickwell

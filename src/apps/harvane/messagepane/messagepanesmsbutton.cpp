/*
 * Shows one text message as contact, date and shortened text, and offers the actions on it.
 * setMessage copies all it needs from the record, so that later clicks, menus and resizes work
 * without it; fitTexts then cuts the copies to the room on the entry. A left click starts a
 * separate program that opens the message, and a right click brings up the menu. Its new, reply
 * and forward actions open a dialog directly, while delete and mark as read are only signalled
 * with the message's identifier. An empty m_strUid means that the entry has no message to open.
 */
#include "harvane/messagepane/messagepanesmsbutton.h"

#include "harvane/base/util.h"
#include "harvane/devices/messagedata.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/statuspane/statuspane.h"
#include "platform/resolver.h"
#include "platform/textdirection.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTimer>

namespace harvane {

namespace {

/// The labels' dynamic property that tells the style sheet whether the message was read.
constexpr char kReadProperty[] = "read";

/// The message plug-in of Palisade, and its command to open one message.
constexpr char kMessagePlugin[] = "{DCFE9F94-57A7-47a3-BF32-055264C02DBE}";
constexpr char kOpenMessage[] = "5";
constexpr int kToolTipLineLength = 40;
constexpr QChar kLineSeparator = QChar(0x2028);
constexpr int kDialogDelayMs = 100;
/// Between the contact and the date, and between the date and the entry's rounded right edge.
constexpr int kDateGap = 4;

/// The contact width that each message got when it was first shown, by message text, contact
/// and date; so that a message keeps its look when shown again.
QHash<QString, int>& contactWidths()
{
    // One table for all entries, used without a lock, so it belongs to the GUI thread.
    static QHash<QString, int> widths;
    return widths;
}

bool isNarrowLanguage()
{
    const QString language = QellUtil::currentLanguage();
    for (const char* narrow : {"chi-tc", "chi-hk", "chi-sc", "ara"})
        if (language == QLatin1String(narrow))
            return true;
    return false;
}

QDateTime localTime(const QellMessageTime& time)
{
    // The fields are taken as local time without conversion. An impossible date gives an invalid
    // value, and dateText then returns an empty string.
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, time.second), Qt::LocalTime);
}

QString dateText(const QDateTime& time)
{
    // A message of today shows its time only. One from 5 March at 14:07 shows "5.3. 14:07", or
    // "3.5. 14:07" where the month goes first; the year is left out.
    if (time.date() == QDate::currentDate())
        return time.toString(u"hh:mm"_qs);
    return time.toString(QellUtil::isDayBeforeMonth() ? u"d.M. hh:mm"_qs : u"M.d. hh:mm"_qs);
}

QString elided(const QLabel* label, const QString& text, int width)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

QellStatusPane* statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment alignment, const QString& text,
                  const char* role)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    // Without text interaction the label lets mouse presses through to the entry, which handles
    // the clicks.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Message texts and contacts come from outside, so markup in them has to show as plain
    // characters.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setProperty(qell::kThemeRole, QLatin1String(role));
    return label;
}

} // namespace

void Ui::QellMessagePaneSMSButtonClass::setupUi(QPushButton* entry)
{
    if (entry->objectName().isEmpty())
        entry->setObjectName(u"QellMessagePaneSMSButtonClass"_qs);
    entry->resize(124, 39);
    gridLayout = new QGridLayout(entry);
    gridLayout->setSpacing(0);
    // messageRoom subtracts the left and right margins, so a change here carries over to the
    // eliding.
    gridLayout->setContentsMargins(5, 5, 0, 5);
    gridLayout->setObjectName(u"gridLayout"_qs);
    labelContact = makeLabel(
        entry, "labelContact", Qt::AlignLeft | Qt::AlignBottom,
        QCoreApplication::translate("QellMessagePaneSMSButtonClass", "Contact", "Do not translate"),
        "messagePane.SMSButton.contactLabel");
    gridLayout->addWidget(labelContact, 0, 0);
    // The date takes the room its text needs; the contact, elided, the rest.
    labelContact->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labelDate = makeLabel(entry, "labelDate", Qt::AlignRight | Qt::AlignBottom,
                          QCoreApplication::translate("QellMessagePaneSMSButtonClass", "DateTime",
                                                      "Do not translate"),
                          "messagePane.SMSButton.dtLabel");
    // The two gaps are counted again in contactRoom as 2 * kDateGap; change both together.
    labelDate->setContentsMargins(kDateGap, 0, kDateGap, 0);
    labelDate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    gridLayout->addWidget(labelDate, 0, 1);
    labelMessage = makeLabel(
        entry, "labelMessage", Qt::AlignLeft | Qt::AlignTop,
        QCoreApplication::translate("QellMessagePaneSMSButtonClass", "Message", "Do not translate"),
        "messagePane.SMSButton.messageLabel");
    gridLayout->addWidget(labelMessage, 1, 0, 1, 2);
}

QellMessagePaneSMSButton::QellMessagePaneSMSButton(QWidget* parent)
    : QPushButton(parent)
{
    setupUi(this);
    // The placeholders of setupUi go, and the entry stays blank until the first setMessage.
    labelContact->clear();
    labelDate->clear();
    labelMessage->clear();
    buildMenu();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("[Click to open the message.]"));
}

QellMessagePaneSMSButton::~QellMessagePaneSMSButton() = default;

void QellMessagePaneSMSButton::buildMenu()
{
    m_pMenu = new QMenu(this);
    m_pMenu->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    connect(m_pMenu->addAction(tr("New")), &QAction::triggered, this,
            &QellMessagePaneSMSButton::newSMS);
    connect(m_pMenu->addAction(tr("Reply")), &QAction::triggered, this,
            &QellMessagePaneSMSButton::replySMS);
    connect(m_pMenu->addAction(tr("Forward")), &QAction::triggered, this,
            &QellMessagePaneSMSButton::forwardSMS);
    m_pMenu->addSeparator();
    connect(m_pMenu->addAction(tr("Delete")), &QAction::triggered, this,
            &QellMessagePaneSMSButton::deleteSMS);
    // Kept as a member because setMessage and openMessage switch it on and off.
    m_pMarkAsReadAction = m_pMenu->addAction(tr("Mark as read"));
    connect(m_pMarkAsReadAction, &QAction::triggered, this, &QellMessagePaneSMSButton::markAsRead);
}

QString QellMessagePaneSMSButton::contactOf(const QString& address)
{
    // "Home <+123456>" becomes "Home". A name that contains a digit, such as "Room 5 <+123456>",
    // does not match and is shown whole, as is a bare number. The expression is compiled once.
    static const QRegularExpression nameAndNumber(QStringLiteral("^(\\D+)\\s<\\+\\d+>$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = nameAndNumber.match(address);
    return match.hasMatch() ? match.captured(1) : address;
}

QString QellMessagePaneSMSButton::wrapForToolTip(QString text)
{
    if (text.size() < kToolTipLineLength)
        return text;
    // Breaks go to the first blank at or after each 40th character, so words stay whole and lines
    // can be longer than 40. With blanks at 43 and 85 in a text of 100, the first break goes in at
    // 43 and moves the second blank to 86, where the search from 80 finds it.
    for (qsizetype at = kToolTipLineLength; at <= text.size(); at += kToolTipLineLength) {
        qsizetype blank = at;
        while (blank < text.size() && !text.at(blank).isSpace())
            ++blank;
        // No blank up to the end means nothing to break, and a line separator already breaks the
        // line.
        if (blank >= text.size() || text.at(blank) == kLineSeparator)
            continue;
        text.insert(blank, u'\n');
    }
    return text;
}

void QellMessagePaneSMSButton::setMessage(QellMessageData** record)
{
    // A missing record leaves the entry as it was, with its earlier message.
    if (!record || !*record)
        return;
    const QellMessageData& message = **record;
    m_pMarkAsReadAction->setEnabled(!message.isRead());
    // Comes before fitTexts, because the style of a read message may change the fonts that the
    // texts are measured with.
    showReadState(message.isRead());
    const QString text = message.text();
    const QString date = dateText(localTime(message.messageTime));
    // Has to be set before fitTexts: contactRoom measures the text of this label.
    labelDate->setText(date);

    // Only the first address is used; a message without addresses shows an empty contact.
    m_strAddress = message.addressList.empty() ? QString() : message.addressList.front().text;
    const QString contact = contactOf(m_strAddress);
    m_contact = platform::withNumbersLeftToRight(contact);
    m_contactWidthKey = text + contact + date;
    m_strText = text;
    fitTexts();

    setToolTip(QellUtil::richTextOf(
        tr("[From:\t%1]").arg(platform::withNumbersLeftToRight(m_strAddress)) + u'\n'
        + tr("[At:\t%1]").arg(date) + u"\n\n"_qs + wrapForToolTip(text)));

    // A deep copy, so the identifier outlives the record. Without bytes the length is taken as 0,
    // whatever uidLength says.
    m_uid = QByteArray(reinterpret_cast<const char*>(message.uidBytes.get()),
                       qsizetype(message.uidBytes ? message.uidLength : 0));
    // The hexadecimal form goes on the command line in openMessage.
    m_strUid = QString::fromLatin1(m_uid.toHex());
    m_strSerial = message.phoneSerial;
}

void QellMessagePaneSMSButton::showReadState(bool read)
{
    // The style sheet shows a read message's texts plainer than those of an unread one.
    for (QLabel* label : {labelContact, labelDate, labelMessage}) {
        // A new label has no such property, so the first call always goes through; later calls
        // skip labels that already have the right state.
        const QVariant shown = label->property(kReadProperty);
        if (shown.isValid() && shown.toBool() == read)
            continue;
        label->setProperty(kReadProperty, read);
        // Style sheet rules that depend on a property are looked up again only when the widget is
        // polished anew.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

void QellMessagePaneSMSButton::fitTexts()
{
    const int narrowAdjustment = isNarrowLanguage() ? -5 : 0;
    // Cuts the full text kept in m_strText, not the label's text, so that repeated calls do not
    // shorten it further. At a width of 124 the room is 124 - 5 - 0 = 119 pixels, or 114 for a
    // narrow language.
    labelMessage->setText(elided(labelMessage, m_strText, messageRoom() + narrowAdjustment));

    // A hidden entry has not been laid out yet: the contact's width is kept once it is shown.
    QHash<QString, int>& widths = contactWidths();
    // A stored width wins over the present room, even after a resize; contactRoom counts only for
    // a message that has none yet.
    const int width = widths.value(m_contactWidthKey, contactRoom());
    if (isVisible())
        widths.insert(m_contactWidthKey, width);
    labelContact->setText(elided(labelContact, m_contact, width));
}

int QellMessagePaneSMSButton::messageRoom() const
{
    const QMargins margins = gridLayout->contentsMargins();
    return width() - margins.left() - margins.right();
}

/// What the date leaves of the entry's first line.
int QellMessagePaneSMSButton::contactRoom() const
{
    // For a date text 30 pixels wide this is 30 + 8 = 38, which leaves the contact 119 - 38 = 81
    // pixels on an entry 124 wide.
    const int date = labelDate->fontMetrics().horizontalAdvance(labelDate->text()) + 2 * kDateGap;
    return messageRoom() - date;
}

void QellMessagePaneSMSButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // The key is empty before the first message, and then there is nothing to fit.
    if (!m_contactWidthKey.isEmpty())
        fitTexts();
}

void QellMessagePaneSMSButton::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so the button neither looks pressed nor emits clicked().
    if (event->button() == Qt::LeftButton) {
        if (!m_strUid.isEmpty())
            openMessage();
    } else if (event->button() == Qt::RightButton) {
        m_pMenu->popup(event->globalPosition().toPoint());
    }
}

void QellMessagePaneSMSButton::openMessage()
{
    m_pMarkAsReadAction->setEnabled(false);
    // Override cursors stack up, so this one needs exactly one restore: below if the program is
    // not found, otherwise in applicationStarted or applicationStartupFailed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString program = QellUtil::applicationPath() + u"Palisade.exe"_qs;
    const QString found = platform::findProgram(program);
    if (found.isEmpty()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // Has no parent, since destroying a QProcess kills its program: the opened message stays when
    // the entry goes. The object deletes itself once the program has finished.
    m_pProcess = new QProcess;
    connect(m_pProcess, &QProcess::started, this, &QellMessagePaneSMSButton::applicationStarted);
    connect(m_pProcess, &QProcess::errorOccurred, this,
            &QellMessagePaneSMSButton::applicationStartupFailed);
    connect(m_pProcess, &QProcess::finished, m_pProcess, &QObject::deleteLater);
    m_pProcess->start(
        found, {QLatin1String(kMessagePlugin), QLatin1String(kOpenMessage), m_strUid, m_strSerial},
        QIODevice::ReadWrite);
}

void QellMessagePaneSMSButton::applicationStarted()
{
    QApplication::restoreOverrideCursor();
}

void QellMessagePaneSMSButton::applicationStartupFailed(QProcess::ProcessError error)
{
    // Other errors, such as a crash, come after the start, when the cursor has already been
    // restored; a second restore could remove someone else's.
    if (error != QProcess::FailedToStart)
        return;
    QApplication::restoreOverrideCursor();
    QellMessageBox box(this);
    box.setText(tr("[Failed to open the message.]"));
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

void QellMessagePaneSMSButton::replySMS()
{
    // Passes the full address with its number, not the shortened contact on the label.
    runSmsDialog(QellSMSDialog::Reply, m_strAddress, QString());
}

void QellMessagePaneSMSButton::forwardSMS()
{
    runSmsDialog(QellSMSDialog::Forward, QString(), m_strText);
}

void QellMessagePaneSMSButton::newSMS()
{
    runSmsDialog(QellSMSDialog::New, QString(), QString());
}

void QellMessagePaneSMSButton::runSmsDialog(int mode, const QString& recipient, const QString& text)
{
    // Belongs to the main window and not to the entry, so it survives the entry.
    auto* dialog = new QellSMSDialog(QellUtil::mainWindow(), mode);
    dialog->setRecipient(recipient);
    // The phone that the message came from, as copied by setMessage, even if another one is
    // selected by now.
    dialog->setPhone(m_strSerial);
    if (mode == QellSMSDialog::Forward)
        dialog->setMessageText(text);
    QellUtil::log(u"QellSMSDialog::exec()"_qs);
    // The entry's menu closes before the dialog comes up; the entry may be gone by then.
    QTimer::singleShot(kDialogDelayMs, dialog, [dialog] {
        dialog->exec();
        dialog->deleteLater();
    });
}

void QellMessagePaneSMSButton::deleteSMS()
{
    // The pointer leads into m_uid, which the next setMessage replaces; the pane copies the bytes
    // before it asks its question.
    emit Sig_deleteSms(reinterpret_cast<BYTE*>(m_uid.data()), DWORD(m_uid.size()));
}

void QellMessagePaneSMSButton::markAsRead()
{
    emit Sig_markAsRead(reinterpret_cast<BYTE*>(m_uid.data()), DWORD(m_uid.size()), false);
}

void QellMessagePaneSMSButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (m_strUid.isEmpty())
        return;
    if (QellStatusPane* pane = statusPane())
        pane->showTemporaryText(
            tr("Left click to open the message. Right click for additional operations"));
}

void QellMessagePaneSMSButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (QellStatusPane* pane = statusPane())
        pane->doTempo();
}

void QellMessagePaneSMSButton::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Draws only the background that the style gives a plain widget, without button frame or text;
    // the labels are child widgets and paint themselves.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane

#include "harvane/messagepane/messagepane.h"
#include "harvane/devices/messagedata.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/messagepane/asmsbrowser.h"
#include "harvane/messagepane/messagepanesmsbutton.h"

#include "support/modal.h"
#include "support/wait.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace harvane;

namespace {

/// A received message with its text, sender, time and a one-byte identifier.
std::unique_ptr<QellMessageData> message(const QString& text, BYTE uid,
                                         const QString& sender = u"Ada <+15550100>"_qs,
                                         const QDateTime& time = QDateTime::currentDateTime(),
                                         const QString& serial = {})
{
    auto record = std::make_unique<QellMessageData>();
    record->statusWord = 0x1400;
    record->dataLength = DWORD(text.size() * 2);
    record->dataBytes = std::make_unique<BYTE[]>(record->dataLength);
    std::memcpy(record->dataBytes.get(), text.utf16(), record->dataLength);
    record->addressCount = 1;
    record->addressList.push_back({12, 0, sender});
    const QDate date = time.date();
    record->messageTime.year = std::uint16_t(date.year());
    record->messageTime.month = BYTE(date.month());
    record->messageTime.day = BYTE(date.day());
    record->messageTime.hour = BYTE(time.time().hour());
    record->messageTime.minute = BYTE(time.time().minute());
    record->uidLength = 1;
    record->uidBytes = std::make_unique<BYTE[]>(1);
    record->uidBytes[0] = uid;
    record->phoneSerial = serial;
    return record;
}

/// A phone's list of `count` messages; the records stay with the fixture, as with the phone.
struct Messages
{
    explicit Messages(int count)
    {
        for (int i = 0; i < count; ++i) {
            records.push_back(message(u"Message %1"_qs.arg(i), BYTE(i)));
            list.append(records.back().get());
        }
    }

    std::vector<std::unique_ptr<QellMessageData>> records;
    QVector<QellMessageData*> list;
};

QList<int> browsed(const QSignalSpy& spy)
{
    const QList<QVariant> last = spy.last();
    return {last.at(0).toInt(), last.at(1).toInt(), last.at(2).toInt()};
}

} // namespace

TEST(SmsBrowser, PagesThroughTheMessagesByItsStep)
{
    struct Case
    {
        int messages;
        bool addons;
        int nexts;
        int expectedPage;
    };
    const Case cases[] = {
        {7, false, 3, 2}, // pages 0, 1, 2; 3 * 3 = 9 is not below 7
        {6, false, 2, 1}, // 3 * 2 = 6 is not below 6
        {10, true, 3, 1},
        {0, false, 1, 0},
    };
    for (const Case& c : cases) {
        QellASMSBrowser browser;
        QSignalSpy next(&browser, &QellASMSBrowser::Sig_doNextSMS);
        browser.resizeStep(c.addons);
        browser.init(c.messages);
        for (int i = 0; i < c.nexts; ++i)
            browser.nextClicked();
        EXPECT_EQ(browser.page(), c.expectedPage) << c.messages;
        EXPECT_EQ(next.size(), c.expectedPage);
        if (!next.isEmpty()) {
            EXPECT_EQ(next.first().at(0).toInt(), c.addons ? 5 : 3);
        }
    }

    QellASMSBrowser browser;
    QSignalSpy previous(&browser, &QellASMSBrowser::Sig_doPrevSMS);
    browser.prevClicked();
    EXPECT_TRUE(previous.isEmpty());
    browser.updateBrowseLabel(4, 6, 7);
    EXPECT_EQ(browser.number->text(), u"4-6/7"_qs);
    browser.init(0);
    EXPECT_EQ(browser.number->text(), u"0-0/0"_qs);
}

TEST(MessagePane, ShowsAPageOfThreeOrFiveMessages)
{
    Messages seven(7);
    QellMessagePane pane;
    QSignalSpy shown(&pane, &QellMessagePane::Sig_Browsed);
    QSignalSpy initialised(&pane, &QellMessagePane::Sig_InitBrowse);
    pane.updateMessages(&seven.list);
    ASSERT_EQ(initialised.size(), 1);
    EXPECT_EQ(initialised.last().at(0).toInt(), 7);

    pane.updateContent();
    EXPECT_EQ(browsed(shown), (QList<int>{1, 3, 7}));
    EXPECT_EQ(pane.expandedSize(), QSize(148, 3 * 42 + 19));
    EXPECT_EQ(pane.entry(0)->text(), u"Message 0"_qs);
    pane.next(3);
    EXPECT_EQ(browsed(shown), (QList<int>{4, 6, 7}));
    pane.next(3);
    EXPECT_EQ(browsed(shown), (QList<int>{7, 7, 7}));
    EXPECT_EQ(pane.m_cVisible, 1);
    EXPECT_EQ(pane.expandedSize(), QSize(148, 42 + 19));

    Messages ten(10);
    QSignalSpy addon(&pane, &QellMessagePane::Sig_Addon);
    pane.resizeRequested(true);
    ASSERT_EQ(addon.size(), 1);
    pane.updateMessages(&ten.list);
    pane.updateContent();
    EXPECT_EQ(browsed(shown), (QList<int>{1, 5, 10}));
    pane.next(5);
    EXPECT_EQ(browsed(shown), (QList<int>{6, 10, 10}));
    EXPECT_EQ(pane.expandedSize(), QSize(148, 5 * 42 + 19));
}

/// The pane is as high as the page's entries, and a little more: the entry after the page keeps
/// its place, hidden, so that its top does not peek out below them.
TEST(MessagePane, ShowsOnlyThePagesEntriesEachInItsPlace)
{
    QellMessagePane pane;
    pane.show();
    const auto shownEntries = [&] {
        int shown = 0;
        for (int i = 0; i < QellMessagePane::kEntryCount; ++i)
            shown += pane.entry(i)->isVisibleTo(&pane) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownEntries(), 0);

    Messages three(3);
    pane.updateMessages(&three.list);
    pane.updateContent();
    EXPECT_EQ(shownEntries(), 3);
    const QRect second = pane.entry(1)->geometry();

    Messages two(2);
    pane.updateMessages(&two.list);
    pane.updateContent();
    EXPECT_EQ(shownEntries(), 2);
    EXPECT_FALSE(pane.entry(2)->isVisibleTo(&pane));
    EXPECT_EQ(pane.entry(1)->geometry(), second);

    Messages ten(10);
    pane.resizeRequested(true);
    EXPECT_EQ(shownEntries(), 5);
    pane.updateMessages(&ten.list);
    pane.updateContent();
    EXPECT_EQ(shownEntries(), 5);
    pane.resizeRequested(false);
    EXPECT_EQ(shownEntries(), 3);
}

TEST(MessagePane, AnEmptyListOrAReadingDisablesEveryEntry)
{
    Messages three(3);
    QellMessagePane pane;
    pane.updateMessages(&three.list);
    pane.updateContent();
    EXPECT_TRUE(pane.entry(0)->isEnabled());

    QSignalSpy initialised(&pane, &QellMessagePane::Sig_InitBrowse);
    pane.updateMessages(nullptr);
    EXPECT_EQ(initialised.last().at(0).toInt(), 0);
    pane.updateContent();
    for (int i = 0; i < QellMessagePane::kEntryCount; ++i)
        EXPECT_FALSE(pane.entry(i)->isEnabled());
    EXPECT_EQ(pane.expandedSize(), QSize(148, 15));

    pane.updateMessages(&three.list);
    pane.handleRefreshShortcut();
    EXPECT_TRUE(pane.isUpdating());
    pane.updateContent();
    EXPECT_FALSE(pane.entry(0)->isEnabled());
}

/// The question about a message keeps its own copy of the identifier: a refill of the entries
/// while it is open changes neither which message is deleted nor the answer.
TEST(MessagePane, AConfirmedDeletionNamesTheMessageAskedAbout)
{
    Messages first(3);
    Messages second(3);
    second.records[0]->uidBytes[0] = 0x7F;
    QellMessagePane pane;
    pane.updateMessages(&first.list);
    pane.updateContent();
    QSignalSpy actions(&pane, &QellMessagePane::Sig_MessageAction);

    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        pane.updateMessages(&second.list);
        pane.updateContent();
        box.buttonYes->click();
    });
    pane.entry(1)->deleteSMS();

    ASSERT_EQ(actions.size(), 1);
    const QList<QVariant> action = actions.first();
    EXPECT_EQ(action.at(1).toUInt(), 1u);
    EXPECT_EQ(action.at(2).toInt(), 0);
    EXPECT_EQ(pane.entry(0)->uid(), u"7f"_qs);
}

TEST(MessagePane, ADeclinedOrForeignPhonesRequestIsDropped)
{
    std::vector<std::unique_ptr<QellMessageData>> records;
    records.push_back(
        message(u"On another phone"_qs, 1, u"Ada"_qs, QDateTime::currentDateTime(), u"OTHER"_qs));
    records.push_back(message(u"Here"_qs, 2));
    QVector<QellMessageData*> list{records[0].get(), records[1].get()};
    QellMessagePane pane;
    pane.updateMessages(&list);
    pane.updateContent();
    QSignalSpy actions(&pane, &QellMessagePane::Sig_MessageAction);

    support::whenModal<QellMessageBox>([](QellMessageBox& box) { box.buttonAccept->click(); });
    pane.entry(0)->markAsRead();
    support::whenModal<QellMessageBox>([](QellMessageBox& box) { box.buttonCancel->click(); });
    pane.entry(1)->markAsRead();
    EXPECT_TRUE(actions.isEmpty());

    support::whenModal<QellMessageBox>([](QellMessageBox& box) { box.buttonAccept->click(); });
    pane.entry(1)->markAsRead();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().at(2).toInt(), 1);
}

TEST(MessageEntry, ShowsTheSendersNameAndTheTextAsTyped)
{
    struct Case
    {
        const char16_t* address;
        const char16_t* contact;
    };
    const Case cases[] = {
        {u"Ada Lovelace <+15550100>", u"Ada Lovelace"},
        {u"+15550100", u"+15550100"},
        {u"Ada", u"Ada"},
        {u"Ada <15550100>", u"Ada <15550100>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QellMessagePaneSMSButton::contactOf(QString::fromUtf16(c.address)),
                  QString::fromUtf16(c.contact));

    auto record = message(u"<b>x</b>"_qs, 0x0A);
    record->statusWord = 0x1500;
    QellMessagePaneSMSButton entry;
    entry.resize(124, 39);
    QellMessageData* pointer = record.get();
    entry.setMessage(&pointer);
    EXPECT_EQ(entry.labelMessage->textFormat(), Qt::PlainText);
    EXPECT_TRUE(entry.toolTip().contains(u"&lt;b&gt;x&lt;/b&gt;"_qs));
    EXPECT_FALSE(entry.markAsReadAction()->isEnabled());
    EXPECT_EQ(entry.uid(), u"0a"_qs);
    EXPECT_EQ(entry.labelDate->text().size(), 5);
}

/// The date takes the room its text needs and the contact, cut where it must be, what is left:
/// a long number never runs into the date.
TEST(MessageEntry, TheContactGivesWayToTheWholeDate)
{
    const QDateTime today = QDateTime::currentDateTime();
    const QDateTime earlier = today.addDays(-3);
    struct Case
    {
        const char16_t* sender;
        QDateTime time;
    };
    const Case cases[] = {
        {u"+15559100000123", earlier},
        {u"+15559100000123", today},
        {u"Ada <+15550100>", earlier},
    };
    for (const Case& c : cases) {
        const QString sender = QString::fromUtf16(c.sender);
        SCOPED_TRACE(sender.toStdString());
        auto record =
            message(u"A text long enough to be cut at the end of its line"_qs, 1, sender, c.time);
        QellMessagePaneSMSButton entry;
        entry.setFixedSize(127, 39);
        entry.show();
        QellMessageData* pointer = record.get();
        entry.setMessage(&pointer);
        entry.layout()->activate();

        const QRect contact = entry.labelContact->geometry();
        const QRect date = entry.labelDate->geometry();
        const QFontMetrics contactFont = entry.labelContact->fontMetrics();
        const QFontMetrics dateFont = entry.labelDate->fontMetrics();
        EXPECT_LE(contact.right(), date.left());
        EXPECT_LE(date.right(), entry.rect().right());
        EXPECT_GE(entry.labelDate->contentsRect().width(),
                  dateFont.horizontalAdvance(entry.labelDate->text()));
        EXPECT_LE(contactFont.horizontalAdvance(entry.labelContact->text()), contact.width());
    }
}

// The entries of a pane's first fill are hidden until the fill has chosen them, and so are not laid
// out yet: they are cut at the width that they are shown at all the same, as on every later fill.
TEST(MessageEntry, ItsFirstFillIsCutAtTheWidthThatItIsShownAt)
{
    auto record = message(u"A text long enough to be cut well before the end of its line"_qs, 1,
                          u"Augusta Ada King, Countess of Lovelace <+15550100>"_qs);
    QVector<QellMessageData*> list{record.get()};
    QellMessagePane pane;
    pane.show();
    pane.updateMessages(&list);
    pane.updateContent();
    QellMessagePaneSMSButton* entry = pane.entry(0);
    const QMargins margins = entry->gridLayout->contentsMargins();
    ASSERT_TRUE(support::waitUntil([&] {
        return entry->isVisible()
               && entry->labelMessage->width() == entry->width() - margins.left() - margins.right();
    }));
    const auto fits = [](const QLabel* label, const QString& whole) {
        return label->text()
               == label->fontMetrics().elidedText(whole, Qt::ElideRight, label->width());
    };
    EXPECT_TRUE(fits(entry->labelMessage, entry->text()))
        << entry->labelMessage->text().toStdString();
    EXPECT_TRUE(fits(entry->labelContact, u"Augusta Ada King, Countess of Lovelace"_qs))
        << entry->labelContact->text().toStdString();
    const QString first = entry->labelMessage->text();
    pane.updateContent();
    EXPECT_EQ(entry->labelMessage->text().toStdString(), first.toStdString());
}

TEST(MessageEntry, RepliesToTheSenderAndForwardsTheText)
{
    auto record = message(u"See you at noon"_qs, 0x0B, u"Ada <+15550100>"_qs,
                          QDateTime::currentDateTime(), u"350000000000001"_qs);
    QellMessagePaneSMSButton entry;
    QellMessageData* pointer = record.get();
    entry.setMessage(&pointer);
    QStringList items;
    for (const QAction* action : entry.menu()->actions())
        items.append(action->isSeparator() ? u"-"_qs : action->text());
    EXPECT_EQ(items, (QStringList{u"New"_qs, u"Reply"_qs, u"Forward"_qs, u"-"_qs, u"Delete"_qs,
                                  u"Mark as read"_qs}));

    QString recipient;
    QString phone;
    support::whenModal<QellSMSDialog>([&](QellSMSDialog& dialog) {
        recipient = dialog.recipientText;
        phone = dialog.phoneSerial;
        dialog.reject();
    });
    entry.replySMS();
    ASSERT_TRUE(support::waitUntil([&] { return !phone.isEmpty(); }));
    EXPECT_TRUE(recipient.startsWith(u"Ada <+15550100>"_qs)) << recipient.toStdString();
    EXPECT_EQ(phone, u"350000000000001"_qs);

    int mode = -1;
    support::whenModal<QellSMSDialog>([&](QellSMSDialog& dialog) {
        mode = dialog.mode;
        dialog.reject();
    });
    entry.forwardSMS();
    ASSERT_TRUE(support::waitUntil([&] { return mode != -1; }));
    EXPECT_EQ(mode, int(QellSMSDialog::Forward));
}

TEST(MessageEntry, TheToolTipBreaksLongTextsAtTheBlankAfterEveryFortyCharacters)
{
    QString text;
    for (int i = 0; text.size() < 95; ++i)
        text += u"word%1 "_qs.arg(i % 10);
    text.truncate(95);
    const QString wrapped = QellMessagePaneSMSButton::wrapForToolTip(text);
    const QStringList lines = wrapped.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_GE(lines.at(0).size(), 40);
    EXPECT_LE(lines.at(0).size(), 46);
    QString joined = wrapped;
    EXPECT_EQ(joined.remove(u'\n'), text);
    EXPECT_EQ(QellMessagePaneSMSButton::wrapForToolTip(u"short text"_qs), u"short text"_qs);
}

/*
 * Carries out the commands that add, change or delete a phone's items. Each takes its phone from
 * the arguments, except the demo, which provides its own. Import, deliver and seed prepare their
 * content and pass it to a Filling; edit and delete look up a uid and use an Editor in a
 * transaction of their own. A refusal turns into a CommandError after the transaction has ended,
 * so a command's changes are kept together or not at all.
 */
#include "virtualphone/vphone/items/itemcommands.h"

#include "phone/api/conversions.h"
#include "virtualphone/content/calendarsizes.h"
#include "virtualphone/vphone/items/filling.h"
#include "virtualphone/vphone/items/itemfiles.h"
#include "virtualphone/vphone/samples/demophone.h"
#include "virtualphone/vphone/samples/inventeditems.h"

namespace virtualphone {
namespace {

/// A phone synchronised without SyncML keeps a calendar entry's texts up to lengths of its own:
/// the entries as it holds them, with each text that it cut named.
void fitToThePhone(std::vector<Content>& items, const PhoneState& phone,
                   versit::Leftovers& leftovers)
{
    // Phones with another kind of synchronisation keep the texts at full length here.
    if (phone.model->syncKind != SyncKind::Direct)
        return;
    const CalendarSizes sizes = CalendarSizes::of(phone);
    for (Content& item : items) {
        // Items that are no calendar entries pass through untouched, so a mixed list is fine.
        if (auto* entry = std::get_if<CalendarEntry>(&item)) {
            for (const QString& cut : fitToSizes(*entry, sizes))
                leftovers.add(cut);
        }
    }
}

/// The items of the file as the phone keeps them, naming what it cannot keep of them.
std::vector<Content> readAndName(const QString& path, const PhoneState& phone)
{
    // Reading and fitting add to the same Leftovers, so the user gets one line for each file, and
    // none when nothing was lost. The line is printed before the items are stored, so it can
    // appear even when the phone then refuses them.
    versit::Leftovers leftovers;
    std::vector<Content> items = readItemFile(path, &leftovers);
    fitToThePhone(items, phone, leftovers);
    if (!leftovers.isEmpty())
        printLine(leftovers.leftOutOf(path));
    return items;
}

/// The one item that the file at `path` holds.
Content readOneItem(const QString& path, const PhoneState& phone)
{
    std::vector<Content> items = readAndName(path, phone);
    // An edit replaces one stored item, so a file with two contacts, say, is refused before the
    // phone's store is opened.
    if (items.size() != 1)
        throw CommandError(u"%1 holds %2 items; an edit takes one"_qs.arg(path).arg(items.size()));
    return std::move(items.front());
}

// Words for the codes that an edit can end with. The item may exist and still count as not found,
// when the file holds another kind of item than the uid names.
QString describeRefusedEdit(phone::Code refusal)
{
    switch (refusal) {
    case phone::ESARV_ITEM_NOT_FOUND:
        return u"the phone has no such item of the file's kind"_qs;
    case phone::ESARV_MEMORY_FULL:
    case phone::ESARV_NOT_ENOUGH_MEMORY:
        return u"the phone is full"_qs;
    default:
        return u"the phone refused the item"_qs;
    }
}

} // namespace

void runImport(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const QString firstPath = arguments.next(u"FILE"_qs);
    std::vector<Content> items;
    // All files are read before the store is opened: if the third of three cannot be read, its
    // error leaves the phone without the items of the first two as well.
    for (const QString& path : QStringList(firstPath) + arguments.takeRest())
        std::ranges::move(readAndName(path, phone), std::back_inserter(items));

    Filling::run(phone, [&](Filling& filling) {
        for (const Content& item : items)
            filling.add(item);
    });
}

void runDeliver(Arguments& arguments)
{
    const PhoneState state = arguments.nextPhone();
    arguments.finish();
    Message message = Message::fromText(arguments.requiredValue(u"text"_qs),
                                        phone::kMessageReceived, phone::kMessageUnread);
    message.addresses.push_back({arguments.requiredValue(u"from"_qs)});
    // The message is dated with the current time in UTC, as the phone's records hold it.
    message.date = phone::toDateRecord(QDateTime::currentDateTimeUtc());
    Filling::run(state, [&](Filling& filling) { filling.receive(message); });
}

void runSeed(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    arguments.finish();
    // The counts are read before the transaction starts, so an error in one of them is thrown
    // outside the function given to Filling, which must not throw.
    const int contacts = arguments.number(u"contacts"_qs);
    const int messages = arguments.number(u"messages"_qs);
    const int events = arguments.number(u"events"_qs);
    const int notes = arguments.number(u"notes"_qs);
    const int bookmarks = arguments.number(u"bookmarks"_qs);
    const int mails = arguments.number(u"mails"_qs);
    const QDate today = QDate::currentDate();

    Filling::run(phone, [&](Filling& filling) {
        for (int index = 0; index < contacts; ++index)
            filling.add(inventContact(index));
        // Messages are told how many contacts were invented, not which ones, so the contacts'
        // indexes from 0 to `contacts` - 1 are the link between the two.
        for (int index = 0; index < messages; ++index)
            filling.add(inventMessage(index, contacts, today));
        for (int index = 0; index < events; ++index)
            filling.add(inventEntry(index, today));
        for (int index = 0; index < notes; ++index)
            filling.add(inventNote(index, today));
        // The numbers of the bookmark folders stored so far. A folder joins the list after it is
        // added, since its number is not known earlier; a later bookmark can then be placed in it,
        // but never an earlier one.
        std::vector<qint64> folders;
        for (int index = 0; index < bookmarks; ++index) {
            const Bookmark bookmark = inventBookmark(index, folders);
            const ItemPlace place = filling.addTo(phone::kFolderRoot, bookmark);
            if (bookmark.isFolder)
                folders.push_back(place.number);
        }
        for (int index = 0; index < mails; ++index) {
            // The folder comes with the invented mail, because `add` would put a mail into the
            // root folder.
            const auto [mail, folder] = inventMail(index, today);
            filling.addTo(folder, mail);
        }
    });
}

void runEdit(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const QByteArray uid = arguments.next(u"UID"_qs).toLatin1();
    const Content content = readOneItem(arguments.next(u"FILE"_qs), phone);
    arguments.finish();

    ItemStore store(phone.serial);
    const ItemNumber number = store.numberOf(uid);
    // Number 0 stands for a uid that the store does not know.
    if (number == 0)
        throw CommandError(u"%1 is no uid of this phone"_qs.arg(QString::fromLatin1(uid)));
    const phone::Code code = store.transact([&] {
        Editor editor(store, phone);
        const Result<ItemPlace> place = editor.replace(number, content, phone::kFolderRoot);
        return place ? phone::SARV_OK : place.error();
    });
    if (phone::failed(code))
        throw CommandError(describeRefusedEdit(code) + u"; nothing was changed"_qs);
}

void runDelete(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const QByteArray uid = arguments.next(u"UID"_qs).toLatin1();
    arguments.finish();

    ItemStore store(phone.serial);
    const ItemNumber number = store.numberOf(uid);
    // The stored item is looked up for its kind, which the removal needs and the uid alone does
    // not give.
    const std::optional<Item> item = number == 0 ? std::nullopt : store.find(number);
    // Ends the reading before the transaction starts, and before the throw below.
    store.endReading();
    if (!item)
        throw CommandError(u"%1 is no uid of this phone"_qs.arg(QString::fromLatin1(uid)));
    const phone::Code code = store.transact([&] {
        Editor editor(store, phone);
        const Result<ItemPlace> place = editor.remove(number, item->place.kind);
        return place ? phone::SARV_OK : place.error();
    });
    if (phone::failed(code))
        throw CommandError(u"the phone could not delete the item; nothing was deleted"_qs);
}

void runDemo(Arguments& arguments)
{
    arguments.finish();
    const PhoneState phone = provideDemoPhone();
    printLine(u"%1 (%2) is plugged in and selected."_qs.arg(phone.name, phone.serial));
}

} // namespace virtualphone

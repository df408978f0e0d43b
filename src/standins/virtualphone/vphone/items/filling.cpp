/*
 * Adds items to a phone's store in one transaction, so that a batch is kept whole or not at all.
 * `run` hands a Filling to the caller's function; each adding call goes through the editor and
 * then `note`, which holds the first refusal as the transaction's result. A refusal does not stop
 * the caller's function: it runs to its end, and only then does `run` throw.
 */
#include "virtualphone/vphone/items/filling.h"

#include "virtualphone/vphone/command.h"

namespace virtualphone {
namespace {

using namespace phone;

QString describe(Code refusal)
{
    switch (refusal) {
    case ESARV_MEMORY_FULL:
    case ESARV_NOT_ENOUGH_MEMORY:
        return u"the phone is full"_qs;
    case ESARV_NOT_SUPPORTED_DEVICE:
        return u"the phone does not keep such items"_qs;
    case ESARV_PICTURE_TOO_LARGE:
        return u"a contact's picture is too large for the phone"_qs;
    default:
        return u"the phone's items cannot be written"_qs;
    }
}

// A message that is neither received nor a draft counts as sent, whatever else its status says.
// Content of other kinds goes to the root folder.
std::uint32_t folderFor(const Content& content)
{
    const auto* message = std::get_if<Message>(&content);
    if (!message)
        return kFolderRoot;
    if (message->type() == kMessageReceived)
        return kFolderInbox;
    return message->status() == kMessageDraft ? kFolderDrafts : kFolderSent;
}

} // namespace

void Filling::run(const PhoneState& phone, const std::function<void(Filling&)>& fill)
{
    ItemStore store(phone.serial);
    const Code code = store.transact([&] {
        Filling filling(store, phone);
        fill(filling);
        return filling.m_refusal;
    });
    if (failed(code))
        throw CommandError(describe(code) + u"; nothing was added"_qs);
}

Filling::Filling(ItemStore& store, const PhoneState& phone)
    : m_store(store)
    , m_editor(store, phone)
{}

QByteArray Filling::add(const Content& content)
{
    return m_store.uidOf(note(m_editor.add(content, folderFor(content))).number);
}

ItemPlace Filling::addTo(std::uint32_t folderId, const Content& content)
{
    return note(m_editor.add(content, folderId));
}

void Filling::receive(const Message& message)
{
    note(m_editor.receive(message));
}

std::uint32_t Filling::addFolder(const QString& name)
{
    return note(m_editor.addFolder(name)).folderId;
}

// Later refusals leave the first one in place. A refused item yields a default ItemPlace, so its
// number and folder mean nothing.
ItemPlace Filling::note(const Result<ItemPlace>& result)
{
    if (!result && succeeded(m_refusal))
        m_refusal = result.error();
    return result.valueOr({});
}

} // namespace virtualphone

#include "virtualphone/abapi/direct/noteserver.h"

#include "phone/api/conversions.h"
#include "virtualphone/abapi/direct/contactserver.h"
#include "virtualphone/content/editor.h"

namespace virtualphone {
namespace {

using namespace phone;

constexpr int kLongestNote = 3000;

/// A phone's own limit, from its property "NoteTextSize", or the usual one.
int longestNoteOf(const PhoneState& phone)
{
    bool isNumber = false;
    const int size = phone.properties.value(u"NoteTextSize"_qs).toInt(&isNumber);
    return isNumber && size >= 0 ? size : kLongestNote;
}

Note noteOf(const DirectNote& note, const PhoneState& phone)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {note.text().left(longestNoteOf(phone)), toDateRecord(now)};
}

} // namespace

Code DirectNote::attribute(std::int32_t& attribute)
{
    attribute = 0;
    return SARV_OK;
}

Code DirectNote::text(QString& text)
{
    text = m_text;
    return SARV_OK;
}

Code DirectNote::setText(const QString& text)
{
    m_text = text;
    return SARV_OK;
}

Code NoteServer::failed(Code code, const QString& why)
{
    m_error = why;
    return code;
}

Code NoteServer::list(std::vector<std::int32_t>& ids)
{
    ids.clear();
    const auto link = openDirectPhone("PhoneNoteServer::list");
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const auto notes = items.reading([&] { return items.list(Kind::Note, kFolderRoot); });
    if (!notes)
        return failed(notes.error(), u"the phone's notes cannot be read"_qs);
    for (const ItemPlace& place : *notes)
        ids.push_back(std::int32_t(place.number));
    m_error.clear();
    return SARV_OK;
}

Code NoteServer::fetch(std::int32_t id, platform::ComponentPtr<IPhoneNote>& note)
{
    const auto link = openDirectPhone("PhoneNoteServer::fetch");
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const auto item = items.reading([&] { return items.find(id); });
    if (!item)
        return failed(item.error(), u"the phone's notes cannot be read"_qs);
    if (!*item || (*item)->place.kind != Kind::Note)
        return failed(ESARV_ITEM_NOT_FOUND, u"there is no such note"_qs);
    note =
        platform::ComponentPtr<IPhoneNote>(new DirectNote(std::get<Note>((*item)->content).text));
    m_error.clear();
    return SARV_OK;
}

Code NoteServer::change(const char* function,
                        const std::function<Code(Editor&, const PhoneLink&)>& edit)
{
    const auto link = openDirectPhone(function);
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const Code code = items.transact([&] {
        Editor editor(items, *(*link)->state());
        return edit(editor, **link);
    });
    if (phone::failed(code))
        return failed(code, code == ESARV_MEMORY_FULL ? u"the phone is full"_qs
                                                      : u"the phone refused the note"_qs);
    m_error.clear();
    return SARV_OK;
}

Code NoteServer::add(IPhoneNote* note, std::int32_t& id)
{
    auto* direct = dynamic_cast<DirectNote*>(note);
    if (!direct)
        return failed(ESARV_INVALID_POINTER, u"no note was given"_qs);
    return change("PhoneNoteServer::add", [&](Editor& editor, const PhoneLink& link) -> Code {
        const auto added = editor.add(noteOf(*direct, *link.state()));
        if (!added)
            return added.error();
        id = std::int32_t(added->number);
        return SARV_OK;
    });
}

Code NoteServer::store(std::int32_t id, IPhoneNote* note)
{
    auto* direct = dynamic_cast<DirectNote*>(note);
    if (!direct)
        return failed(ESARV_INVALID_POINTER, u"no note was given"_qs);
    return change("PhoneNoteServer::store", [&](Editor& editor, const PhoneLink& link) -> Code {
        const auto replaced = editor.replace(id, noteOf(*direct, *link.state()), kFolderRoot);
        return replaced ? SARV_OK : replaced.error();
    });
}

Code NoteServer::remove(std::int32_t id)
{
    return change("PhoneNoteServer::remove", [&](Editor& editor, const PhoneLink&) -> Code {
        const auto removed = editor.remove(id, Kind::Note);
        return removed ? SARV_OK : removed.error();
    });
}

platform::ComponentPtr<IPhoneNote> NoteServer::newNote()
{
    return platform::ComponentPtr<IPhoneNote>(new DirectNote);
}

} // namespace virtualphone

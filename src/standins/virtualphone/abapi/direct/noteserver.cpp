#include "virtualphone/abapi/direct/noteserver.h"

#include "phone/api/conversions.h"
#include "virtualphone/abapi/direct/contactserver.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/content/textsizes.h"

namespace virtualphone {
namespace {

using namespace phone;

Note noteOf(const DirectNote& note, const PhoneState& phone)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {note.text().left(textSize(&phone, TextKind::Note)), toDateRecord(now)};
}

/// Every item of the kind is a note.
bool isNote(const Content&)
{
    return true;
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

Code NoteServer::list(std::vector<std::int32_t>& ids)
{
    return m_notes.list("PhoneNoteServer::list", isNote, ids);
}

Code NoteServer::fetch(std::int32_t id, platform::ComponentPtr<IPhoneNote>& note)
{
    const auto content = m_notes.find("PhoneNoteServer::fetch", id, isNote);
    if (!content)
        return content.error();
    note = platform::ComponentPtr<IPhoneNote>(new DirectNote(std::get<Note>(*content).text));
    return SARV_OK;
}

Code NoteServer::add(IPhoneNote* note, std::int32_t& id)
{
    auto* direct = dynamic_cast<DirectNote*>(note);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_notes.change("PhoneNoteServer::add",
                          [&](Editor& editor, const PhoneLink& link) -> Code {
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
        return ESARV_INVALID_POINTER;
    return m_notes.change(
        "PhoneNoteServer::store", [&](Editor& editor, const PhoneLink& link) -> Code {
            const auto replaced = editor.replace(id, noteOf(*direct, *link.state()), kFolderRoot);
            return replaced ? SARV_OK : replaced.error();
        });
}

Code NoteServer::remove(std::int32_t id)
{
    return m_notes.change("PhoneNoteServer::remove", [&](Editor& editor, const PhoneLink&) -> Code {
        const auto removed = editor.remove(id, Kind::Note);
        return removed ? SARV_OK : removed.error();
    });
}

platform::ComponentPtr<IPhoneNote> NoteServer::newNote()
{
    return platform::ComponentPtr<IPhoneNote>(new DirectNote);
}

} // namespace virtualphone

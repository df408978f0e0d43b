// Phone notes and vNote entries: the note's first line is the subject, the rest the body.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/valuetext.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

// Only blanks count as nothing here, so a tail that holds a tab or a line break still becomes a
// BODY.
bool holdsMoreThanSpaces(const QString& text)
{
    return std::ranges::any_of(text, [](QChar character) { return character != u' '; });
}

void addProperty(CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

} // namespace

HRESULT CSynchApp::ReadNoteRecord(std::int32_t attribute, phone::IPhoneNote* note, CEntry* entry,
                                  const std::int32_t* id)
{
    if (note && attribute == 0) {
        // An id of -1 stands for none, and the entry then gets no UID.
        if (*id != -1)
            entry->SetUid(
                std::make_unique<CvProperty>(u"UID"_qs, QString(), IdText(std::uint32_t(*id))));
        QString text;
        // A text that the phone fails to give is no empty note: the caller must not take the
        // note for deleted.
        if (const phone::Code got = note->text(text); phone::failed(got))
            return got;
        const QString crLf = ToCrLf(text);
        const CvLineSplit parts(&crLf);
        if (!parts.GetHead().isEmpty())
            addProperty(*entry, u"SUBJECT"_qs, parts.GetHead());
        if (holdsMoreThanSpaces(parts.GetTail()))
            addProperty(*entry, u"BODY"_qs, parts.GetTail());
    }
    // S_FALSE tells the caller that the entry's data is empty, as after a non-zero attribute that
    // left a new entry untouched.
    return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
}

// Merges the record into the text that the note holds now: a record with a SUBJECT alone replaces
// the first line and leaves the phone's body, and one with a BODY alone leaves the first line.
// Without either it returns S_FALSE and does not touch the note. `*cut` is set only once the text
// is merged, so the caller must give it a value first.
HRESULT CSynchApp::WriteNoteRecord(std::int32_t attribute, CEntry* entry, phone::IPhoneNote* note,
                                   bool* cut)
{
    if (!note)
        return E_FAIL;
    if (attribute != 0)
        return S_OK;
    QString text;
    if (const phone::Code got = note->text(text); phone::failed(got))
        return got;
    const QString crLf = ToCrLf(text);
    CvLineSplit parts(&crLf);
    bool named = false;
    const CvData* data = entry->GetData();
    // Where a name comes twice, the later property wins.
    for (int index = 0; index < data->GetCount(); ++index) {
        const CvProperty* property = data->GetAt(index);
        if (property->GetName() == u"SUBJECT") {
            parts.SetHead(property->GetValue());
            named = true;
        } else if (property->GetName() == u"BODY") {
            parts.SetTail(property->GetValue());
            named = true;
        }
    }
    if (!named)
        return S_FALSE;
    const QString merged = ReplaceLineBreaks(parts.Join(), u'\n');
    // The sizes are compared after the line breaks became single characters, so that dropping the
    // CR of each CR LF does not pass for a cut.
    const QString kept = CutText(merged, phoneLimits().GetNoteTextSize());
    if (cut)
        *cut = kept.size() != merged.size();
    return note->setText(kept);
}

} // namespace phoneengine

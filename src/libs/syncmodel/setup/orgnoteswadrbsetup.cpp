// The block records of the Organizer, Notes and Address Book engines.

#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/wadrbsetup.h"

#include "platform/utf16.h"

namespace syncmodel {

namespace {

constexpr std::uint16_t kOrganizerTypes = 0x9F;
constexpr std::uint16_t kCalendarTypes = 0x0F;
constexpr std::uint16_t kContactsBit = 0x10;
constexpr std::uint16_t kEmailBit = 0x40;

template<std::size_t units>
QString text(const char16_t (&field)[units])
{
    return platform::fromUtf16Field(field);
}

/// Stores the text and, on a change, marks the bits in the parent and the record modified.
template<std::size_t units>
bool storeText(CBaseSetup& record, char16_t (&field)[units], const QString& value,
               std::uint16_t marks)
{
    bool changed = false;
    if (!StoreFieldText(field, int(units), value, changed))
        return false;
    if (changed) {
        if (marks != 0)
            MarkParentNewShadow(record, marks);
        record.SetModified();
    }
    return true;
}

QString secret(const char16_t* field)
{
    return field[0] != 0 ? u"********"_qs : QString();
}

} // namespace

COrgSetup::COrgSetup(CBaseSetup* parent)
    : CBlockSetup(u"ORGSETUP"_qs, parent)
{}

QString COrgSetup::GetPostOffice() const
{
    return text(block().postOffice);
}

QString COrgSetup::GetLogin() const
{
    return text(block().login);
}

QString COrgSetup::GetPassword() const
{
    return text(block().password);
}

QString COrgSetup::GetServer() const
{
    return text(block().server);
}

QString COrgSetup::GetFilename() const
{
    return text(block().filename);
}

bool COrgSetup::SetFilename(const QString& filename)
{
    return storeText(*this, editableBlock().filename, filename, kOrganizerTypes);
}

QString COrgSetup::GetFilePass() const
{
    return text(block().filePass);
}

bool COrgSetup::SetFilePass(const QString& password)
{
    return storeText(*this, editableBlock().filePass, password, 0);
}

QString COrgSetup::GetSection(int index) const
{
    return index >= 0 && index < 16 ? text(block().section[index]) : QString();
}

bool COrgSetup::SetSection(int index, const QString& name)
{
    if (index < 0 || index >= 16)
        return false;
    return storeText(*this, editableBlock().section[index], name, std::uint16_t(1u << index));
}

int COrgSetup::Dump(QString* out, bool)
{
    if (!out)
        return 1;
    const OrgSetupBlock& b = block();
    static constexpr const char* kModes[] = {"GS_LOCAL", "GS_NOTES", "GS_CCMAIL", "GS_SINGLE"};
    const QString mode = b.groupmode >= 0 && b.groupmode < 4
                             ? QString::fromLatin1(kModes[b.groupmode])
                             : u"UNKNOWN"_qs;
    QString d = u"\nLotus Organizer Section\n"_qs + u"Organizer Setup...\n"_qs;
    d += DumpLineText(u"Organizer"_qs, QString());
    d += DumpLineText(u"Groupmode"_qs, mode);
    d += u"\nFile Information...\n"_qs;
    d += DumpLineText(u"Filename"_qs, text(b.filename));
    d += DumpLineText(u"Server"_qs, text(b.server));
    d += DumpLineText(u"FilePass"_qs, secret(b.filePass));
    d += u"\nNotes/cc:Mail Options...\n"_qs;
    d += DumpLineText(u"PostOffice"_qs, text(b.postOffice));
    d += DumpLineText(u"Login"_qs, text(b.login));
    d += DumpLineText(u"Password"_qs, secret(b.password));
    d += u"\nOrganizer Section Names...\n"_qs;
    const std::pair<const char*, int> sections[] = {{"Section[APT]", 0}, {"Section[EVE]", 1},
                                                    {"Section[ANN]", 2}, {"Section[TODO]", 3},
                                                    {"Section[CON]", 4}, {"Section[NOTE]", 7}};
    for (const auto& [label, index] : sections)
        d += DumpLineText(QString::fromLatin1(label), text(b.section[index]));
    d += u"End Lotus Organizer Section\n"_qs;
    *out += d;
    return 0;
}

CNotesSetup::CNotesSetup(CBaseSetup* parent)
    : CBlockSetup(u"NOTESSETUP"_qs, parent)
{}

namespace {

/// The server and file slots of a data type, and the bits a change marks; null for none.
struct NotesSlots
{
    char16_t* server;
    char16_t* file;
    std::uint16_t marks;
};

NotesSlots notesSlots(NotesSetupBlock& b, int type)
{
    if (type >= 0 && type <= 3)
        return {b.calendarServer, b.calendarFile, kCalendarTypes};
    if (type == 4)
        return {b.contactsServer, b.contactsFile, kContactsBit};
    if (type == 6)
        return {b.emailServer, b.emailFile, kEmailBit};
    return {nullptr, nullptr, 0};
}

bool storeSlot(CBaseSetup& record, char16_t* slot, const QString& value, std::uint16_t marks)
{
    if (!slot)
        return false;
    bool changed = false;
    if (!StoreFieldText(slot, 256, value, changed))
        return false;
    if (changed) {
        MarkParentNewShadow(record, marks);
        record.SetModified();
    }
    return true;
}

QString slotText(const char16_t* slot)
{
    return slot ? platform::fromUtf16Field(std::span<const char16_t>(slot, 256)) : QString();
}

} // namespace

QString CNotesSetup::GetPassword() const
{
    return text(block().password);
}

bool CNotesSetup::SetPassword(const QString& password)
{
    return storeText(*this, editableBlock().password, password, 0);
}

QString CNotesSetup::GetServer(int type) const
{
    return slotText(notesSlots(const_cast<NotesSetupBlock&>(block()), type).server);
}

bool CNotesSetup::SetServer(int type, const QString& server)
{
    const NotesSlots places = notesSlots(editableBlock(), type);
    return storeSlot(*this, places.server, server, places.marks);
}

QString CNotesSetup::GetFile(int type) const
{
    return slotText(notesSlots(const_cast<NotesSetupBlock&>(block()), type).file);
}

bool CNotesSetup::SetFile(int type, const QString& file)
{
    const NotesSlots places = notesSlots(editableBlock(), type);
    return storeSlot(*this, places.file, file, places.marks);
}

void CNotesSetup::SetPrevTimezone(std::int32_t timezone)
{
    if (block().prevTimezone != timezone) {
        editableBlock().prevTimezone = timezone;
        SetModified();
    }
}

int CNotesSetup::Dump(QString* out, bool)
{
    if (!out)
        return 1;
    const NotesSetupBlock& b = block();
    QString d = u"\nLotus Notes Section\n"_qs + u"Password...\n"_qs;
    d += DumpLineText(u"Password"_qs, secret(b.password));
    d += u"\nCalendar Setup...\n"_qs;
    d += DumpLineText(u"CalendarServer"_qs, text(b.calendarServer));
    d += DumpLineText(u"CalendarFile"_qs, text(b.calendarFile));
    d += u"\nContacts Setup...\n"_qs;
    d += DumpLineText(u"ContactsServer"_qs, text(b.contactsServer));
    d += DumpLineText(u"ContactsFile"_qs, text(b.contactsFile));
    d += u"\nEmail Setup...\n"_qs;
    d += DumpLineText(u"EmailServer"_qs, text(b.emailServer));
    d += DumpLineText(u"EmailFile"_qs, text(b.emailFile));
    d += u"\nTimezone Setup...\n"_qs;
    d += DumpLineLong(u"PrevTimezone"_qs, b.prevTimezone);
    d += u"End Lotus Notes Section\n"_qs;
    *out += d;
    return 0;
}

CWadrbSetup::CWadrbSetup(CBaseSetup* parent)
    : CBlockSetup(u"WADRBSETUP"_qs, parent)
{}

QString CWadrbSetup::GetWabfile() const
{
    return text(block().wabfile);
}

bool CWadrbSetup::SetWabfile(const QString& path)
{
    return storeText(*this, editableBlock().wabfile, path, kContactsBit);
}

void CWadrbSetup::SetWabIdentity(std::int16_t identity)
{
    if (block().wabIdentity == identity)
        return;
    editableBlock().wabIdentity = identity;
    if (identity == 0)
        SetWabfile(QString());
    SetModified();
}

int CWadrbSetup::Dump(QString* out, bool)
{
    if (!out)
        return 1;
    const WadrbSetupBlock& b = block();
    const QString file = text(b.wabfile);
    QString d = u"\nMicrosoft Windows Address Book Section\n"_qs;
    d += DumpLineText(
        u"Wabfile"_qs,
        file.isEmpty() ? u"Wabfile not set, Synchronising Default Windows Address Book"_qs : file);
    d += DumpLineHex4(u"WabIdentity"_qs, std::uint32_t(std::int32_t(b.wabIdentity)),
                      b.wabIdentity == 0
                          ? u"Enabled: Synchronising with currently selected Identity"_qs
                          : u"Disabled: Synchronising Shared Contacts"_qs);
    d += u"End Microsoft Windows Address Book Section\n"_qs;
    *out += d;
    return 0;
}

} // namespace syncmodel

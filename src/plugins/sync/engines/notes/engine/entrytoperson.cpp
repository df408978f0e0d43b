// A vCard onto a person document: names, addresses, numbers, the six e-mail mailSlots, dates, the
// photo as an attachment, and the full name.

#include "sync/engines/notes/engine/synchapp.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/property.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

// Fills a Notes person document from a vCard, one property at a time. writePersonProperty picks
// the target items from the property's name, its position among its like, its WORK or HOME
// parameter and the Notes version, since Notes 8 has more items than earlier ones. E-mail
// addresses share a cache, PersonSlots, that lives for the whole entry and lets the preferred
// address follow the slot it was taken from. finishPerson has to run last, because it builds the
// full name from the name parts stored before it.
constexpr std::int16_t kNotes8 = 8;
// Items with flags like these must be appended through replaceItem; SetTextItem has no way to pass
// them.
constexpr WORD kNameFlags = ITEM_SUMMARY | ITEM_PROTECTED;
constexpr WORD kListFlags = ITEM_SUMMARY | ITEM_NAMES;

enum Location { kNeither = 0, kWork = 1, kHome = 2 };

// Finds out whether a property is marked for work or home; work wins if both are given. The
// semicolons on both sides make sure a whole parameter is matched and not part of a longer word.
Location locationOf(const CvProperty& property)
{
    const QString parameters = WrapParams(SplitTypeParameters(property.GetParameters()).toUpper());
    if (parameters.contains(u";WORK;"_qs))
        return kWork;
    if (parameters.contains(u";HOME;"_qs))
        return kHome;
    return kNeither;
}

/// The slot items in the order the cache keeps them.
constexpr const char* kSlotItems[PersonSlots::kCount] = {"MailAddress", "email_1",    "MiscPhone1",
                                                         "MiscPhone3",  "MiscPhone2", "email_5"};
// Indexes into kSlotItems and the cached texts, so both must keep this order. The item names do
// not follow the numbering: the second work address, 3, is stored in MiscPhone3 and the third, 4,
// in MiscPhone2.
enum Slot { kPreferred = 0, kWork1 = 1, kHome1 = 2, kWork2 = 3, kWork3 = 4, kHome2 = 5 };

} // namespace

// The delete is needed because AppendTextItem would otherwise add a second item of the same name.
// An empty text leaves an empty item behind.
void CSynchApp::replaceItem(NOTEHANDLE note, const char* item, WORD flags, const QString& text)
{
    api().NSFItemDelete(note, item, WORD(std::strlen(item)));
    AppendTextItem(note, flags, item, TYPE_TEXT, text, 0xFFFF);
}

// Leaves an item alone when it already reads as the new text, because a rewrite would store it as
// a single plain text whatever its type was before. An empty text is written in any case.
void CSynchApp::replaceChangedItem(NOTEHANDLE note, const char* item, WORD flags,
                                   const QString& text)
{
    QString held;
    if (!text.isEmpty() && ReadItemText(note, item, held) >= 0 && held == text)
        return;
    replaceItem(note, item, flags, text);
}

// Splits a compound value such as N or ADR and writes the chosen components to their items. With
// "Doe;Ann" and the pairs {0, LastName} and {1, FirstName}, Doe and Ann land in those items. The
// option replaced rewrites an item with the name flags; lines selects the line form of the text
// over the space form.
void CSynchApp::writeComponents(NOTEHANDLE note, const QString& value, int count,
                                std::initializer_list<std::pair<int, const char*>> items,
                                bool replaced, bool lines)
{
    CvCompoundValue compound(count, mainSettings().GetTrueCompositeFields() != 0, &value);
    for (const auto& [index, item] : items) {
        QString component;
        // A component the value does not have leaves its item untouched; it is not emptied.
        if (!compound.GetComponent(index, component))
            continue;
        component = lines ? InLineMode(component) : InSpaceMode(component);
        if (replaced)
            replaceItem(note, item, kNameFlags, component);
        else
            SetTextItem(note, item, component, 0xFFFF);
    }
}

// Tells whether writing the value would alter a component already on the document. A missing item
// does not count as a change. The comparison uses the space form, the one writeComponents stores
// for names, and must be made before that call overwrites the old parts.
bool CSynchApp::changesComponents(NOTEHANDLE note, const QString& value, int count,
                                  std::initializer_list<std::pair<int, const char*>> items)
{
    const CvCompoundValue compound(count, mainSettings().GetTrueCompositeFields() != 0, &value);
    for (const auto& [index, item] : items) {
        QString component;
        QString held;
        if (compound.GetComponent(index, component) && ReadItemText(note, item, held) >= 0
            && InSpaceMode(component) != held)
            return true;
    }
    return false;
}

// Sends one vCard property to its items. Ordinals start at 1, and fields with room for one value
// take only the first, so a second ORG or NOTE does not overwrite it. A property that no branch
// takes is ignored.
void CSynchApp::writePersonProperty(NOTEHANDLE note, CvProperty& property, bool isNew,
                                    PersonSlots& mailSlots)
{
    const QString& name = property.GetName();
    const QString value = property.GetValue();
    const int ordinal = GetPositionIndex(property);
    const Location location = locationOf(property);
    const bool notes8 = m_notesMajor >= kNotes8;
    // The old name parts are compared before they are overwritten. If one differs, FullName is
    // removed and finishPerson builds it anew.
    if (name == u"N"_qs && ordinal == 1) {
        m_modified = true;
        // A full name that the person's user typed stays for as long as the name it stands for.
        if (changesComponents(note, value, 5,
                              {{0, "LastName"},
                               {1, "FirstName"},
                               {2, "MiddleInitial"},
                               {3, "Title"},
                               {4, "Suffix"}}))
            api().NSFItemDelete(note, "FullName", 8);
        // These three are deleted and appended to carry the name flags; title and suffix below are
        // simply set.
        writeComponents(note, value, 5, {{0, "LastName"}, {1, "FirstName"}, {2, "MiddleInitial"}},
                        true, false);
        writeComponents(note, value, 5, {{3, "Title"}, {4, "Suffix"}}, false, false);
    } else if (name == u"ORG"_qs && ordinal == 1) {
        m_modified = true;
        writeComponents(note, value, 2, {{0, "CompanyName"}, {1, "Department"}}, false, false);
    } else if (name == u"TITLE"_qs && ordinal == 1) {
        m_modified = true;
        SetTextItem(note, "JobTitle", InSpaceMode(value), 0xFFFF);
    } else if (name == u"ADR"_qs && ordinal == 1) {
        writeAddress(note, value, location);
    } else if (name == u"TEL"_qs) {
        writePhone(note, property, ordinal, location);
    } else if (name == u"EMAIL"_qs) {
        if (notes8) {
            writeMailSlot(note, property, ordinal, location, isNew, mailSlots);
        } else if (location == kNeither && ordinal >= 1 && ordinal <= 4) {
            // Before Notes 8 there are no work and home slots: the first four addresses without a
            // location go to these items by position, and others are dropped.
            const char* items[] = {"MailAddress", "MiscPhone1", "MiscPhone2", "MiscPhone3"};
            m_modified = true;
            replaceItem(note, items[ordinal - 1], kListFlags, InSpaceMode(value));
        }
    } else if (name == u"NOTE"_qs && ordinal == 1) {
        m_modified = true;
        QString text = value;
        ReplaceLineSeparators(text);
        WriteRichTextItem(note, ITEM_SUMMARY, "Comment", text, false);
    } else if (name == u"URL"_qs) {
        // From Notes 8 on, the first two addresses without a location are kept, as WebSite and
        // Blogsite. Earlier versions keep only the first work one.
        if (notes8 && location == kNeither && (ordinal == 1 || ordinal == 2)) {
            m_modified = true;
            SetTextItem(note, ordinal == 1 ? "WebSite" : "Blogsite", InSpaceMode(value), 0xFFFF);
        } else if (!notes8 && ordinal == 1 && location == kWork) {
            m_modified = true;
            SetTextItem(note, "WebSite", InSpaceMode(value), 0xFFFF);
        }
    } else if (name == u"X-ASSISTANT-TEL"_qs && notes8 && ordinal == 1) {
        m_modified = true;
        SetTextItem(note, "PhoneNumber_8", InSpaceMode(value), 0xFFFF);
    } else if (name == u"X-ANNIVERSARY"_qs) {
        writePersonDate(note, "Anniversary", value);
    } else if (name == u"BDAY"_qs) {
        writePersonDate(note, "Birthday", value);
    } else if (name == u"PHOTO"_qs && notes8 && ordinal == 1) {
        writePhoto(note, value);
    } else if (name == u"SOUND"_qs
               && property.GetParameters().contains(u"X-IRMC-N"_qs, Qt::CaseInsensitive)) {
        m_modified = true;
        // The reading of the name is laid out like N, family before given. The two parts are
        // joined without a space to form the sort key.
        CvCompoundValue compound(5, mainSettings().GetTrueCompositeFields() != 0, &value);
        QString family, given;
        compound.GetComponent(0, family);
        compound.GetComponent(1, given);
        QString sort = family.trimmed() + given.trimmed();
        // Repeated because one pass only halves a run of spaces: four become two, then one.
        while (sort.contains(u"  "_qs))
            sort.replace(u"  "_qs, u" "_qs);
        SetTextItem(note, "AltFullNameSort", InSpaceMode(sort), 0xFFFF);
    } else if (ordinal == 1) {
        // Properties that go to a single names item each and need no more than a lookup. ShortName
        // and the others are rewritten only if their text differs.
        const struct
        {
            const char16_t* property;
            const char* item;
        } lists[] = {{u"X-ASSISTANT", "Assistant"},
                     {u"X-SPOUSE", "Spouse"},
                     {u"X-CHILDREN", "Children"},
                     {u"X-CATEGORIES", "Categories"},
                     {u"X-NICKNAME", "ShortName"}};
        for (const auto& row : lists) {
            if (name == QString::fromUtf16(row.property)) {
                m_modified = true;
                replaceChangedItem(note, row.item, kListFlags, InSpaceMode(value));
            }
        }
    }
}

// Writes the street, city, state, zip and country parts of an address to the work, home or other
// group of items. Components 0 and 1 are not stored. An address without a location has a place
// only from Notes 8 on; earlier versions leave the document unchanged.
void CSynchApp::writeAddress(NOTEHANDLE note, const QString& value, int location)
{
    const auto write = [&](const char* street, const char* city, const char* state, const char* zip,
                           const char* country) {
        writeComponents(note, value, 7,
                        {{2, street}, {3, city}, {4, state}, {5, zip}, {6, country}}, false, true);
    };
    if (location == kWork) {
        m_modified = true;
        // The combined address items are removed and not rebuilt, so they cannot go on showing the
        // previous address beside the new parts.
        api().NSFItemDelete(note, "BusinessAddress", 15);
        api().NSFItemDelete(note, "DisplayBusinessAddress", 22);
        write("OfficeStreetAddress", "OfficeCity", "OfficeState", "OfficeZip", "OfficeCountry");
    } else if (location == kHome) {
        m_modified = true;
        api().NSFItemDelete(note, "HomeAddress", 11);
        api().NSFItemDelete(note, "DisplayHomeAddress", 18);
        write("StreetAddress", "City", "State", "Zip", "Country");
    } else if (m_notesMajor >= kNotes8) {
        m_modified = true;
        write("OtherStreetAddress", "OtherCity", "OtherState", "OtherZip", "OtherCountry");
    }
}

// Chooses the item for a number by its kind, location, position and the Notes version. From Notes
// 8 on, for example, a second home voice number goes to PhoneNumber_10 and a second mobile number
// without a location to PersPager, while earlier versions use PersPager for the first home mobile
// number.
void CSynchApp::writePhone(NOTEHANDLE note, CvProperty& property, int ordinal, int location)
{
    const std::int16_t kind = GetTelType(property.GetParameters());
    const bool notes8 = m_notesMajor >= kNotes8;
    const char* item = nullptr;
    // Separates two cases: a kind that is not handled at all, and a handled kind that has no item
    // for this position, where item stays null.
    bool matches = true;
    switch (kind) {
    case kTelFax:
        if (notes8)
            item = location == kNeither ? (ordinal == 1   ? "OfficeFAXPhoneNumber"
                                           : ordinal == 2 ? "HomeFAXPhoneNumber"
                                                          : nullptr)
                                        : nullptr;
        else if (ordinal == 1)
            item = location == kWork   ? "OfficeFAXPhoneNumber"
                   : location == kHome ? "HomeFAXPhoneNumber"
                                       : nullptr;
        break;
    case kTelCell:
        if (notes8)
            item = location != kNeither ? nullptr
                   : ordinal == 1       ? "CellPhoneNumber"
                   : ordinal == 2       ? "PersPager"
                                        : nullptr;
        else if (ordinal == 1)
            item = location == kNeither ? "CellPhoneNumber"
                   : location == kHome  ? "PersPager"
                                        : nullptr;
        break;
    case kTelPager:
        item = ordinal == 1 && location == kNeither ? "PhoneNumber_6" : nullptr;
        break;
    case kTelVoice:
        if (ordinal == 1)
            item = location == kWork   ? "OfficePhoneNumber"
                   : location == kHome ? "PhoneNumber"
                                       : nullptr;
        else if (ordinal == 2 && notes8)
            item = location == kWork   ? "PhoneNumber_9"
                   : location == kHome ? "PhoneNumber_10"
                                       : nullptr;
        break;
    default:
        matches = false;
        break;
    }
    if (!matches)
        return;
    m_modified = true;
    // Done even when there is no item for the number, so the entry holds the cleaned text in both
    // cases.
    property.SetValue(InSpaceMode(property.GetValue()));
    if (item)
        SetTextItem(note, item, property.GetValue(), 0xFFFF);
}

// Stores one address in its work or home slot and keeps MailAddress, the preferred address, in
// step. Three work and two home addresses have a slot; others, and those without a location, are
// dropped.
void CSynchApp::writeMailSlot(NOTEHANDLE note, CvProperty& property, int ordinal, int location,
                              bool isNew, PersonSlots& mailSlots)
{
    // The slots are read once, at the first address of the entry, and kept up to date in memory
    // from then on. A new document has nothing to read, so its texts stay empty.
    if (!mailSlots.loaded) {
        mailSlots.loaded = true;
        if (!isNew) {
            for (int index = 0; index < PersonSlots::kCount; ++index)
                GetItemText(note, kSlotItems[index], mailSlots.texts[index], 1024);
            const QString& preferred = mailSlots.texts[kPreferred];
            const auto same = [&](int slot) { return preferred == mailSlots.texts[slot]; };
            // A preferred address that appears in no other slot is taken to be the first work
            // address. Without this, a new first work address would not be seen as replacing it.
            if (mailSlots.texts[kWork1].isEmpty() && !preferred.isEmpty() && !same(kHome1)
                && !same(kWork3) && !same(kWork2) && !same(kHome2))
                mailSlots.texts[kWork1] = preferred;
        }
    }
    int slot = -1;
    if (location == kWork)
        slot = ordinal == 1 ? kWork1 : ordinal == 2 ? kWork2 : ordinal == 3 ? kWork3 : -1;
    else if (location == kHome)
        slot = ordinal == 1 ? kHome1 : ordinal == 2 ? kHome2 : -1;
    if (slot < 0)
        return;
    const QString value = InSpaceMode(property.GetValue());
    m_modified = true;
    replaceItem(note, kSlotItems[slot], kListFlags, value);
    bool changed = false;
    QString& preferred = mailSlots.texts[kPreferred];
    // If this slot held the preferred address, the preferred one changes with it: when both were a
    // and the slot becomes b, MailAddress becomes b. The old slot text is needed for the test, so
    // it is overwritten only afterwards.
    if (!mailSlots.texts[slot].isEmpty() && mailSlots.texts[slot] == preferred) {
        preferred = value;
        changed = true;
    }
    mailSlots.texts[slot] = value;
    // With no preferred address left, the first one that is not empty takes its place. This also
    // covers one that was cleared by an earlier property of the same entry.
    if (!value.isEmpty() && preferred.isEmpty()) {
        preferred = value;
        changed = true;
    }
    if (changed) {
        replaceItem(note, "MailAddress", kListFlags, preferred);
        SetTextItem(note, "SavedUpdate", u"1"_qs, 0xFFFF);
    }
}

// Stores a birthday or anniversary as a Notes time, or removes the item when the value is empty.
// The document is marked as changed only if something was in fact removed or written.
void CSynchApp::writePersonDate(NOTEHANDLE note, const char* item, const QString& value)
{
    if (value.isEmpty()) {
        // The removal is a change: without the mark the document would not be saved.
        if (hasItem(note, item)) {
            api().NSFItemDelete(note, item, WORD(std::strlen(item)));
            m_modified = true;
        }
        return;
    }
    // The date is read from the first eight characters, as a compact date with or without a
    // time after it; anything else writes nothing.
    const QString digits = BasicIsoDateText(value).left(8);
    const bool ok =
        digits.size() == 8 && std::all_of(digits.begin(), digits.end(), [](QChar character) {
            return character >= u'0' && character <= u'9';
        });
    // Eight digits alone are not enough: 20240230 passes the digit test but is no valid date, and
    // is refused.
    const QDate date(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    if (!ok || !date.isValid())
        return;
    // The time of day and the zone stay zero, unlike in writeTaskDate, so the PC's time zone does
    // not enter into the stored date.
    TIME time{};
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    // TimeLocalToGM returns true when the conversion fails.
    if (api().TimeLocalToGM(&time))
        return;
    api().NSFItemSetTime(note, item, &time.GM);
    m_modified = true;
}

// Replaces the attachment named ContactPhoto. The old one is looked for and detached first, and an
// empty value stops there. The new picture arrives as Base64 text and is attached from a temporary
// file.
void CSynchApp::writePhoto(NOTEHANDLE note, const QString& value)
{
    bool removed = false;
    // Each attachment has its own $FILE item, so the items are walked until the one with the
    // photo's name turns up; other attachments are left alone.
    if (api().NSFNoteHasObjects(note, nullptr)) {
        BLOCKID item{}, blockValue{};
        WORD type = 0;
        DWORD length = 0;
        STATUS status = api().NSFItemInfo(note, "$FILE", 5, &item, &type, &blockValue, &length);
        while (status == NOERROR) {
            if (fileObjectName(blockValue, length) == "ContactPhoto") {
                api().NSFNoteDetachFile(note, item);
                removed = true;
                m_modified = true;
                // The walk cannot go on from an item that has just been detached, so it ends here.
                break;
            }
            // A copy is needed because the call takes the current item as its starting point and
            // writes the next one into the same variable.
            const BLOCKID previous = item;
            status = api().NSFItemInfoNext(note, previous, "$FILE", 5, &item, &type, &blockValue,
                                           &length);
        }
    }
    if (value.isEmpty()) {
        if (removed) {
            api().NSFItemDelete(note, "Photo", 5);
            m_modified = true;
        }
        return;
    }
    m_modified = true;
    if (!removed)
        api().NSFItemDelete(note, "Photo", 5);
    const QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
    if (bytes.isEmpty())
        return;
    // Notes attaches from a path, so the bytes pass through a file. It must be closed before the
    // call, so that everything is on disk, and is deleted once attached.
    QFile file(m_attachmentPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();
    const QByteArray path = StringToLmbcs(m_attachmentPath);
    // The name given here is the one the search above looks for, so both must stay the same for a
    // later sync to find the photo.
    api().NSFNoteAttachFile(note, "$FILE", 5, path.constData(), "ContactPhoto", 1);
    QFile::remove(m_attachmentPath);
}

// Completes the name items after the last property. A new person without a name still gets empty
// LastName and FirstName items. FullName is built only when it is missing, which is the case for a
// new person or after a changed name removed it.
void CSynchApp::finishPerson(NOTEHANDLE note, bool isNew)
{
    if (isNew && !hasItem(note, "LastName")) {
        m_modified = true;
        AppendTextItem(note, kNameFlags, "LastName", TYPE_TEXT, QString(), 0);
        AppendTextItem(note, kNameFlags, "FirstName", TYPE_TEXT, QString(), 0);
    }
    if (hasItem(note, "FullName"))
        return;
    m_modified = true;
    QString first, last;
    GetItemText(note, "FirstName", first, 1024);
    GetItemText(note, "LastName", last, 1024);
    QString full = first;
    // The space is added only between two parts: Ann and Doe give "Ann Doe", a last name alone
    // gives "Doe", and no name at all gives an empty FullName.
    if (!last.isEmpty())
        full += (full.isEmpty() ? QString() : u" "_qs) + last;
    AppendTextItem(note, kNameFlags, "FullName", TYPE_TEXT, full, full.isEmpty() ? 0 : 0xFFFF);
}

} // namespace notesengine

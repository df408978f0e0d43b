// The contact editor's fields: filling the form from the contact, storing it back, and keeping
// the Simple page in step with the Advanced page's tabs.

#include "corbane/contacts/contactmanager.h"
#include "rostik/common/helpers.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/editor/contactstextedit.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactlistview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QValidator>

namespace {

using LineField = CContactsLineEdit* LocationFields::*;

/// A text field of the three tabs: its category and the sub-type of its general variant; the
/// home variant follows it, then the business one.
struct TabField
{
    // Names a member of `LocationFields` rather than a widget, so that one table row serves the
    // general, home and business tabs alike.
    LineField edit;
    std::uint32_t category;
    std::uint32_t generalSubType;
};

// Read by both `fillLocation` and `storeLocation`, so a kind added here is shown and written back.
// The variants of a kind need consecutive sub-types: mobile has 64 for general, 65 for home and 66
// for business; email has 259, 260 and 261.
constexpr TabField kTabFields[] = {
    {&LocationFields::mobile, 2, 64},       {&LocationFields::phone, 2, 32},
    {&LocationFields::email, 3, 259},       {&LocationFields::fax, 2, 80},
    {&LocationFields::videoCall, 2, 96},    {&LocationFields::webAddress, 3, 272},
    {&LocationFields::voipAddress, 2, 112},
};

/// The Simple page's mirrored kinds, in the order of `Mirrored`.
constexpr LineField kMirroredFields[] = {&LocationFields::mobile, &LocationFields::phone,
                                         &LocationFields::email, &LocationFields::fax};

/// The single-line parts of a postal address.
constexpr LineField kAddressParts[] = {&LocationFields::poBox,      &LocationFields::extension,
                                       &LocationFields::postalCode, &LocationFields::city,
                                       &LocationFields::state,      &LocationFields::country};

// Relies on the numeric values of `Location` being general 0, home 1 and business 2: the fax of
// the business tab gets 80 + 2 = 82. Reordering that enumeration would send values to other
// sub-types.
std::uint32_t subTypeAt(const TabField& field, Location where)
{
    return field.generalSubType + std::uint32_t(where);
}

/// The location code (256 general, 257 business, 258 home) of a tab, and back.
int locationCode(Location where)
{
    // Not plain arithmetic, because the codes run general, business, home while `Location` runs
    // general, home, business; adding `where` to 256 would swap the last two.
    switch (where) {
    case Location::Home:
        return rostik::kHomeLocation;
    case Location::Business:
        return rostik::kBusinessLocation;
    case Location::General:
        break;
    }
    return rostik::kGeneralLocation;
}

// Gives nothing for a code that belongs to none of the tabs and leaves the choice to the caller:
// `addressLocationFields` falls back to the general tab, while `copyToLocation` and
// `copyAddressPart` then write nowhere.
std::optional<Location> locationFromCode(int code)
{
    for (Location where : kLocations) {
        if (locationCode(where) == code)
            return where;
    }
    return std::nullopt;
}

// `QTextEdit` reports `textChanged` for text set from code as well, so this comparison is what
// ends the round trip between two street fields that follow each other. It also spares the cursor
// and the undo history, which `setPlainText` resets.
void setPlainTextIfDifferent(QTextEdit* edit, const QString& text)
{
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

/// Shows a value as the phone holds it. A line edit hands every new text to its validator, which
/// would drop the spaces and brackets of a number that the user never touched; only what the
/// user types is to be cleaned.
void setTextAsStored(QLineEdit* edit, const QString& text)
{
    // Detached for the one `setText` call and then put back. `setValidator` neither takes
    // ownership nor deletes the earlier validator, so the pointer stays usable.
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(validator);
}

// Leaves a field alone that already holds the text, because `setText` would move the cursor to the
// end and drop the selection and the undo history.
void setTextIfDifferent(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        setTextAsStored(edit, text);
}

} // namespace

// The value of `kind` is the index, so `Mirrored` and `kMirroredFields` must keep the same order.
// Returning a reference lets `refreshSimple` have the code written in place.
int& CContactEditor::locationOf(Mirrored kind)
{
    return m_locations[std::size_t(kind)];
}

// The tab whose address the Simple page stands for: code 258 leads to the home tab, 257 to the
// business tab, and 256 or an unknown code to the general one.
LocationFields& CContactEditor::addressLocationFields()
{
    return ui.location(locationFromCode(m_addressLocation).value_or(Location::General));
}

// The text comes by value, so the replacement leaves the caller's string alone. One character is
// exchanged for one: a street of two lines keeps its length and has a carriage return where the
// line feed was.
QString CContactEditor::toDeviceLineBreaks(QString text)
{
    return text.replace(u'\n', u'\r');
}

// Fills in order of dependency: the Common tab and the location tabs from the contact, then the
// Simple page from their widgets. That last step has to be done by hand, since the line edits
// mirror each other on `textEdited`, which `setText` does not emit. Without a contact nothing is
// touched.
void CContactEditor::fillForm()
{
    if (!m_contact)
        return;
    const CContactItem& contact = *m_contact;
    // These three have no field on the form, `titleEdit` being the job title. The members carry
    // them from here to `updateTitle` and back to the contact in `storeForm`.
    m_title = contact.GetTitle();
    m_middleName = contact.GetMiddleName();
    m_suffix = contact.GetSuffix();

    ui.commonFNameEdit->setEnteredText(contact.GetFirstName());
    ui.commonFNameProncunciationEdit->setText(contact.GetFirstNamePronunciation());
    ui.commonLNameEdit->setEnteredText(contact.GetLastName());
    ui.commonLNameProncunciationEdit->setText(contact.GetLastNamePronunciation());
    ui.commonTitleEdit->setText(contact.GetJobTitle());
    ui.commonCompanyEdit->setText(contact.GetCompany());
    ui.commonSipEdit->setText(contact.GetSipAddress());
    ui.commonPushToTalkEdit->setText(contact.GetPushToTalk());
    ui.commonShareViewEdit->setText(contact.GetShareView());
    fillBirthday();
    ui.commonUserIDEdit->setText(contact.GetUserId());
    ui.commonNotesEdit->setPlainText(contact.GetNotes());
    ui.commonThumbnailButton->setThumbnail(contact.GetThumbnail(), false);

    for (Location where : kLocations)
        fillLocation(where);

    ui.fnameEdit->setEnteredText(ui.commonFNameEdit->enteredText());
    ui.lnameEdit->setEnteredText(ui.commonLNameEdit->enteredText());
    ui.fNameProncunciationEdit->setText(ui.commonFNameProncunciationEdit->text());
    ui.lNameProncunciationEdit->setText(ui.commonLNameProncunciationEdit->text());
    ui.titleEdit->setText(ui.commonTitleEdit->text());
    ui.companyEdit->setText(ui.commonCompanyEdit->text());
    for (Mirrored kind : {Mirrored::Mobile, Mirrored::Phone, Mirrored::Email, Mirrored::Fax})
        refreshSimple(kind);

    // Called for the location code alone; the returned text is dropped. The code must be known
    // before `addressLocationFields` is asked, and it decides which tab later receives the address
    // typed on the Simple page.
    rostik::preferredValue(contact.GetHomeAddress().toText(true),
                           contact.GetBusinessAddress().toText(true),
                           contact.GetGeneralAddress().toText(true), &m_addressLocation);
    const LocationFields& address = addressLocationFields();
    for (LineField part : kAddressParts)
        (ui.simple.*part)->setText((address.*part)->text());
    ui.simple.street->setPlainText(address.street->toPlainText());

    ui.thumbnailButton->setThumbnail(ui.commonThumbnailButton->thumbnail(), false);
    updateTitle();
    // Has to follow the filling: new notes, a new street or a new birthday emit change signals
    // that end in `setContactModified(true)`, and a contact that was just loaded would otherwise
    // count as changed.
    setContactModified(false);
    updateControls();
    updateCallButton();
}

// Does not test `m_contact`; the caller must have done so, as `fillForm` does.
void CContactEditor::fillLocation(Location where)
{
    const CContactItem& contact = *m_contact;
    LocationFields& fields = ui.location(where);
    for (const TabField& field : kTabFields) {
        const bool generalPhone =
            field.edit == &LocationFields::phone && where == Location::General;
        const QString text = generalPhone
                                 ? contact.GetGeneralPhone()
                                 : contact.GetField(field.category, subTypeAt(field, where)).text();
        setTextAsStored(fields.*field.edit, text);
    }
    QString poBox, extension, street, city, state, postalCode, country;
    contact.GetPostalAddressParts(std::uint32_t(locationCode(where)), poBox, extension, street,
                                  city, state, postalCode, country);
    fields.poBox->setText(poBox);
    fields.extension->setText(extension);
    fields.street->setPlainText(street);
    fields.city->setText(city);
    fields.state->setText(state);
    fields.postalCode->setText(postalCode);
    fields.country->setText(country);
}

// Reads the Common tab and the location tabs but not the Simple page, because the connections have
// already copied what was typed there. A new field on the Simple page needs such a copy too, or
// its text would not reach the contact.
void CContactEditor::storeForm()
{
    if (!m_contact)
        return;
    CContactItem& contact = *m_contact;
    contact.SetTitle(m_title);
    contact.SetFirstName(ui.commonFNameEdit->enteredText());
    contact.SetFirstNamePronunciation(ui.commonFNameProncunciationEdit->text());
    contact.SetMiddleName(m_middleName);
    contact.SetLastName(ui.commonLNameEdit->enteredText());
    contact.SetLastNamePronunciation(ui.commonLNameProncunciationEdit->text());
    contact.SetSuffix(m_suffix);
    contact.UpdateFormattedName();
    if (!contact.GetName().isEmpty())
        contact.SetName({});
    contact.SetJobTitle(ui.commonTitleEdit->text());
    contact.SetCompany(ui.commonCompanyEdit->text());
    storeBirthday();
    contact.SetSipAddress(ui.commonSipEdit->text());
    contact.SetPushToTalk(ui.commonPushToTalkEdit->text());
    contact.SetShareView(ui.commonShareViewEdit->text());
    contact.SetUserId(ui.commonUserIDEdit->text());
    contact.SetNotes(toDeviceLineBreaks(ui.commonNotesEdit->toPlainText()));
    // Encoding the picture again would lose quality, or drop one that the form cannot show.
    if (m_pictureChanged)
        contact.SetThumbnail(ui.commonThumbnailButton->thumbnail());
    for (Location where : kLocations)
        storeLocation(where);
}

// An emptied field is passed on as an empty text and not skipped, so that clearing it in the form
// reaches the contact. Of these fields the street alone can hold line breaks, hence the one
// conversion.
void CContactEditor::storeLocation(Location where)
{
    CContactItem& contact = *m_contact;
    const LocationFields& fields = ui.location(where);
    for (const TabField& field : kTabFields)
        contact.SetField(field.category, subTypeAt(field, where), (fields.*field.edit)->text());
    contact.SetPostalAddressParts(
        std::uint32_t(locationCode(where)), fields.poBox->text(), fields.extension->text(),
        toDeviceLineBreaks(fields.street->toPlainText()), fields.city->text(), fields.state->text(),
        fields.postalCode->text(), fields.country->text());
}

// A change that leaves the form empty does not count: typing one letter into a blank form and
// deleting it again ends with the flag off. `isFormEmpty` stands first in the condition, so it
// runs, with its effect on the title, even when `modified` is false.
void CContactEditor::setContactModified(bool modified)
{
    const bool flagged = !isFormEmpty() && modified;
    // The title shows no mark for the flag. Qt looks for one whenever it makes the native window
    // of a flagged widget, also for a box shown over a hidden editor, so the window is made first.
    if (flagged && !testAttribute(Qt::WA_WState_Created))
        create();
    setAttribute(Qt::WA_WindowModified, flagged);
    updateControls();
}

// Not a pure query: once the picture, birthday, single fields and notes prove empty, it calls
// `updateTitle`, which sets the window title. With one of those filled it returns earlier, so code
// that changes a name must call `updateTitle` itself, as the name connections do.
bool CContactEditor::isFormEmpty()
{
    if (!ui.commonThumbnailButton->thumbnail().isNull() || ui.commonBirthdayCheckBox->isChecked())
        return false;
    for (const QLineEdit* edit :
         {ui.commonSipEdit, ui.commonPushToTalkEdit, ui.commonShareViewEdit, ui.commonUserIDEdit})
        if (!edit->text().isEmpty())
            return false;
    if (!ui.commonNotesEdit->toPlainText().isEmpty())
        return false;
    // Covers the title, middle name and suffix as well, which have no widget to look at. The text
    // and its translation context must stay the same as in `updateTitle`, or a blank form would
    // never pass for empty.
    if (updateTitle() != QCoreApplication::translate("Dialog title", "New Contact"))
        return false;
    // Tells a real name from the placeholder: in English, the first name "New" and the last name
    // "Contact" give the very text that `updateTitle` returns for a nameless contact.
    if (!ui.fnameEdit->enteredText().isEmpty() || !ui.lnameEdit->enteredText().isEmpty())
        return false;
    for (const QLineEdit* edit :
         {static_cast<QLineEdit*>(ui.fNameProncunciationEdit),
          static_cast<QLineEdit*>(ui.lNameProncunciationEdit),
          static_cast<QLineEdit*>(ui.titleEdit), static_cast<QLineEdit*>(ui.companyEdit)})
        if (!edit->text().isEmpty())
            return false;

    // The general variants of the mirrored kinds show on the Simple page.
    const LocationFields* pages[] = {&ui.simple, &ui.location(Location::Home),
                                     &ui.location(Location::Business)};
    for (const LocationFields* fields : pages) {
        for (LineField mirrored : kMirroredFields)
            if (!(fields->*mirrored)->text().isEmpty())
                return false;
        for (LineField part : kAddressParts)
            if (!(fields->*part)->text().isEmpty())
                return false;
        if (!fields->street->toPlainText().isEmpty())
            return false;
    }
    // These three kinds do not appear on the Simple page, so here the general tab has to be
    // searched along with the other two.
    for (Location where : kLocations) {
        const LocationFields& fields = ui.location(where);
        for (const QLineEdit* edit : {fields.videoCall, fields.webAddress, fields.voipAddress})
            if (!edit->text().isEmpty())
                return false;
    }
    return true;
}

// Sets the window title to name and device but returns the name alone, which is what `isFormEmpty`
// compares with the placeholder.
QString CContactEditor::updateTitle()
{
    const QString first = ui.commonFNameEdit->enteredText();
    const QString last = ui.commonLNameEdit->enteredText();
    const bool firstFirst = CContactManager::GetNameOrder();
    // Empty parts leave surplus spaces that `simplified` removes: "Dr.", "Ann", no middle name,
    // "Lee" and no suffix become "Dr. Ann Lee", or "Dr. Lee Ann" with the last name first. Parts
    // made of blanks alone shrink to nothing and lead to the placeholder.
    QString name = QStringList{m_title, firstFirst ? first : last, m_middleName,
                               firstFirst ? last : first, m_suffix}
                       .join(u' ')
                       .simplified();
    if (name.isEmpty())
        name = QCoreApplication::translate("Dialog title", "New Contact");
    const QString device = m_phoneName.isEmpty()
                               ? QCoreApplication::translate("Dialog title", "No device selected")
                               : m_phoneName;
    setWindowTitle(name + QStringLiteral(" - ") + device);

    const QString dragFile = ui.commonFNameEdit->text() + u' ' + ui.commonLNameEdit->text()
                             + QStringLiteral(" XXXXXX.png");
    ui.thumbnailButton->setDragFileTemplate(dragFile);
    ui.commonThumbnailButton->setDragFileTemplate(dragFile);
    return name;
}

// Besides showing the preferred value, this has its location code noted in `m_locations`. That is
// where `copyToLocation` later puts what the user types on the Simple page, so the two must go on
// using the same entry.
void CContactEditor::refreshSimple(Mirrored kind)
{
    const LineField field = kMirroredFields[std::size_t(kind)];
    const QString value =
        rostik::preferredValue((ui.location(Location::Home).*field)->text(),
                               (ui.location(Location::Business).*field)->text(),
                               (ui.location(Location::General).*field)->text(), &locationOf(kind));
    setTextIfDifferent(ui.simple.*field, value);
}

void CContactEditor::copyToLocation(Mirrored kind, const QString& text)
{
    // The tab's own connection stays quiet, since `setText` does not emit `textEdited`. The
    // location therefore does not change under the user while he types on the Simple page.
    if (const auto where = locationFromCode(locationOf(kind)))
        (ui.location(*where).*kMirroredFields[std::size_t(kind)])->setText(text);
}

// The parts of the address share one location, whereas the mirrored kinds have one apiece; a city
// and a country typed on the Simple page thus land on the same tab.
void CContactEditor::copyAddressPart(LineField part, const QString& text)
{
    if (const auto where = locationFromCode(m_addressLocation))
        (ui.location(*where).*part)->setText(text);
}

// Called for an edit on whichever tab, but reads the one that `m_addressLocation` names. A city
// typed on another tab thus finds the Simple page already right and changes nothing. The location
// is not chosen anew here.
void CContactEditor::refreshSimpleAddressPart(LineField part)
{
    const auto where = locationFromCode(m_addressLocation);
    setTextIfDifferent(ui.simple.*part, where ? (ui.location(*where).*part)->text() : QString());
}

// With the home address on show, typing here sets the home street, whose slot calls
// `refreshSimpleStreet`; that finds equal texts and the exchange ends.
void CContactEditor::on_streetEdit_textChanged()
{
    setPlainTextIfDifferent(addressLocationFields().street, ui.simple.street->toPlainText());
    setContactModified(true);
}

void CContactEditor::on_generalStreetEdit_textChanged()
{
    refreshSimpleStreet();
    setContactModified(true);
}

void CContactEditor::on_homeStreetEdit_textChanged()
{
    refreshSimpleStreet();
    setContactModified(true);
}

void CContactEditor::on_businessStreetEdit_textChanged()
{
    refreshSimpleStreet();
    setContactModified(true);
}

void CContactEditor::on_commonNotesEdit_textChanged()
{
    setContactModified(true);
}

void CContactEditor::refreshSimpleStreet()
{
    setPlainTextIfDifferent(ui.simple.street, addressLocationFields().street->toPlainText());
}

// Without a birthday the date edit keeps its former date but is hidden, and `storeBirthday`
// ignores it while the box is unchecked.
void CContactEditor::fillBirthday()
{
    const CCaDate date = m_contact->GetBirthday();
    if (!date.isEmpty())
        ui.commonBirthdayEdit->setDate(date.toDateTime().date());
    updateBirthdayControls(!date.isEmpty());
}

// Changing the box emits `stateChanged`, whose handler calls this again; by then the box has the
// wanted state, so there is no third call. Whether the date can be edited is decided in that
// handler, not here.
void CContactEditor::updateBirthdayControls(bool on)
{
    ui.commonBirthdayCheckBox->setChecked(on);
    ui.commonBirthdayEdit->setVisible(on);
    ui.commonBirthdayCheckBox->setToolTip(
        on ? QCoreApplication::translate("Tooltip text", "Uncheck to remove contact's birthday")
           : QCoreApplication::translate("Tooltip text", "Check to add contact's birthday"));
}

// A date edit cannot be blank, so the check box carries the absence of a birthday and a null
// `QDate` passes it on.
void CContactEditor::storeBirthday()
{
    m_contact->SetBirthday(ui.commonBirthdayCheckBox->isChecked() ? ui.commonBirthdayEdit->date()
                                                                  : QDate());
}

// Line edits are followed through `textEdited`, which reports typing but not `setText`. The text
// edits, the check box and the date edit have no such signal and report changes made by code too.
// To be called once, since a second call would connect the handlers twice.
void CContactEditor::connectFields()
{
    connectSimpleFields();
    connectLocationFields();
    const auto modified = [this] { setContactModified(true); };
    for (QLineEdit* edit :
         {ui.commonSipEdit, ui.commonPushToTalkEdit, ui.commonShareViewEdit, ui.commonUserIDEdit})
        connect(edit, &QLineEdit::textEdited, this, modified);
    connect(ui.commonNotesEdit, &QTextEdit::textChanged, this,
            &CContactEditor::on_commonNotesEdit_textChanged);
    connect(ui.commonBirthdayCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        updateBirthdayControls(state == Qt::Checked);
        // The box can also change state from code while the editor is read-only, so being checked
        // is not enough to open the date for editing.
        ui.commonBirthdayEdit->setEnabled(isEditable() && state == Qt::Checked);
        setContactModified(true);
    });
    connect(ui.commonBirthdayEdit, &QDateEdit::dateChanged, this, modified);
}

void CContactEditor::connectSimpleFields()
{
    // The names and the other fields of the Simple page and of the Common tab mirror each other.
    const std::pair<CNameEdit*, CNameEdit*> names[] = {{ui.fnameEdit, ui.commonFNameEdit},
                                                       {ui.lnameEdit, ui.commonLNameEdit}};
    for (const auto& [simple, common] : names) {
        connect(simple, &QLineEdit::textEdited, this, [this, simple, common] {
            common->setEnteredText(simple->enteredText());
            updateTitle();
            setContactModified(true);
        });
        connect(common, &QLineEdit::textEdited, this, [this, simple, common] {
            simple->setEnteredText(common->enteredText());
            updateTitle();
            setContactModified(true);
        });
    }
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {
        {ui.fNameProncunciationEdit, ui.commonFNameProncunciationEdit},
        {ui.lNameProncunciationEdit, ui.commonLNameProncunciationEdit},
        {ui.titleEdit, ui.commonTitleEdit},
        {ui.companyEdit, ui.commonCompanyEdit}};
    for (const auto& [simple, common] : pairs) {
        connect(simple, &QLineEdit::textEdited, this, [this, common](const QString& text) {
            common->setText(text);
            setContactModified(true);
        });
        connect(common, &QLineEdit::textEdited, this, [this, simple](const QString& text) {
            simple->setText(text);
            setContactModified(true);
        });
    }

    for (Mirrored kind : {Mirrored::Mobile, Mirrored::Phone, Mirrored::Email, Mirrored::Fax}) {
        connect(ui.simple.*kMirroredFields[std::size_t(kind)], &QLineEdit::textEdited, this,
                [this, kind](const QString& text) {
                    // The tab is written first, so that the pages agree when `setContactModified`
                    // has `isFormEmpty` look through both of them.
                    copyToLocation(kind, text);
                    setContactModified(true);
                    updateCallButton();
                });
    }
    for (LineField part : kAddressParts) {
        connect(ui.simple.*part, &QLineEdit::textEdited, this, [this, part](const QString& text) {
            copyAddressPart(part, text);
            setContactModified(true);
        });
    }
    connect(ui.simple.street, &QTextEdit::textChanged, this,
            &CContactEditor::on_streetEdit_textChanged);
}

void CContactEditor::connectLocationFields()
{
    for (Location where : kLocations) {
        LocationFields& fields = ui.location(where);
        for (Mirrored kind : {Mirrored::Mobile, Mirrored::Phone, Mirrored::Email, Mirrored::Fax}) {
            // The handler need not know which tab was edited, since `refreshSimple` weighs the
            // three values again. Emptying one tab's field can thus move the Simple page, and what
            // is typed there next, to another tab.
            connect(fields.*kMirroredFields[std::size_t(kind)], &QLineEdit::textEdited, this,
                    [this, kind] {
                        refreshSimple(kind);
                        setContactModified(true);
                        updateCallButton();
                    });
        }
        for (QLineEdit* edit : {fields.videoCall, fields.webAddress, fields.voipAddress})
            connect(edit, &QLineEdit::textEdited, this, [this] { setContactModified(true); });
        for (LineField part : kAddressParts) {
            connect(fields.*part, &QLineEdit::textEdited, this, [this, part] {
                refreshSimpleAddressPart(part);
                setContactModified(true);
            });
        }
    }
    connect(ui.location(Location::General).street, &QTextEdit::textChanged, this,
            &CContactEditor::on_generalStreetEdit_textChanged);
    connect(ui.location(Location::Home).street, &QTextEdit::textChanged, this,
            &CContactEditor::on_homeStreetEdit_textChanged);
    connect(ui.location(Location::Business).street, &QTextEdit::textChanged, this,
            &CContactEditor::on_businessStreetEdit_textChanged);
}

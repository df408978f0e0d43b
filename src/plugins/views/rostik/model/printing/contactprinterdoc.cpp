#include "rostik/model/printing/contactprinterdoc.h"

#include "rostik/common/helpers.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/contact/fieldlabels.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>

namespace {

constexpr int kNamePointSize = 14;
constexpr int kLabelWeight = QFont::Bold;
constexpr int kRootPadding = 16;
constexpr int kNameFrameBorder = 2;
constexpr int kNameFramePadding = 8;
constexpr int kCellSpacing = 6;
constexpr char16_t kParagraphSeparator = u'\u2029';

QString cellText(QTextTable* table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

/// CR, LF and CR LF each count as one line break.
QString withParagraphs(QString text)
{
    text.replace(u"\r\n"_qs, QString(kParagraphSeparator));
    text.replace(u'\r', kParagraphSeparator);
    text.replace(u'\n', kParagraphSeparator);
    return text;
}

QString textValue(QString value)
{
    value.replace(kParagraphSeparator, u'\n');
    value.replace(u"\n\n"_qs, u"\n"_qs);
    while (value.endsWith(u'\n'))
        value.chop(1);
    value.replace(u"\n\n"_qs, u"\n"_qs);
    return value;
}

QString headerField(QString label)
{
    label.remove(kParagraphSeparator);
    return u'"' + rostik::stripLabelColon(label) + u'"';
}

} // namespace

ContactPrinterDoc::ContactPrinterDoc(QObject* parent, int mode)
    : QObject(parent)
    , m_mode(mode)
    , mp_document(new QTextDocument(this))
{
    m_nameFormat.setFontPointSize(kNamePointSize);
    m_labelFormat.setFontWeight(kLabelWeight);
}

void ContactPrinterDoc::addContact(CContactItem* contact)
{
    if (!contact)
        return;
    QTextCursor cursor(mp_document);
    QTextFrameFormat root = mp_document->rootFrame()->frameFormat();
    root.setPadding(kRootPadding);
    mp_document->rootFrame()->setFrameFormat(root);

    QTextFrameFormat nameFrame;
    nameFrame.setBorder(kNameFrameBorder);
    nameFrame.setPadding(kNameFramePadding);
    cursor.insertFrame(nameFrame);
    cursor.insertText(contact->GetFullName(), m_nameFormat); // inserted as text, never as markup
    cursor.movePosition(QTextCursor::End);

    const QPixmap picture = contact->GetThumbnail();
    if (picture.isNull()) {
        cursor.insertBlock();
    } else {
        mp_document->addResource(QTextDocument::ImageResource, QUrl(u"thumbnail"_qs), picture);
        QTextFrameFormat pictureFrame;
        pictureFrame.setBorder(0);
        pictureFrame.setPadding(0);
        pictureFrame.setPosition(QTextFrameFormat::FloatRight);
        pictureFrame.setWidth(picture.width());
        cursor.insertFrame(pictureFrame);
        cursor.insertImage(u"thumbnail"_qs);
        cursor.movePosition(QTextCursor::End);
    }

    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellSpacing(kCellSpacing);
    tableFormat.setHeaderRowCount(0);
    mp_table = cursor.insertTable(1, 2, tableFormat);
    writeContact(contact);
    addSeparator();
}

void ContactPrinterDoc::writeContact(CContactItem* contact)
{
    if (!mp_table) {
        QTextCursor cursor(mp_document);
        mp_table = cursor.insertTable(1, 2);
    }
    m_currentRow = 0;
    const auto row = [&](const char* label, const QString& value) {
        addRow(labelText(label), value);
    };
    CContactItem& c = *contact;

    row("Title:", c.GetTitle());
    row("First name:", c.GetFirstName());
    row("Middle name:", c.GetMiddleName());
    row("Last name:", c.GetLastName());
    row("Suffix:", c.GetSuffix());
    addSeparator();
    row("Job title:", c.GetJobTitle());
    row("Company:", c.GetCompany());
    addSeparator();
    row(kBirthdayLabel, birthdayText(contact));
    addSeparator();
    row("SIP address:", c.GetSipAddress());
    row("Push-to-talk:", c.GetPushToTalk());
    row("Share view:", c.GetShareView());
    row("User ID:", c.GetUserId());
    addSeparator();
    row("Notes:", c.GetNotes());
    addSeparator();
    row("General mobile:", c.GetGeneralMobile());
    row("General phone:", c.GetGeneralPhone());
    row("General email:", c.GetGeneralEmail());
    row("General fax:", c.GetGeneralFax());
    row("General video call:", c.GetGeneralVideoCall());
    row("General web address:", c.GetGeneralWebAddress());
    row("General VOIP address:", c.GetGeneralVoipAddress());
    writeGeneralAddress(contact);
    addSeparator();
    row("Home mobile:", c.GetHomeMobile());
    row("Home phone:", c.GetHomePhone());
    row("Home email:", c.GetHomeEmail());
    row("Home fax:", c.GetHomeFax());
    row("Home video call:", c.GetHomeVideoCall());
    row("Home web address:", c.GetHomeWebAddress());
    row("Home VOIP address:", c.GetHomeVoipAddress());
    writeHomeAddress(contact);
    addSeparator();
    row("Business mobile:", c.GetBusinessMobile());
    row("Business phone:", c.GetBusinessPhone());
    row("Business email:", c.GetBusinessEmail());
    row("Business fax:", c.GetBusinessFax());
    row("Business video call:", c.GetBusinessVideoCall());
    row("Business web address:", c.GetBusinessWebAddress());
    row("Business VOIP address:", c.GetBusinessVoipAddress());
    writeBusinessAddress(contact);
}

void ContactPrinterDoc::writeGeneralAddress(CContactItem* contact)
{
    writeAddress(kGeneralAddressLabels, contact->GetGeneralAddress(),
                 QT_TRANSLATE_NOOP("Label text", "General address:"));
}

void ContactPrinterDoc::writeHomeAddress(CContactItem* contact)
{
    writeAddress(kHomeAddressLabels, contact->GetHomeAddress(),
                 QT_TRANSLATE_NOOP("Label text", "Home address:"));
}

void ContactPrinterDoc::writeBusinessAddress(CContactItem* contact)
{
    writeAddress(kBusinessAddressLabels, contact->GetBusinessAddress(),
                 QT_TRANSLATE_NOOP("Label text", "Business address:"));
}

void ContactPrinterDoc::writeAddress(const AddressLabels& labels, const CPostalAddress& address,
                                     const char* printLabel)
{
    if (m_mode == Print) {
        addRow(labelText(printLabel), address.toText(true));
        return;
    }
    addRow(labelText(labels.poBox), address.poBox());
    addRow(labelText(labels.extension), address.extension());
    addRow(labelText(labels.street), address.street());
    addRow(labelText(labels.postalCode), address.postalCode());
    addRow(labelText(labels.city), address.city());
    addRow(labelText(labels.state), address.state());
    addRow(labelText(labels.country), address.country());
}

QString ContactPrinterDoc::birthdayText(CContactItem* contact) const
{
    const CCaDate birthday = contact->GetBirthday();
    if (m_mode == Print)
        return birthday.toString(); // the user's short date format
    const QDate date = birthday.toDateTime().date();
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

void ContactPrinterDoc::addRow(const QString& label, const QString& value)
{
    if (!mp_table || (value.isEmpty() && m_mode != Csv))
        return;
    // Every kind of line break becomes a paragraph of the cell; the text is never read as markup.
    mp_table->cellAt(m_currentRow, 0).firstCursorPosition().insertText(label, m_labelFormat);
    mp_table->cellAt(m_currentRow, 1)
        .firstCursorPosition()
        .insertText(withParagraphs(value), m_valueFormat);
    m_rowAdded = true;
    ++m_currentRow;
    mp_table->insertRows(m_currentRow, 1);
}

void ContactPrinterDoc::addSeparator()
{
    if (m_mode == Print && mp_table && m_rowAdded) {
        ++m_currentRow;
        mp_table->insertRows(m_currentRow, 1);
    }
    m_rowAdded = false;
}

void ContactPrinterDoc::writeText(CContactItem* contact, QTextStream& stream)
{
    writeContact(contact);
    for (int row = 0; row < mp_table->rows(); ++row) {
        const QString label = cellText(mp_table, row, 0).remove(kParagraphSeparator);
        if (label.isEmpty())
            continue;
        stream << label << '\t' << textValue(cellText(mp_table, row, 1)) << '\n';
    }
    stream << '\n';
}

void ContactPrinterDoc::writeCsv(CContactItem* contact, QTextStream& stream, bool first)
{
    writeContact(contact);
    if (first)
        writeCsvHeader(mp_table, stream);
    writeCsvValues(mp_table, stream);
}

void writeCsvHeader(QTextTable* table, QTextStream& stream)
{
    if (!table)
        return;
    for (int row = 0; row < table->rows(); ++row) {
        if (row > 0)
            stream << rostik::listSeparator();
        stream << headerField(cellText(table, row, 0));
    }
    stream << '\n';
}

void writeCsvValues(QTextTable* table, QTextStream& stream)
{
    if (!table)
        return;
    for (int row = 0; row < table->rows(); ++row) {
        if (row > 0)
            stream << rostik::listSeparator();
        stream << u'"' << cellText(table, row, 1).replace(u"\""_qs, u"\"\""_qs) << u'"';
    }
    stream << '\n';
}

#pragma once

#include <QObject>
#include <QTextCharFormat>

class CContactItem;
class CPostalAddress;
class QTextDocument;
class QTextStream;
class QTextTable;
struct AddressLabels;

/// Lays out one contact as a table of labels and values: as a printable document with its name
/// and picture, as one line of a CSV file, or as the entries of a text file.
class ContactPrinterDoc : public QObject
{
    Q_OBJECT

public:
    enum Mode { Print = 0, Csv = 1, Text = 2 };

    ContactPrinterDoc(QObject* parent, int mode);

    QTextDocument* document() const { return mp_document; }
    /// The print layout of one contact; nothing for null.
    void addContact(CContactItem* contact);
    /// The contact's labelled values, then an empty line.
    void writeText(CContactItem* contact, QTextStream& stream);
    /// With `first`, the header line before the contact's line.
    void writeCsv(CContactItem* contact, QTextStream& stream, bool first);

private:
    void writeContact(CContactItem* contact);
    void addRow(const QString& label, const QString& value);
    void addSeparator();
    QString birthdayText(CContactItem* contact) const;
    void writeGeneralAddress(CContactItem* contact);
    void writeHomeAddress(CContactItem* contact);
    void writeBusinessAddress(CContactItem* contact);
    void writeAddress(const AddressLabels& labels, const CPostalAddress& address,
                      const char* printLabel);

    int m_mode;
    bool m_rowAdded = false;
    int m_currentRow = 0;
    QTextTable* mp_table = nullptr;
    QTextDocument* mp_document;
    QTextCharFormat m_nameFormat;
    QTextCharFormat m_valueFormat;
    QTextCharFormat m_labelFormat;
};

/// The labels of the table's rows as a CSV line, without their colons.
void writeCsvHeader(QTextTable* table, QTextStream& stream);
/// The values of the table's rows as a CSV line.
void writeCsvValues(QTextTable* table, QTextStream& stream);

/*
 * Builds contact and event files in memory, vCard 2.1 and vCalendar 1.0 for the phone, vCard 3.0
 * and iCalendar for the server. Helpers make long texts and photos and fold them, and card21() or
 * card30() wraps them into a card. A photo follows from its seed alone, so repeated calls give
 * equal bytes.
 */
#include "corpus.h"

#include <QRandomGenerator>

namespace {

constexpr qsizetype kBase64Line = 76;

// The empty line after the last indented line marks the end of a base64 value in vCard 2.1. Empty
// input gives that empty line alone.
QByteArray folded21(const QByteArray& base64)
{
    QByteArray out;
    for (qsizetype at = 0; at < base64.size(); at += kBase64Line)
        out += "    " + base64.mid(at, kBase64Line) + "\r\n";
    return out + "\r\n";
}

/// vCard 3.0 folding: a line end and a blank after every 74 bytes.
QByteArray folded30(const QByteArray& line)
{
    constexpr qsizetype kWidth = 74;
    QByteArray out = line.first(std::min(line.size(), kWidth));
    // A continuation line spends one byte on its blank, so it carries 73 of the value: 200 bytes
    // become 74, 73 and 53. The cuts count bytes, not characters, and the callers pass ASCII
    // alone.
    for (qsizetype at = kWidth; at < line.size(); at += kWidth - 1)
        out += "\r\n " + line.mid(at, kWidth - 1);
    return out + "\r\n";
}

/// Words of every length, so that folding falls at every place of a line.
QByteArray longText(int words, const QString& word)
{
    // `word` must not be empty, as its size is the divisor. Twelve letters give pieces of 1 to 12
    // letters, then 1 again.
    QString text;
    for (int index = 0; index < words; ++index)
        text += word.left(1 + index % word.size()) + u' ';
    return text.trimmed().toUtf8();
}

// `more` must be empty or whole lines that end in CRLF, or END:VCARD joins its last line. Family
// "Phone" and given "Photo" make the FN "Photo Phone".
QByteArray card21(const QByteArray& family, const QByteArray& given, const QByteArray& more)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:" + family + ';' + given
           + "\r\nFN;CHARSET=UTF-8:" + given + ' ' + family + "\r\n" + more + "END:VCARD\r\n";
}

QByteArray card30(const QByteArray& family, const QByteArray& given, const QByteArray& more)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ';' + given + ";;;\r\nFN:" + given + ' '
           + family + "\r\n" + more + "END:VCARD\r\n";
}

QByteArray photo21(int size, int seed)
{
    return "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" + folded21(photo(size, seed).toBase64());
}

QByteArray photo30(int size, int seed)
{
    return folded30("PHOTO;ENCODING=b;TYPE=JPEG:" + photo(size, seed).toBase64());
}

} // namespace

// `size` must be at least 6, to keep the four start bytes and two end bytes apart. Both overwrite
// random bytes, so the length stays `size`.
QByteArray photo(int size, int seed)
{
    QRandomGenerator random(quint32(seed + 1));
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    bytes.replace(0, 4, "\xFF\xD8\xFF\xE0");
    bytes.replace(size - 2, 2, "\xFF\xD9");
    return bytes;
}

// The oversize photo has 512,000 bytes, below kServerMaxObjectSize until base64 makes it 682,668;
// one of kPhotoSize grows to 409,600 and still fits.
std::vector<CorpusFile> phoneContacts()
{
    return {
        {u"long"_qs,
         card21("Kivi", "Aino",
                "TEL;CELL:+358401111111\r\nNOTE:" + longText(400, u"Pitkäkestoinen"_qs) + "\r\n")},
        {u"cyrillic"_qs,
         card21("Иванов", "Дмитрий",
                "TEL;WORK;VOICE:+74951234567\r\nEMAIL;INTERNET:dmitri@example.org\r\n"
                "NOTE;CHARSET=UTF-8:Заметка: comma, semicolon\\; backslash\\\\ end\r\n")},
        {u"photo"_qs,
         card21("Phone", "Photo", "TEL;CELL:+358402222222\r\n" + photo21(kPhotoSize, 1))},
        {u"oversize"_qs, card21("Phone", "Oversize", photo21(500 * 1024, 4))},
    };
}

QByteArray changedPhoneCard()
{
    // Only the seed differs from the "photo" card, 2 in place of 1.
    return card21("Phone", "Photo", "TEL;CELL:+358402222222\r\n" + photo21(kPhotoSize, 2));
}

std::vector<CorpusFile> serverContacts()
{
    return {
        {u"greek"_qs, card30("Παπαδοπούλου", "Σοφία",
                             "TEL;TYPE=CELL:+302101234567\r\nNOTE:漢字とかな、한국어\r\n")},
        {u"escapes"_qs,
         card30("Server", "Escape",
                folded30("NOTE:comma\\, semicolon\\; backslash\\\\ end\\nsecond line "
                         + longText(300, u"Zeichenkette"_qs))
                    + "EMAIL;TYPE=INTERNET:escape@example.org\r\n")},
        {u"photo"_qs,
         card30("Server", "Photo", "TEL;TYPE=CELL:+358403333333\r\n" + photo30(kPhotoSize, 3))},
    };
}

CorpusFile changedServerCard()
{
    // The same id as the earlier "photo" item makes this a change of it, not a new item.
    return {u"photo"_qs,
            card30("Server", "Photo", "TEL;TYPE=CELL:+358403333333\r\n" + photo30(kPhotoSize, 5))};
}

std::vector<CorpusFile> phoneEvents()
{
    return {{u"weekly"_qs,
             "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
             "SUMMARY;CHARSET=UTF-8:Viikkopalaveri – Ежедневно\r\n"
             "DESCRIPTION;CHARSET=UTF-8:"
                 + longText(150, u"Pöytäkirja"_qs)
                 + "\r\nLOCATION:Room 4\r\n"
                   "DTSTART:20270104T080000Z\r\nDTEND:20270104T090000Z\r\nRRULE:W1 MO #20\r\n"
                   "EXDATE:20270111T080000Z;20270118T080000Z;20270125T080000Z\r\n"
                   "END:VEVENT\r\nEND:VCALENDAR\r\n"}};
}

std::vector<CorpusFile> serverEvents()
{
    QByteArray exceptions = "EXDATE:";
    // Gives ten dates, 7 to 25 January, at the hour of DTSTART so that each names an occurrence.
    for (int day = 2; day <= 20; day += 2)
        exceptions += "202701" + QByteArray::number(5 + day).rightJustified(2, '0') + "T090000Z,";
    exceptions.chop(1);
    return {{u"daily"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//Peer test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:daily-1@example.org\r\nDTSTAMP:20261201T000000Z\r\n"
                          "SUMMARY:Σύσκεψη 会議\r\n"
                              + folded30("DESCRIPTION:comma\\, semicolon\\; backslash\\\\ "
                                         + longText(120, u"Besprechung"_qs))
                              + "LOCATION:Hall\\, east wing\r\n"
                                "DTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
                                "RRULE:FREQ=DAILY;COUNT=30\r\n"
                              + exceptions + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"}};
}

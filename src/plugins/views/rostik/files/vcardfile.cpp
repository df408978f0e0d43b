#include "rostik/files/vcardfile.h"

#include <QStringDecoder>

namespace rostik {
namespace {

constexpr char kFirstLetter = 'B'; ///< Of BEGIN, with which every card starts.
constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";

bool isFolded(QByteArrayView line)
{
    return line.startsWith(' ') || line.startsWith('\t');
}

bool isLine(QByteArrayView line, QByteArrayView text)
{
    return line.trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

/// The name and parameters of a property line: what stands before its first colon.
QByteArrayView headOf(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? QByteArrayView() : line.first(colon);
}

/// Text of 16 or 32 bits as UTF-8, and UTF-8 without its byte order mark; any other text, such
/// as a card in ISO-8859-1, as it stands.
QByteArray eightBitText(const QByteArray& file)
{
    if (file.startsWith(kUtf8Mark))
        return file.sliced(kUtf8Mark.size());
    const auto encoding = QStringConverter::encodingForData(file, kFirstLetter);
    if (!encoding || *encoding == QStringConverter::Utf8)
        return file;
    return QString(QStringDecoder(*encoding)(file)).toUtf8();
}

/// Follows a file line by line, for where its cards begin and end.
class CardSplitter
{
public:
    explicit CardSplitter(const QByteArray& file)
        : m_file(file)
    {}

    QByteArrayList cards()
    {
        for (qsizetype start = 0; start < m_file.size();) {
            qsizetype end = m_file.indexOf('\n', start);
            end = end < 0 ? m_file.size() : end + 1;
            takeLine(start, end);
            start = end;
        }
        if (m_cardStart >= 0)
            m_cards.append(m_file.sliced(m_cardStart));
        return m_cards;
    }

private:
    void takeLine(qsizetype start, qsizetype end)
    {
        const QByteArrayView line = QByteArrayView(m_file).sliced(start, end - start).trimmed();
        const bool goesOn = m_valueGoesOn || isFolded(QByteArrayView(m_file).sliced(start));
        if (!goesOn)
            m_isQuotedPrintable = headOf(line).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
        // After a soft line break, a quoted-printable value goes on. A Base64 value's further
        // lines hold no colon, so they are never taken for the end of a card.
        m_valueGoesOn = m_isQuotedPrintable && line.endsWith('=');
        if (goesOn)
            return;
        if (isLine(line, "BEGIN:VCARD"))
            begin(start);
        else if (isLine(line, "END:VCARD") && m_depth > 0)
            endAt(end);
        m_agentFollows = isAgentOfNextLines(line);
    }

    /// vCard 2.1 gives a card's agent as a card of its own, on the lines after the property.
    static bool isAgentOfNextLines(QByteArrayView line)
    {
        const QByteArrayView head = headOf(line);
        const qsizetype semicolon = head.indexOf(';');
        const QByteArrayView name = semicolon < 0 ? head : head.first(semicolon);
        return line.endsWith(':') && isLine(name, "AGENT");
    }

    void begin(qsizetype start)
    {
        if (m_depth > 0 && !m_agentFollows) {
            // The card before was cut short: it ends where this one begins.
            m_cards.append(m_file.sliced(m_cardStart, start - m_cardStart));
            m_depth = 0;
        }
        if (m_depth++ == 0)
            m_cardStart = start;
    }

    void endAt(qsizetype end)
    {
        if (--m_depth > 0)
            return;
        m_cards.append(m_file.sliced(m_cardStart, end - m_cardStart));
        m_cardStart = -1;
    }

    const QByteArray& m_file;
    QByteArrayList m_cards;
    qsizetype m_cardStart = -1;
    int m_depth = 0;
    bool m_isQuotedPrintable = false;
    bool m_valueGoesOn = false;
    bool m_agentFollows = false;
};

} // namespace

QByteArrayList splitVCards(const QByteArray& file)
{
    const QByteArray text = eightBitText(file);
    return CardSplitter(text).cards();
}

} // namespace rostik

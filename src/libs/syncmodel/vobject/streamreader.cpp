// Reading one property line, byte by byte: name, parameters, value with its transfer encoding,
// folded lines, and the character set of the value.

#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/propertynametext.h"
#include "syncmodel/vobject/stream.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace syncmodel {

namespace {

constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';

/// The most room that the name and parameter buffers keep from one property to the next.
constexpr std::size_t kKeptLineRoom = 64 * 1024;

enum class Phase { Name, Parameters, Value, Done };

using StopBytes = std::array<bool, 256>;

constexpr StopBytes stopBytes(std::string_view bytes)
{
    StopBytes stops{};
    for (const char byte : bytes)
        stops[static_cast<unsigned char>(byte)] = true;
    return stops;
}

/// The bytes that mean more than themselves in a name, and in a parameter list outside a
/// backslash escape: every other byte is taken as it stands, a run at a time.
constexpr StopBytes kNameStops = stopBytes(" \t:;\r");
constexpr StopBytes kParameterStops = stopBytes("\\\":\r");

/// What the parameter text says about the value.
struct ValueForm
{
    bool quotedPrintable = false;
    bool binary = false;
    bool utf7 = false;
    bool utf8 = false;
    bool iso8859 = false;
    bool base64 = false;
};

ValueForm formOf(const QString& parameters)
{
    ValueForm form;
    if (parameters.isEmpty())
        return form;
    form.quotedPrintable = parameters.contains(u"QUOTED-PRINTABLE"_qs);
    form.binary = parameters.contains(u"VALUE=BINARY2"_qs);
    form.utf7 = parameters.contains(u"CHARSET=UTF-7"_qs);
    form.utf8 = FindParam(parameters, u"CHARSET=UTF-8"_qs) >= 0;
    form.iso8859 = parameters.contains(u"CHARSET=ISO-8859-"_qs);
    form.base64 = parameters.contains(u"BASE64"_qs);
    return form;
}

/// The code page that CHARSET=ISO-8859-n names; 0 for a part it does not know.
int isoCodePage(const QString& parameters)
{
    const qsizetype at = parameters.indexOf(u"CHARSET=ISO-8859-");
    QStringView rest = QStringView(parameters).mid(at + 17);
    const qsizetype end = rest.indexOf(u';');
    if (end >= 0)
        rest = rest.left(end);
    bool ok = false;
    const int part = rest.toInt(&ok);
    if (!ok)
        return 0;
    if (part >= 1 && part <= 9)
        return 28590 + part;
    if (part == 15)
        return 28605;
    return 0;
}

int codePageOf(const ValueForm& form, const QString& parameters, bool backslashText)
{
    if (backslashText)
        return kVersitUtf8;
    if (form.iso8859)
        return isoCodePage(parameters);
    if (form.utf8)
        return kVersitUtf8;
    if (form.utf7)
        return kVersitUtf7;
    return kVersitAnsi;
}

/// Each byte the character of the same number; null for none.
QString latin1Text(const std::string& bytes)
{
    return bytes.empty() ? QString() : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QString utf8Text(const std::string& bytes)
{
    return bytes.empty() ? QString() : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void append(std::string& bytes, QByteArrayView more)
{
    bytes.append(more.data(), std::size_t(more.size()));
}

void releaseLongRoom(std::string& bytes)
{
    if (bytes.capacity() > kKeptLineRoom)
        std::string().swap(bytes);
}

/// The code pages whose ASCII bytes read as themselves, converted here or by Qt.
bool readsAsciiAsItself(int codePage)
{
    return codePage == kVersitAnsi || codePage == kVersitUtf8;
}

bool isStructuredName(const CvProperty& property)
{
    const QString& name = property.GetName();
    return name == u"N"_qs || name == u"ADR"_qs || name == u"ORG"_qs
           || (name == u"SOUND"_qs && property.GetParameters() == u"X-IRMC-N"_qs);
}

std::uint32_t hexCount(const std::uint8_t (&digits)[8])
{
    char text[9];
    for (int i = 0; i < 8; ++i)
        text[i] = char(digits[i]);
    text[8] = 0;
    return std::uint32_t(std::strtoul(text, nullptr, 16));
}

} // namespace

/// The state of one property being read.
class CvStream::PropertyReader
{
public:
    PropertyReader(CvStream& stream, CvProperty& property)
        : m_stream(stream)
        , m_property(property)
        , m_options(stream.m_options)
        , m_nameBytes(stream.m_nameBytes)
        , m_parameterBytes(stream.m_parameterBytes)
        , m_value(stream.m_value)
    {
        m_nameBytes.clear();
        m_parameterBytes.clear();
        m_value.Clear();
    }
    /// The room of a photo's bytes, or of a long name or parameter list, is not kept for the
    /// lines after it.
    ~PropertyReader()
    {
        m_value.ReleaseLongRoom();
        releaseLongRoom(m_nameBytes);
        releaseLongRoom(m_parameterBytes);
    }

    /// The read result; the property is filled.
    int read(bool& started);

private:
    enum class Step { Go, Stop };

    Step lineEnd(std::uint8_t& byte, bool& ordinary);
    void takeOrdinaryBytes(bool& started);
    void nameByte(std::uint8_t byte);
    void parameterByte(std::uint8_t byte);
    void makeParameters();
    void startValue();
    Step valueByte(std::uint8_t byte);
    Step binaryValue();
    Step quotedPrintableEscape();
    Step backslashEscape();
    /// Steps over a fold of iCalendar's kind, CR LF and one blank, where one comes next.
    bool skipStrictFold();
    void finishValue();
    void cleanUp();

    CvStream& m_stream;
    CvProperty& m_property;
    std::uint32_t m_options;
    Phase m_phase = Phase::Name;
    /// The stream's buffers, which keep their room from one property to the next.
    std::string& m_nameBytes;
    std::string& m_parameterBytes;
    ValueBuffer& m_value;
    /// The parameter text, made from its bytes when the value starts.
    QString m_parameters;
    bool m_parametersMade = false;
    ValueForm m_form;
    bool m_quoted = false;
    bool m_literal = false;
    /// A value in which only a CR means more than itself: neither BINARY2, quoted-printable nor
    /// backslash-escaped.
    bool m_plainValue = false;
    /// A backslash-escaped list of texts, whose escaped commas stay escaped.
    bool m_textList = false;
    bool m_binaryDone = false;
    int m_result = 0;
};

int CvStream::PropertyReader::read(bool& started)
{
    while (m_phase != Phase::Done) {
        // The bytes of a plain value up to its next CR are taken as they stand, all at once: a
        // photo's Base64 is megabytes of them.
        takeOrdinaryBytes(started);
        std::uint8_t byte = 0;
        const int got = m_stream.readByte(byte);
        if (got < 0)
            return got;
        if (got != 0) {
            m_result = started ? 0 : 1;
            if (m_value.EndsWith(char(kCR)))
                m_value.Chop();
            if (!started)
                return m_result;
            if (m_phase != Phase::Value)
                startValue();
            m_phase = Phase::Done;
            break;
        }
        started = true;
        if (byte == kCR) {
            bool ordinary = false;
            if (lineEnd(byte, ordinary) == Step::Stop)
                break;
            if (!ordinary)
                continue;
        }
        switch (m_phase) {
        case Phase::Name:
            nameByte(byte);
            break;
        case Phase::Parameters:
            parameterByte(byte);
            break;
        case Phase::Value:
            if (valueByte(byte) == Step::Stop)
                return m_result;
            break;
        case Phase::Done:
            break;
        }
    }
    finishValue();
    cleanUp();
    return m_result;
}

void CvStream::PropertyReader::takeOrdinaryBytes(bool& started)
{
    if (m_phase == Phase::Name) {
        const QByteArrayView bytes = m_stream.takeBytesBeforeAny(kNameStops);
        if (!bytes.isEmpty()) {
            append(m_nameBytes, bytes);
            started = true;
        }
    } else if (m_phase == Phase::Parameters && !m_literal) {
        const QByteArrayView bytes = m_stream.takeBytesBeforeAny(kParameterStops);
        if (!bytes.isEmpty())
            append(m_parameterBytes, bytes);
    } else if (m_phase == Phase::Value && m_plainValue) {
        // A photo's Base64 is megabytes of these.
        const QByteArrayView bytes = m_stream.takeBytesBefore(kCR);
        if (!bytes.isEmpty())
            m_value.Append(bytes);
    }
}

CvStream::PropertyReader::Step CvStream::PropertyReader::lineEnd(std::uint8_t& byte, bool& ordinary)
{
    const bool base64Value = m_phase == Phase::Value && m_form.base64;
    std::uint8_t next = 0;
    if (m_stream.readByte(next) != 0) {
        ordinary = true;
        return Step::Go;
    }
    if (next != kLF) {
        m_stream.stepBack(1);
        ordinary = true;
        return Step::Go;
    }
    std::uint8_t after = 0;
    if (m_stream.readByte(after) != 0) {
        m_phase = Phase::Done;
        return Step::Stop;
    }
    if (after == ' ' || after == '\t') {
        // vCard 2.1 gives Base64 data lines of their own, indented, which stay in the value; a
        // strict fold is a fold in every value, Base64 data too.
        if (base64Value && !(m_options & VSF_UNFOLD_STRICT)) {
            m_stream.stepBack(2);
            ordinary = true;
            return Step::Go;
        }
        if (m_options & VSF_UNFOLD_STRICT)
            return Step::Go;
        // vCard 2.1 folds only where white space stands, and unfolding takes away the line end
        // alone: the blanks after it are the value's own.
        byte = after;
        ordinary = true;
        return Step::Go;
    }
    if (after == kCR && base64Value) {
        std::uint8_t last = 0;
        const int got = m_stream.readByte(last);
        if (got == 0 && last == kLF) {
            m_phase = Phase::Done;
            return Step::Stop;
        }
        m_stream.stepBack(got == 0 ? 3 : 2);
        ordinary = true;
        return Step::Go;
    }
    m_stream.stepBack(1);
    if (m_phase != Phase::Value)
        startValue();
    m_phase = Phase::Done;
    return Step::Stop;
}

void CvStream::PropertyReader::nameByte(std::uint8_t byte)
{
    if (byte == ' ' || byte == '\t')
        return;
    if (byte == ':') {
        startValue();
        return;
    }
    if (byte == ';') {
        m_phase = Phase::Parameters;
        return;
    }
    m_nameBytes.push_back(char(byte));
}

void CvStream::PropertyReader::parameterByte(std::uint8_t byte)
{
    if (!m_literal) {
        if (byte == '\\') {
            m_literal = true;
            return;
        }
        if (byte == '"')
            m_quoted = !m_quoted;
        else if (byte == ':' && !m_quoted) {
            startValue();
            return;
        }
    }
    m_literal = false;
    m_parameterBytes.push_back(char(byte));
}

void CvStream::PropertyReader::makeParameters()
{
    const bool backslashText = m_options & VSF_BACKSLASH_TEXT;
    m_parameters = backslashText ? utf8Text(m_parameterBytes) : latin1Text(m_parameterBytes);
    m_parametersMade = true;
}

void CvStream::PropertyReader::startValue()
{
    makeParameters();
    m_form = formOf(m_parameters);
    m_plainValue = !m_form.binary && !m_form.quotedPrintable && !(m_options & VSF_BACKSLASH_TEXT);
    m_textList = (m_options & VSF_BACKSLASH_TEXT) && IsTextListName(PropertyNameText(m_nameBytes));
    m_value.AllowWidening(m_plainValue
                          && readsAsciiAsItself(codePageOf(m_form, m_parameters, false)));
    m_phase = Phase::Value;
}

CvStream::PropertyReader::Step CvStream::PropertyReader::valueByte(std::uint8_t byte)
{
    if (m_form.binary && byte == '*')
        return binaryValue();
    if (m_form.quotedPrintable && byte == '=')
        return quotedPrintableEscape();
    if ((m_options & VSF_BACKSLASH_TEXT) && byte == '\\')
        return backslashEscape();
    m_value.Append(char(byte));
    return Step::Go;
}

CvStream::PropertyReader::Step CvStream::PropertyReader::binaryValue()
{
    std::uint8_t digits[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    std::uint32_t got = 0;
    m_stream.ReadBytes(digits, 8, &got);
    std::uint8_t closing = 0;
    m_stream.ReadBytes(&closing, 1, &got);
    const std::uint32_t count = hexCount(digits);

    QString text;
    AllocWideFromBytes(m_value.Bytes(), text, codePageOf(m_form, m_parameters, false));
    while (text.endsWith(u';'))
        text.chop(1);

    // A count is never trusted: it sizes the value only when the stream still holds that many
    // bytes.
    if (count > m_stream.AvailableBytes()) {
        m_stream.Seek(0, platform::SeekOrigin::End);
        m_result = 1;
        return Step::Stop;
    }
    QString& value = m_property.Value();
    const qsizetype start = BuildBinaryValue(value, text, count);
    std::uint32_t read = 0;
    m_stream.ReadBytes(value.data() + start, count, &read);
    if (read < count) {
        value.clear();
        m_result = 1;
        return Step::Stop;
    }
    std::uint8_t lineEnd[2];
    m_stream.ReadBytes(lineEnd, 2, &got);
    m_binaryDone = true;
    m_phase = Phase::Done;
    return Step::Go;
}

CvStream::PropertyReader::Step CvStream::PropertyReader::quotedPrintableEscape()
{
    std::uint8_t pair[2];
    std::uint32_t got = 0;
    m_stream.ReadBytes(pair, 2, &got);
    if (got < 2) {
        m_result = 1;
        return Step::Stop;
    }
    const bool decode = m_options & VSF_DECODE_QP;
    if (pair[0] == kCR && pair[1] == kLF) {
        if (!decode) {
            m_stream.stepBack(2);
            m_value.Append('=');
        }
        return Step::Go;
    }
    if (pair[0] == kCR && pair[1] == '=') {
        std::uint8_t rest[2];
        m_stream.ReadBytes(rest, 2, &got);
        if (got == 2 && rest[0] == kLF && rest[1] == '=') {
            m_value.Append("\r\n");
            return Step::Go;
        }
        m_stream.stepBack(2 + got);
        m_value.Append('=');
        return Step::Go;
    }
    if (decode) {
        const char text[3] = {char(pair[0]), char(pair[1]), 0};
        const unsigned long number = std::strtoul(text, nullptr, 16);
        if (number != 0) {
            m_value.Append(char(std::uint8_t(number)));
            return Step::Go;
        }
    }
    m_stream.stepBack(2);
    m_value.Append('=');
    return Step::Go;
}

bool CvStream::PropertyReader::skipStrictFold()
{
    if (!(m_options & VSF_UNFOLD_STRICT))
        return false;
    std::uint8_t fold[3] = {};
    std::uint32_t got = 0;
    m_stream.ReadBytes(fold, 3, &got);
    if (got == 3 && fold[0] == kCR && fold[1] == kLF && (fold[2] == ' ' || fold[2] == '\t'))
        return true;
    m_stream.stepBack(got);
    return false;
}

CvStream::PropertyReader::Step CvStream::PropertyReader::backslashEscape()
{
    // A line may fold between any two characters, between a backslash and what it escapes too.
    while (skipStrictFold()) {
    }
    std::uint8_t next = 0;
    if (m_stream.readByte(next) != 0) {
        m_result = 1;
        return Step::Stop;
    }
    if (next == 'n' || next == 'N') {
        m_value.Append("\r\n");
        return Step::Go;
    }
    // In a list, an escaped comma is part of a text and not a separator: the value keeps the
    // escape, so that the list splits as it was written.
    if (m_textList && next == ',')
        m_value.Append('\\');
    m_value.Append(char(next));
    return Step::Go;
}

void CvStream::PropertyReader::finishValue()
{
    if (!m_parametersMade)
        makeParameters();
    m_property.Name() = PropertyNameText(m_nameBytes);
    m_property.Parameters() = m_parameters;
    if (m_binaryDone)
        return;
    const bool backslashText = m_options & VSF_BACKSLASH_TEXT;
    m_property.Value() = m_value.TakeText(codePageOf(m_form, m_parameters, backslashText));
}

void CvStream::PropertyReader::cleanUp()
{
    QString& value = m_property.Value();
    const bool structured = isStructuredName(m_property);
    if ((m_options & VSF_UNESCAPE) && !structured && !m_form.binary && !m_form.base64)
        RemoveBackslashEscapes(value);
    if ((m_options & VSF_ESCAPE_STRUCTURED) && structured) {
        value.replace(u"\\"_qs, u"\\\\"_qs);
        value.replace(u"\\\\;"_qs, u"\\;"_qs);
    }
    QString& parameters = m_property.Parameters();
    if (m_form.utf8)
        RemoveParam(parameters, u"CHARSET=UTF-8"_qs);
    else if (m_form.utf7)
        RemoveParam(parameters, u"CHARSET=UTF-7"_qs);
    if (m_form.quotedPrintable) {
        RemoveParam(parameters, u"ENCODING=QUOTED-PRINTABLE"_qs);
        RemoveParam(parameters, u"QUOTED-PRINTABLE"_qs);
    }
    RemoveParam(parameters, u"ENCODING=8BIT"_qs);
    m_property.UpdateHash();
}

int CvStream::ReadProperty(CvProperty** property)
{
    if (!property)
        return E_POINTER;
    std::unique_ptr<CvProperty> made;
    CvProperty* target = *property;
    if (!target) {
        made = std::make_unique<CvProperty>();
        target = made.get();
    }
    bool started = false;
    const int result = PropertyReader(*this, *target).read(started);
    if (failed(result) || !started)
        return result;
    if (made)
        *property = made.release();
    return result;
}

std::unique_ptr<CvProperty> CvStream::ReadProperty(int* result)
{
    CvProperty* property = nullptr;
    const int read = ReadProperty(&property);
    if (result)
        *result = read;
    return std::unique_ptr<CvProperty>(property);
}

} // namespace syncmodel

#pragma once

#include "syncmodel/results.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/valuebuffer.h"

#include "platform/component.h"
#include "platform/export.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace syncmodel {

class CEntry;
class CvData;
class CvProperty;

/// Options of a `CvStream`.
enum VersitStreamOption : std::uint32_t {
    /// Quoted-printable is decoded and encoded; when clear it passes through and a line break
    /// inside it has the private form = CR = LF =.
    VSF_DECODE_QP = 0x0001,
    /// Quoted-printable lines are broken by soft line breaks.
    VSF_FOLD_QP = 0x0002,
    /// Any value with a non-ASCII character is written quoted-printable.
    VSF_QP_NON_ASCII = 0x0004,
    /// A line break inside quoted-printable is written =0D=0A without a soft line break.
    VSF_QP_CRLF_ONLY = 0x0008,
    /// Entries without a surrounding container; when writing, no container lines.
    VSF_BARE_OBJECTS = 0x0010,
    /// Backslash escapes of ordinary values are removed when reading and added when writing.
    VSF_UNESCAPE = 0x0020,
    /// Backslashes of N, ADR, ORG and SOUND;X-IRMC-N are doubled except before ";" when reading,
    /// and undone when writing.
    VSF_ESCAPE_STRUCTURED = 0x0040,
    /// Quoted-printable is named ENCODING=QUOTED-PRINTABLE in place of QUOTED-PRINTABLE.
    VSF_ENCODING_PREFIX = 0x0100,
    /// A folded line loses CR LF and exactly one space or tab, as vCard 3.0 and iCalendar fold.
    /// Without it only CR LF goes, as vCard 2.1 and vCalendar 1.0 fold at white space.
    VSF_UNFOLD_STRICT = 0x0200,
    /// Backslash-escaped text: UTF-8, "\n" or "\N" a line break, "\x" the character x. The
    /// writer escapes every line break, a backslash, and in text values ";" and ",", and folds
    /// lines at 75 bytes without cutting a character.
    VSF_BACKSLASH_TEXT = 0x0400,
    /// An object of a kind the codec does not know, between the entries, is read as an entry of
    /// kind `kOtherObject` that keeps its name, and written back under that name.
    VSF_KEEP_OTHER_OBJECTS = 0x0800,
};

/// Code pages of a stream's output values.
inline constexpr std::int32_t kVersitAnsi = 0;
inline constexpr std::int32_t kVersitUtf7 = 65000;
inline constexpr std::int32_t kVersitUtf8 = 65001;

/// What backslash-escaped text escapes besides backslashes and line breaks.
enum class TextEscapes {
    LineBreaks,
    /// ";" too: a list of texts separated by ",".
    TextList,
    /// ";" and ",": one text.
    Text,
};

/// Whether the property's value is a list of texts separated by ",": CATEGORIES, RESOURCES,
/// NICKNAME. Read from backslash-escaped text, such a value keeps "\," as it was written, so that
/// a comma inside one of its texts is told from a separator, and written, "\," stays as it
/// stands. (A text that ends in a backslash before a separator therefore comes back joined to
/// the next one.)
KAVREL_EXPORT bool IsTextListName(const QString& name);

/// One piece of a property line for `CvStream::WriteValue`.
struct CvWriteRequest
{
    /// Written first, as it stands, in the system code page.
    QString prefix;
    /// The body, written with the encoding below; nothing when null or empty.
    const QString* text = nullptr;
    bool quotedPrintable = false;
    bool binary = false;
    bool utf7 = false;
    /// Wins over UTF-7.
    bool utf8 = false;
    /// The body is a parameter list: ":" outside double quotes gets a backslash.
    bool parameterText = false;
    /// Of a body written as backslash-escaped text.
    TextEscapes escapes = TextEscapes::LineBreaks;
};

/// A vObject reader and writer over one stream: vCard 2.1, vCalendar 1.0, vNote and the private
/// kinds, entry by entry. Reading is linear in the bytes: look-ahead is undone inside the read
/// buffer, and a count that a value claims is never allocated before its bytes arrive.
class KAVREL_EXPORT CvStream : public CObject
{
public:
    /// Without a stream every read ends at once and every write goes nowhere.
    explicit CvStream(platform::IComponent* stream);
    explicit CvStream(platform::IStream* stream);
    ~CvStream() override;

    platform::IStream* GetStream() const { return m_stream.get(); }
    /// Sets or clears the bits, then puts the reader outside every object (at the container
    /// level with `VSF_BARE_OBJECTS`).
    void SetOption(std::uint32_t bits, bool on);
    std::int32_t GetCodePage() const { return m_codePage; }
    void SetCodePage(std::int32_t codePage) { m_codePage = codePage; }
    /// The object state: an `ObjectCode`.
    std::int32_t GetState() const { return m_state; }

    /// The reader to its start state, the stream to its start.
    HRESULT Rewind();
    /// E_FAIL without a stream. Every seek empties the read buffer.
    HRESULT Seek(std::int64_t offset, platform::SeekOrigin origin);
    /// Up to `count` bytes through the read buffer.
    HRESULT ReadBytes(void* buffer, std::uint32_t count, std::uint32_t* got);
    /// The bytes that reading can still give.
    std::uint64_t AvailableBytes() const;

    /// 1 when the text is not empty and equals the literal exactly.
    static int IsName(const QString& text, const QString& literal);

    /// One property: 0 read, 1 at the end of the data (none, or one cut short), negative for a
    /// failing stream. A new property is made when `*property` is null.
    int ReadProperty(CvProperty** property);
    std::unique_ptr<CvProperty> ReadProperty(int* result);
    /// The object state and line marks after one property.
    void TrackObject(const CvProperty& property);
    /// One entry: 0 when one was read. An entry that this call made is deleted when the data end
    /// before it is complete.
    int ReadEntry(CEntry** entry, std::int16_t action);
    std::unique_ptr<CEntry> ReadEntry(std::int16_t action, int* result);
    /// The properties in front of the first entry: valued container-level ones go to the data.
    int ReadHeader(CvData* data);
    /// Moves the container-level TZ and DAYLIGHT properties in front of the first object into
    /// the data, after rewinding: 0 both seen, 1 one of them, E_FAIL neither.
    HRESULT ReadTimeZoneProperties(CvData* data);

    /// One piece of a line; write errors are not looked at. Answers 0.
    int WriteValue(const CvWriteRequest& request);
    /// One property line with the encoding and character-set parameters it needs. 1 without a
    /// property.
    int WriteProperty(const CvProperty* property, bool noLineEnd = false);
    /// The BEGIN or END line of a kind: 0 written or left out as a container line, 1 for a kind
    /// without such a line.
    int WriteBegin(std::int32_t kind);
    int WriteEnd(std::int32_t kind);
    /// BEGIN, UID, the VERSION line when asked, the properties, the sub-entries, END. Answers 0.
    int WriteEntry(const CEntry& entry, bool withVersion);
    /// The entry once per date, without its repeat rules: the UID followed by a blank and the
    /// date's first eight characters, DTSTART at the date and DTEND and DUE moved with it.
    /// Answers 0.
    int WriteInstances(const CEntry& entry, const QStringList& dates);
    /// The instances as UTF-8 vObject text: 0, or −1 when the text could not be read back.
    static int InstancesToText(QString& text, const CEntry& entry, const QStringList& dates);
    /// Every property of the data; `copyTo` receives a copy of each one written.
    int WriteProperties(const CvData& data, bool onlyWithNumber, CvData* copyTo,
                        bool skipParentUid);
    /// The stream cut to no bytes.
    HRESULT Truncate();

private:
    struct Marks
    {
        bool begin = false;
        bool entry = false;
        bool container = false;
        bool subObject = false;
    };
    class PropertyReader;

    void resetState();
    int readByte(std::uint8_t& byte);
    /// Takes the buffered bytes in front of the next `stop`, or all of them when none is
    /// buffered; the view holds until the next read.
    QByteArrayView takeBytesBefore(std::uint8_t stop);
    /// The same up to the first buffered byte of the set.
    QByteArrayView takeBytesBeforeAny(const std::array<bool, 256>& stops);
    void stepBack(std::uint32_t count);
    bool refill();
    std::uint32_t readDirect(std::uint8_t* out, std::uint32_t count);
    void trackOutside(const CvProperty& property, bool begin, bool end);
    void trackContainerLevel(const CvProperty& property, bool begin, bool end);
    void trackEntry(const CvProperty& property, bool begin, bool end);
    void trackTimeZone(const CvProperty& property, bool begin, bool end);
    void trackSubObject(const CvProperty& property, bool end);
    void trackNested(const CvProperty& property, bool end);
    void takeIntoEntry(std::unique_ptr<CvProperty>& property, CEntry*& entry, bool& made,
                       std::int16_t action);
    void writeBytes(QByteArrayView bytes);
    /// The text in the system code page, converted a piece at a time into the write buffer;
    /// with `separatorsAsCrLf` the line and paragraph separators become CR LF.
    void writeSystemCodePage(QStringView text, bool separatorsAsCrLf);
    /// Converts the piece into the write buffer after its first `filled` bytes.
    void encodePiece(QStringView piece, qsizetype& filled);
    /// A plain value's text in its character set.
    void writeBody(const QString& text, bool utf7, bool utf8);
    void writeQuotedPrintable(const QByteArray& bytes);
    void writeBinary(const QString& value, bool utf7, bool utf8);
    void writeBackslashText(const QByteArray& bytes, TextEscapes escapes);
    /// The column of the line being written after these bytes.
    void noteColumn(QByteArrayView bytes);
    QByteArray bodyBytes(const QString& text, bool utf7, bool utf8) const;

    platform::ComponentPtr<platform::IStream> m_stream;
    std::int32_t m_state = 0;
    Marks m_marks;
    std::int32_t m_savedState = 0;
    /// The name of the unknown object being read.
    QString m_otherName;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_position = 0;
    std::uint32_t m_fill = 0;
    bool m_ended = false;
    /// The name, parameter and value bytes of the property being read, whose room is kept for
    /// the next one.
    std::string m_nameBytes;
    std::string m_parameterBytes;
    ValueBuffer m_value{[this] { return AvailableBytes(); }};
    /// The bytes of a text being written, whose room is kept for the next one unless long.
    QByteArray m_writeBuffer;
    /// The last failing read of the stream, until the next seek.
    HRESULT m_readFailure = S_OK;
    /// The bytes written since the last line end.
    int m_column = 0;
    std::int32_t m_codePage = kVersitUtf8;
    std::uint32_t m_options = VSF_DECODE_QP;
};

} // namespace syncmodel

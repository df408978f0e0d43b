/*
 * Turns the tags of a scanned LogML document into log objects in m_pTarget. TokenToName supplies
 * the element names, and SetPublicIdText sets the code page that CheckRoot requires of the root.
 * BuildObjects walks the tags in order, reads the header through readHeader, collects the body's
 * elements, and only then inserts them in sorted order. m_pTarget must be set before that, or the
 * build fails; the outcome stays available through GetBuildResult.
 */
#include "logml/lmlparser.h"

#include "logml/logobjectptrarray.h"
#include "logml/logtypes.h"

#include "platform/resources/resourcemodule.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <array>

namespace logml {

using namespace syncmodel;

namespace {

constexpr std::uint8_t kTokenIdentity = 0x3F;
constexpr std::uint8_t kContentBit = 0x40;
const QString kUnknownTag = u"*Unknown Tag*"_qs;

/// The element name of each token's identity, or null: made once, since every tag names one.
const QString& tokenName(std::uint8_t identity)
{
    // There are 64 slots, one for each six-bit identity, so the caller must mask the token first.
    static const std::array<QString, kTokenIdentity + 1> names = [] {
        std::array<QString, kTokenIdentity + 1> made;
        for (std::size_t index = 0; index < made.size(); ++index) {
            if (const char* known = LogTokenName(std::uint8_t(index)))
                made[index] = QString::fromLatin1(known);
        }
        return made;
    }();
    return names[identity];
}

bool isGlobalToken(std::uint8_t identity)
{
    // WBXML reuses these identities under other high bits, so 0x03, 0x43, 0x83 and 0xC3 all come
    // here as 3.
    return identity == 0 || identity == 1 || identity == 3 || identity == 4;
}

struct BodyElement
{
    const char16_t* tag;
    std::int16_t type;
};

constexpr BodyElement kBodyElements[] = {
    {u"<Sum>", kLogSum},       {u"<Add>", kLogAdd},       {u"<Mod>", kLogMod},
    {u"<Del>", kLogDel},       {u"<Con>", kLogCon},       {u"<Mat>", kLogMat},
    {u"<Ovr>", kLogOvr},       {u"<Wrn>", kLogWrn},       {u"<WrnUpd>", kLogWrnUpd},
    {u"<WrnDev>", kLogWrnDev}, {u"<Dbg>", kLogDbg},       {u"<Cfg>", kLogCfg},
    {u"<Tmg>", kLogTmg},       {u"<DbgXml>", kLogDbgXml}, {u"<CompVer>", kLogCompVer},
    {u"<Unk>", kLogInf},       {u"<Inf>", kLogInf},       {u"<FName>", kLogFName},
};

std::optional<std::int16_t> bodyElementType(const QString& tag)
{
    // A tag outside the table gives nothing, and buildObjects then walks on into that element's
    // children.
    for (const BodyElement& element : kBodyElements) {
        if (tag == QStringView(element.tag))
            return element.type;
    }
    return std::nullopt;
}

/// "20090105T143000" on the PC's clock, or with a "Z" in universal time, or a date alone at its
/// midnight, as a local date and time.
QDateTime fromLogTime(const QString& text)
{
    // "20090105T143000Z" becomes 15:30 on a PC one hour ahead of universal time, and "20090105"
    // becomes midnight. A malformed date or time gives an invalid QDateTime.
    const bool isUniversal = text.endsWith(u'Z');
    const QString plain = isUniversal ? text.chopped(1) : text;
    const QDate day = QDate::fromString(plain.left(8), u"yyyyMMdd"_qs);
    const QTime time =
        plain.size() == 8 ? QTime(0, 0) : QTime::fromString(plain.mid(8), u"'T'HHmmss"_qs);
    if (!day.isValid() || !time.isValid())
        return {};
    if (!isUniversal)
        return QDateTime(day, time);
    // Read in universal time from the start: read on the PC's clock first, a time in the hour
    // that the clock skips as its summer time begins would be none.
    return QDateTime(day, time, QTimeZone::utc()).toLocalTime();
}

} // namespace

bool IsLogMLPublicId(const CByteStream& publicId)
{
    return publicId.bytes() == QByteArrayView(kLogMLPublicId);
}

CLMLParser::CLMLParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"LogML"_qs);
}

HRESULT CLMLParser::TokenToName(std::uint8_t token, QString* name, std::int32_t codePage)
{
    HRESULT result = (token & kContentBit) ? kElementToken : kEmptyElementToken;
    // For another code page only the content bit is judged, and name is left alone.
    if (codePage != -1 && codePage != kLogMLDocumentType)
        return result;
    const auto identity = std::uint8_t(token & kTokenIdentity);
    QString found;
    if (isGlobalToken(identity)) {
        result = kGlobalToken;
    } else if (const QString& known = tokenName(identity);
               !known.isNull() && identity != kTokenEncLogML) {
        found = known;
        // A marker counts as empty even if its token carries the content bit.
        if (IsLogMarkerToken(identity))
            result = kEmptyElementToken;
    } else {
        // EncLogML lands here too, as it belongs to the outer layer that CLMLEncParser reads.
        found = kUnknownTag;
    }
    if (name)
        *name = found;
    return result;
}

HRESULT CLMLParser::NameToToken(const QString&, const QString&, std::uint8_t*, std::int32_t)
{
    return E_NOTIMPL;
}

HRESULT CLMLParser::SetPublicId(std::uint32_t)
{
    return S_OK;
}

HRESULT CLMLParser::SetPublicIdText(const CByteStream& publicId)
{
    if (!IsLogMLPublicId(publicId))
        return E_FAIL;
    SetCodePage(kLogMLDocumentType);
    return S_OK;
}

HRESULT CLMLParser::CheckRoot(std::uint8_t token)
{
    return GetCodePage() == kLogMLDocumentType && token == kTokenLogML ? S_OK : E_FAIL;
}

QString CLMLParser::text(std::uint32_t id) const
{
    return m_language ? m_language->string(id).value_or(QString()) : QString();
}

void CLMLParser::readHeader(CLogObject& header)
{
    m_pTarget->m_strHeaderTitle = header.m_strTitle;
    m_strHeaderTime = header.m_strText2;
    // The target gets the time in the system's long format, or m_strText1 when the document holds
    // no time in m_strText2.
    m_pTarget->m_strHeaderTime =
        header.m_strText2.isEmpty()
            ? header.m_strText1
            : QLocale::system().toString(fromLogTime(header.m_strText2), QLocale::LongFormat);
}

HRESULT CLMLParser::BuildObjects()
{
    m_buildResult = buildObjects();
    // Set after a failure too, so IsBuilt tells only that the build ran.
    m_built = true;
    return m_buildResult;
}

void CLMLParser::insert(std::unique_ptr<CLogObject> element)
{
    CLogObject* read = element.get();
    const int position = m_pTarget->InsertSorted(std::move(element));
    if (read->m_nType == kLogWrn)
        m_readWarnings.push_back(std::uint32_t(position));
    if (read->m_nType == kLogFName) {
        // With several FName elements, the last one inserted wins.
        m_pFileNameElement = read;
        m_pTarget->m_strFileName = read->m_strTitle;
    }
}

HRESULT CLMLParser::buildObjects()
{
    if (!m_pTarget)
        return E_FAIL;
    m_pTarget->DeleteAll();
    m_pTarget->RemoveAll();
    // It pointed at an element of the list that was just emptied.
    m_pFileNameElement = nullptr;
    bool inDocument = false;
    bool headerRead = false;
    bool inBody = false;
    // The elements are all read before the first is inserted: the insertions probe the list at
    // random, and between two of them the reading of the next element's tags would push the
    // list out of the cache.
    std::vector<std::unique_ptr<CLogObject>> read;
    CTagPtrArray& tags = GetTokens();
    for (int index = 0; index < tags.GetSize(); ++index) {
        const CTag* tag = tags.GetAt(index);
        if (tag->GetKind() != kStartTag)
            continue;
        const QString& text = tag->GetText();
        const int end = tag->GetMatchIndex();
        auto element = std::make_unique<CLogObject>();
        bool skip = false;
        bool keep = false;
        if (text == u"<LogML>") {
            inDocument = true;
        } else if (inDocument && !headerRead && text == u"<Header>") {
            element->SetType(kLogHeader);
            if (element->Parse(&tags, GetStreamHandler(), index, end) == S_OK)
                readHeader(*element);
            // Set even when Parse fails, so a header that cannot be read is not reported as a
            // missing one, and a second Header is not tried.
            headerRead = true;
            skip = true;
        } else if (inDocument && text == u"<Body>") {
            // LogML and Body are not skipped, so that the walk goes on into their children.
            inBody = true;
        } else if (inDocument && inBody) {
            if (const std::optional<std::int16_t> type = bodyElementType(text)) {
                element->SetType(*type);
                keep = true;
                skip = true;
            }
        }
        if (keep) {
            element->Parse(&tags, GetStreamHandler(), index, end);
            read.push_back(std::move(element));
        }
        // Jumps to the element's end tag, and the loop then steps past it. The comparison keeps a
        // match index at or before the start from moving the walk backwards, which could repeat it
        // forever.
        if (skip && end > index)
            index = end;
    }
    for (std::unique_ptr<CLogObject>& element : read)
        insert(std::move(element));
    // A body without a header gives S_FALSE as well, though its elements are already in the target
    // by now.
    if (!inDocument || !headerRead || !inBody) {
        // The loop's local variable text is out of scope here, so this calls the method.
        m_strError = text(kNotALogString);
        return S_FALSE;
    }
    if (m_pTarget->GetSize() == 0) {
        m_strError = text(kEmptyLogString);
        return S_FALSE;
    }
    return S_OK;
}

} // namespace logml

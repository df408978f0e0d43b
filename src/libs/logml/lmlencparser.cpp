/*
 * Scans the outer layer of a log file, in which EncLogML is the one element it knows.
 * SetPublicIdText sets the code page that CheckRoot then demands, so the public identifier must
 * come before the root. BuildObjects runs FindEncodedLog over the collected tags, and the restored
 * object is kept for GetEncodedLog. ReadFileToBytes stands apart and loads a file into memory.
 */
#include "logml/lmlencparser.h"

#include "logml/lmlparser.h"
#include "logml/logtypes.h"

#include <QFile>

namespace logml {

using namespace syncmodel;

namespace {

constexpr std::uint8_t kTokenIdentity = 0x3F;
constexpr std::uint8_t kContentBit = 0x40;

} // namespace

CLMLEncParser::CLMLEncParser(CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"EncLogML"_qs);
}

HRESULT CLMLEncParser::TokenToName(std::uint8_t token, QString* name, std::int32_t)
{
    // The two high bits are flags: the opaque token 0xC3 masks to 3 and counts as global, in which
    // case name is left untouched.
    const auto identity = std::uint8_t(token & kTokenIdentity);
    if (identity == 0 || identity == 1 || identity == 3 || identity == 4)
        return kGlobalToken;
    if (name)
        *name = identity == kTokenEncLogML ? u"EncLogML"_qs : u"*Unknown Tag*"_qs;
    return (token & kContentBit) ? kElementToken : kEmptyElementToken;
}

HRESULT CLMLEncParser::NameToToken(const QString&, const QString&, std::uint8_t*, std::int32_t)
{
    return E_NOTIMPL;
}

HRESULT CLMLEncParser::SetPublicId(std::uint32_t)
{
    return S_OK;
}

HRESULT CLMLEncParser::SetPublicIdText(const CByteStream& publicId)
{
    if (!IsLogMLPublicId(publicId))
        return E_FAIL;
    SetCodePage(kLogMLDocumentType);
    return S_OK;
}

HRESULT CLMLEncParser::CheckRoot(std::uint8_t token)
{
    return GetCodePage() == kLogMLDocumentType && token == kTokenEncLogML ? S_OK : E_FAIL;
}

HRESULT CLMLEncParser::FindEncodedLog()
{
    m_encodedLog.reset();
    CTagPtrArray& tags = GetTokens();
    HRESULT result = S_FALSE;
    for (int index = 0; index < tags.GetSize(); ++index) {
        const CTag* tag = tags.GetAt(index);
        if (tag->GetKind() != kStartTag || tag->GetText() != u"<EncLogML>")
            continue;
        auto encoded = std::make_unique<CEncLogObject>();
        // A failed element does not end the search, since a later one may still be restored.
        result = encoded->Parse(&tags, GetStreamHandler(), index, tag->GetMatchIndex());
        if (result == S_OK) {
            m_encodedLog = std::move(encoded);
            return S_OK;
        }
    }
    return result;
}

HRESULT ReadFileToBytes(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return E_FAIL;
    const qint64 size = file.size();
    bytes = file.readAll();
    // The bytes that were read stay in the buffer even with S_FALSE.
    return bytes.size() == size ? S_OK : S_FALSE;
}

} // namespace logml

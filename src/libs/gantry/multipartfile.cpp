#include "gantry/multipartfile.h"

#include "gantry/codec/files.h"
#include "gantry/codec/partfields.h"
#include "gantry/resultcodes.h"
#include "gantry/wsp/codepages.h"
#include "gantry/wsp/wspencoding.h"

#include <atomic>
#include <ctime>

namespace gantry {
namespace {

/// Enough zero octets for the data to be read as an 8-bit or a 16-bit text.
constexpr std::size_t kTerminators = 2;

template<typename Char>
void stripQuoteCharacters(Char open, Char close, NullableText<Char>& text)
{
    if (text && text->starts_with(open)) {
        text->erase(0, 1);
        if (text->empty())
            text.reset();
    }
    if (text)
        text->resize(std::min(text->size(), text->rfind(close)));
}

void StripQuoteCharactersFromString(char open, char close, NullableText<char>& text)
{
    stripQuoteCharacters(open, close, text);
}

void StripQuoteCharactersFromWString(char16_t open, char16_t close, NullableText<char16_t>& text)
{
    stripQuoteCharacters(open, close, text);
}

NullableText<char> unquoted(const char* source)
{
    NullableText<char> text = copyUnlessEmpty(source);
    StripQuoteCharactersFromString('"', '"', text);
    StripQuoteCharactersFromString('<', '>', text);
    return text;
}

NullableText<char16_t> unquoted(const char16_t* source)
{
    NullableText<char16_t> text = copyUnlessEmpty(source);
    StripQuoteCharactersFromWString(u'"', u'"', text);
    StripQuoteCharactersFromWString(u'<', u'>', text);
    return text;
}

const ContentType* contentTypeOfPath(const char16_t* path)
{
    if (!path)
        return nullptr;
    const std::u16string_view text = path;
    const std::size_t dot = text.rfind(u'.');
    return contentTypeByExtension(toUtf8(dot == text.npos ? text : text.substr(dot + 1)));
}

std::u16string withLowerCaseExtension(std::u16string name)
{
    for (std::size_t index = name.rfind(u'.'); index < name.size(); ++index)
        name[index] = toLowerAscii(name[index]);
    return name;
}

/// The value of a content type that is longer than one octet; empty when one octet will do.
Octets generalContentType(std::uint8_t fileType, const char* mimeType)
{
    using Wsp = CWSPEncoding;
    Octets value;
    if (fileType == kTypeTextPlain)
        value.push_back(kTypeTextPlain | Wsp::kShortIntegerFlag);
    else if (fileType == kTypeSmil || fileType == kTypeWav)
        Wsp::EncodeTokenText(MapTypeCodeToMimeString(fileType), value);
    else if (fileType & Wsp::kShortIntegerFlag && mimeType)
        Wsp::EncodeTokenText(mimeType, value);

    if (fileType == kTypeTextPlain || fileType == kTypeSmil) {
        value.push_back(Wsp::kCharsetParameter);
        value.push_back(Wsp::kCharsetUtf8);
    }
    return value;
}

} // namespace

CMultipartFile::CMultipartFile() = default;

CMultipartFile::~CMultipartFile() = default;

void CMultipartFile::ResetFile()
{
    m_fields = {};
}

const std::uint8_t* CMultipartFile::GetReadOnlyFileData() const
{
    return m_fields.data.empty() ? nullptr : m_fields.data.data();
}

int CMultipartFile::GetDataSize() const
{
    return m_fields.data.empty() ? 0 : int(m_fields.data.size() - kTerminators);
}

bool CMultipartFile::PutFileData(const void* data, int length)
{
    Octets copy; // the source may be this part's own data
    if (data && length > 0) {
        const auto* octets = static_cast<const std::uint8_t*>(data);
        copy.reserve(length + kTerminators);
        copy.assign(octets, octets + length);
        copy.resize(length + kTerminators);
    }
    m_fields.data = std::move(copy);
    return !m_fields.data.empty();
}

const char16_t* CMultipartFile::GetFilenameW()
{
    if (!m_fields.name)
        GenerateFilename();
    return m_fields.name->c_str();
}

const char* CMultipartFile::GetFilename()
{
    GetFilenameW();
    return m_fields.utf8Name.c_str();
}

void CMultipartFile::PutFilename(const char16_t* name)
{
    m_fields.name = unquoted(name);
    m_fields.utf8Name = m_fields.name ? toUtf8(*m_fields.name) : std::string();
}

void CMultipartFile::PutFilename(const char* utf8Name)
{
    PutFilename(toWide(utf8Name ? utf8Name : "").c_str());
}

void CMultipartFile::GenerateFilename()
{
    static std::atomic<std::int8_t> counter = 0;
    const std::string name = "Part_" + std::to_string(std::uint32_t(std::time(nullptr))) + '.'
                             + std::to_string(std::uint32_t(counter++));
    PutFilename(name.c_str());
}

void CMultipartFile::PutContentID(const char* contentId)
{
    m_fields.contentId = unquoted(contentId);
}

bool CMultipartFile::DoesContentIDMatch(const char16_t* contentId) const
{
    return contentId && m_fields.contentId
           && toWide(*m_fields.contentId, kCodePageDefault) == contentId;
}

int CMultipartFile::LoadData(const char16_t* path)
{
    Octets data;
    if (path && readWholeFile(path, data, kTerminators) == kOk)
        data.resize(data.size() + kTerminators);
    m_fields.data = std::move(data);
    return GetDataSize();
}

int CMultipartFile::LoadFile(const char16_t* path)
{
    if (LoadData(path) == 0)
        return 0;

    m_fields.fileType = FileTypeFromFileExtension(path);
    if (m_fields.fileType == kTypeNone) {
        const ContentType* type = contentTypeOfPath(path);
        PutMIMEType(type ? type->mimeType : nullptr);
    }
    const std::u16string text = path;
    if (const std::size_t slash = text.rfind(u'/'); slash != text.npos)
        PutFilename(withLowerCaseExtension(text.substr(slash + 1)).c_str());
    return GetDataSize();
}

bool CMultipartFile::SaveData(const char16_t* path) const
{
    if (!path || m_fields.data.empty())
        return false;
    const auto write = [this](std::FILE* stream) {
        return WriteData(stream) == GetDataSize() ? kOk : kPartNotStored;
    };
    return replaceFile(path, write) == kOk;
}

int CMultipartFile::WriteData(std::FILE* stream) const
{
    return writeOctets(stream, OctetView(m_fields.data).first(GetDataSize()));
}

std::uint8_t CMultipartFile::FileTypeFromFileExtension(const char16_t* path)
{
    const ContentType* type = contentTypeOfPath(path);
    return type ? type->code : kTypeNone;
}

bool CMultipartFile::MIMETypeFromFileExtension(const char16_t* path, std::string& mimeType)
{
    const ContentType* type = contentTypeOfPath(path);
    if (type)
        mimeType = type->mimeType;
    return type != nullptr;
}

bool CMultipartFile::CheckAndReformatSMIL()
{
    if (m_fields.data.empty())
        return false;
    const std::string_view text = reinterpret_cast<const char*>(m_fields.data.data());
    if (text.find("<smil") == text.npos)
        return false;

    std::string laidOut;
    bool everyTagEndsALine = true;
    for (std::size_t index = 0; index < text.size(); ++index) {
        laidOut += text[index];
        if (text[index] != '>')
            continue;
        const std::string_view rest = text.substr(index + 1);
        everyTagEndsALine = everyTagEndsALine && rest.starts_with("\r\n");
        if (!rest.starts_with('\r'))
            laidOut += "\r\n";
    }
    return !everyTagEndsALine && PutFileData(laidOut.data(), int(laidOut.size()));
}

void CMultipartFile::VerifyMIMEType()
{
    const bool unspecified = m_fields.fileType == kTypeAny;
    if (!unspecified && !(m_fields.fileType & CWSPEncoding::kShortIntegerFlag))
        return;
    if (!m_fields.mimeType)
        takeTypeFromName();
    else if (unspecified)
        m_fields.fileType = kTypeNone;
}

void CMultipartFile::takeTypeFromName()
{
    if (!m_fields.name)
        return;
    m_fields.name = withLowerCaseExtension(*m_fields.name);
    m_fields.utf8Name = toUtf8(*m_fields.name);

    const ContentType* type = contentTypeOfPath(m_fields.name->c_str());
    if (!type)
        return;
    if (m_fields.fileType == kTypeAny)
        m_fields.fileType = type->code;
    if (m_fields.fileType & CWSPEncoding::kShortIntegerFlag)
        PutMIMEType(type->mimeType);
}

OctetView CMultipartFile::GetMultipartContentType()
{
    Octets& out = m_fields.encodedContentType;
    if (!out.empty())
        return out;

    VerifyMIMEType();
    const Octets value = generalContentType(m_fields.fileType, GetMIMEType());
    if (value.empty()) {
        out.push_back(m_fields.fileType | CWSPEncoding::kShortIntegerFlag);
    } else {
        CWSPEncoding::EncodeValueLength(value.size(), out);
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

OctetView CMultipartFile::GetMultipartHeader()
{
    Octets& out = m_fields.encodedHeaders;
    if (!out.empty())
        return out;

    out.push_back(kPartContentLocation);
    CWSPEncoding::EncodeEncodedString(GetFilenameW(), out, false);
    if (m_fields.contentId) {
        out.push_back(kPartContentId);
        CWSPEncoding::EncodeTokenText("\"<" + *m_fields.contentId + '>', out);
    }
    return out;
}

} // namespace gantry

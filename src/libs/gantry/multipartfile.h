#pragma once

#include "gantry/contenttypes.h"
#include "gantry/nullabletext.h"
#include "gantry/wsp/octetreader.h"
#include "platform/export.h"

#include <cstdio>

namespace gantry {

/// One part of a message's body. Pointers from getters are valid until the field changes.
class KAVREL_EXPORT CMultipartFile
{
public:
    CMultipartFile();
    virtual ~CMultipartFile();
    CMultipartFile(const CMultipartFile&) = delete;
    CMultipartFile& operator=(const CMultipartFile&) = delete;

    void ResetFile();

    /// A content-type code; with kTypeNone the MIME type applies.
    std::uint8_t GetFileType() const { return m_fields.fileType; }
    void PutFileType(std::uint8_t type) { m_fields.fileType = type; }
    const char* GetMIMEType() const { return textOrNull(m_fields.mimeType); }
    void PutMIMEType(const char* mimeType) { m_fields.mimeType = copyUnlessEmpty(mimeType); }
    /// The code page of the character set that a received part names; 0 for none.
    int GetContentCodepage() const { return m_fields.codePage; }
    void PutContentCodepage(int codePage) { m_fields.codePage = codePage; }

    /// Null without data. Two zero octets, which the size does not count, follow the data.
    const std::uint8_t* GetReadOnlyFileData() const;
    int GetDataSize() const;
    /// False, leaving the part without data, when there is nothing to copy.
    bool PutFileData(const void* data, int length);

    /// Never null: a name is generated when there is none. The name comes from the sender, so it
    /// must be made safe before it joins a path.
    const char16_t* GetFilenameW();
    const char* GetFilename();
    /// Quotation marks and angle brackets around a name or a Content-ID are dropped.
    void PutFilename(const char16_t* name);
    void PutFilename(const char* utf8Name);

    const char* GetContentID() const { return textOrNull(m_fields.contentId); }
    void PutContentID(const char* contentId);
    bool DoesContentIDMatch(const char16_t* contentId) const;

    /// Answers the number of octets read.
    int LoadData(const char16_t* path);
    /// LoadData, which also takes name and type from the path.
    int LoadFile(const char16_t* path);
    bool SaveData(const char16_t* path) const;
    /// Answers the number of octets written.
    int WriteData(std::FILE* stream) const;

    static std::uint8_t FileTypeFromFileExtension(const char16_t* path);
    /// Leaves `mimeType` alone when the extension is unknown.
    static bool MIMETypeFromFileExtension(const char16_t* path, std::string& mimeType);

    /// Puts each tag of a SMIL presentation on a line of its own; true when that changed the data.
    bool CheckAndReformatSMIL();

    /// The encoded content type and part headers. Each is made at the first request and stays as
    /// it is until ResetFile.
    OctetView GetMultipartContentType();
    OctetView GetMultipartHeader();

private:
    void GenerateFilename();
    void VerifyMIMEType();
    void takeTypeFromName();

    struct Fields
    {
        std::uint8_t fileType = kTypeNone;
        Octets data; ///< Empty, or the data and its two terminators.
        Octets encodedHeaders;
        Octets encodedContentType;
        NullableText<char16_t> name;
        std::string utf8Name;
        NullableText<char> mimeType;
        int codePage = 0;
        NullableText<char> contentId;
    };

    Fields m_fields;
};

} // namespace gantry

#include "gantry/contenttypes.h"

#include "gantry/wsp/codepages.h"

#include <algorithm>

namespace gantry {
namespace {

/// WAP-230 table 40, in the older "x-wap" spellings. The first matching row wins.
constexpr ContentType kContentTypes[] = {
    {0x00, "*/*"},
    {0x01, "text/*"},
    {0x02, "text/html", "html htm"},
    {0x03, "text/plain", "asc txt"},
    {0x04, "text/x-hdml"},
    {0x05, "text/x-ttml"},
    {0x06, "text/x-vCalendar"},
    {0x07, "text/x-vCard"},
    {0x08, "text/x-wap.wml"},
    {0x09, "text/x-wap.wmlscript"},
    {0x0A, "text/x-wap.wta-event"},
    {0x0B, "multipart/*"},
    {0x0C, "multipart/mixed"},
    {0x0D, "multipart/form-data"},
    {0x0E, "multipart/byteranges"},
    {0x0F, "multipart/alternative"},
    {0x10, "application/*"},
    {0x11, "application/java-vm"},
    {0x12, "application/x-www-form-urlencoded"},
    {0x13, "application/x-hdmlc"},
    {0x14, "application/x-wap.wmlc"},
    {0x15, "application/x-wap.wmlscriptc"},
    {0x16, "application/x-wap.wta-eventc"},
    {0x17, "application/x-wap.uaprof"},
    {0x18, "application/x-wap.wtls-ca-certificate"},
    {0x19, "application/x-wap.wtls-user-certificate"},
    {0x1A, "application/x-x509-ca-cert"},
    {0x1B, "application/x-x509-user-cert"},
    {0x1C, "image/*"},
    {0x1D, "image/gif", "gif"},
    {0x1E, "image/jpeg", "jpeg jpg jpe"},
    {0x1F, "image/tiff", "tiff tif"},
    {0x20, "image/png", "png"},
    {0x21, "image/x-wap.wbmp", "wbmp"},
    {0x22, "x-wap.multipart/*"},
    {0x23, "x-wap.multipart/mixed"},
    {0x24, "x-wap.multipart/form-data"},
    {0x25, "x-wap.multipart/byteranges"},
    {0x26, "x-wap.multipart/alternative"},
    {0x26, "application/vnd.wap.multipart.alternative"},
    {0x27, "application/xml"},
    {0x28, "text/xml"},
    {0x29, "application/vnd.wap.wbxml"},
    {0x2A, "application/x-x968-cross-cert"},
    {0x2B, "application/x-x968-ca-cert"},
    {0x2C, "application/x-x968-user-cert"},
    {0x2D, "text/vnd.wap.si"},
    {0x2E, "application/vnd.wap.sic"},
    {0x2F, "text/vnd.wap.sl"},
    {0x30, "application/vnd.wap.slc"},
    {0x31, "text/vnd.wap.co"},
    {0x32, "application/vnd.wap.coc"},
    {0x33, "application/vnd.wap.multipart.related"},
    {0x34, "application/vnd.wap.sia"},
    {0x35, "text/vnd.wap.connectivity-xml"},
    {0x36, "application/vnd.wap.connectivity-wbxml"},
    {0x37, "application/pkcs7-mime"},
    {0x38, "application/vnd.wap.hashed-certificate"},
    {0x39, "application/vnd.wap.signed-certificate"},
    {0x3A, "application/vnd.wap.cert-response"},
    {0x3B, "application/xhtml+xml"},
    {0x3C, "application/wml+xml"},
    {0x3D, "text/css"},
    {0x3E, "application/vnd.wap.mms-message"},
    {0x3F, "application/vnd.wap.rollover-certificate"},
    {0x40, "application/vnd.wap.locc+wbxml"},
    {0x41, "application/vnd.wap.loc+xml"},
    {0x42, "application/vnd.syncml.dm+wbxml"},
    {0x43, "application/vnd.syncml.dm+xml"},
    {0x44, "application/vnd.syncml.notification"},
    {0x45, "application/vnd.wap.xhtml+xml"},
    {kTypeWav, "audio/x-wav", "wav"},
    {kTypeSmil, "application/smil", "smil smi"},
    // These have no code and are known only by their extension.
    {kTypeNone, "video/3gpp", "3gp"},
    {kTypeNone, "audio/amr", "amr"},
    {kTypeNone, "audio/amr-wb", "awb"},
};

template<typename Predicate>
const ContentType* findRow(Predicate matches)
{
    const auto row = std::ranges::find_if(kContentTypes, matches);
    return row != std::end(kContentTypes) ? row : nullptr;
}

} // namespace

std::uint8_t MapMimeStringToTypeCode(const char* mimeType)
{
    const ContentType* row = mimeType ? contentTypeByName(mimeType) : nullptr;
    return row && std::string_view(row->mimeType) == mimeType ? row->code : kTypeNone;
}

const char* MapTypeCodeToMimeString(std::uint8_t code)
{
    const ContentType* row = findRow([code](const ContentType& type) { return type.code == code; });
    return row && code != kTypeNone ? row->mimeType : nullptr;
}

const ContentType* contentTypeByName(std::string_view mimeType)
{
    return findRow([mimeType](const ContentType& type) {
        return type.code != kTypeNone && equalIgnoringCase(type.mimeType, mimeType);
    });
}

const ContentType* contentTypeByExtension(std::string_view extension)
{
    return findRow(
        [extension](const ContentType& type) { return listsWord(type.extensions, extension); });
}

} // namespace gantry

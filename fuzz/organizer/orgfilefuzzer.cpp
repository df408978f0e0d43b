#include "organizer/store/orgfile.h"

#include <QJsonDocument>

using namespace orgstore;

/// Any bytes read as an Organizer file; a file that reads is written and reads again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    OpenFailure failure = OpenFailure::Missing;
    const std::unique_ptr<OrgFile> file = OrgFile::parse(u"fuzzed.or6"_qs, bytes, &failure);
    if (!file)
        return 0;
    const QByteArray written = QJsonDocument(file->toJson(true)).toJson();
    const std::unique_ptr<OrgFile> again = OrgFile::parse(u"fuzzed.or6"_qs, written, &failure);
    if (!again || QJsonDocument(again->toJson(true)).toJson() != written)
        __builtin_trap();
    return 0;
}

#include "ostrel/filedialog/folderxmlreader.h"
#include "ostrel/filedialog/phonefolders.h"

#include <cstdlib>

/// Reads a data-layer folder's description as the file dialog does: its kind and whether it
/// takes new files. Every element's text stays within the reader's limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ostrel::CFolderXmlReader reader;
    reader.OpenData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!reader.IsLoaded())
        return 0;
    QString text;
    for (const QString& tag : {u"Name"_qs, u"Forbidden"_qs}) {
        if (reader.SelectFirst(tag) == ostrel::CFolderXmlReader::kOk)
            reader.GetText(tag, text);
        if (text.size() > ostrel::CFolderXmlReader::kMaxText)
            std::abort();
        ostrel::FolderTypeOfName(text);
    }
    if (reader.First(u"Name"_qs, text) == ostrel::CFolderXmlReader::kOk)
        while (reader.Next(text) == ostrel::CFolderXmlReader::kOk) {
        }
    return 0;
}

#include "virtualphone/sarvel/filerecords.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/heap.h"

#include <QBuffer>
#include <QImageReader>

namespace virtualphone {
namespace {

using namespace phone;

constexpr QSize kPreviewSize(96, 96);

std::uint32_t attributesOf(const Node& node)
{
    return !node.isRoot() && node.info.isWritable() ? kAttributeWritable : 0;
}

template<typename Record>
Record describeFolder(const Node& folder)
{
    Record record;
    record.name = heap::copyText(folder.isRoot() ? u"\\"_qs : folder.name);
    record.attributes = attributesOf(folder);
    record.memoryType = heap::copyText(folder.isRoot() ? QString() : folder.memory->type);
    if (folder.isMemory)
        record.label = heap::copyText(folder.memory->label);
    else if (!folder.isRoot())
        record.modified = toFileTime(folder.info.lastModified());
    return record;
}

template<typename Record>
void freeTexts(Record& record)
{
    heap::release(record.name);
    heap::release(record.label);
    heap::release(record.memoryType);
}

QByteArray previewOf(const QFileInfo& file)
{
    static const QStringList pictureSuffixes = {u"jpg"_qs, u"jpeg"_qs, u"png"_qs, u"gif"_qs,
                                                u"bmp"_qs};
    if (!pictureSuffixes.contains(file.suffix(), Qt::CaseInsensitive))
        return {};

    QImageReader reader(file.filePath());
    reader.setAutoTransform(true);
    if (const QSize size = reader.size(); size != size.boundedTo(kPreviewSize))
        reader.setScaledSize(size.scaled(kPreviewSize, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    QBuffer encoded;
    return !image.isNull() && image.save(&encoded, "PNG") ? encoded.data() : QByteArray();
}

} // namespace

PhoneFolderRecord makeFolderRecord(const Node& folder)
{
    return describeFolder<PhoneFolderRecord>(folder);
}

void freeFolderRecord(PhoneFolderRecord& record)
{
    freeTexts(record);
}

PhoneFileRecord makeFileRecord(const Node& file)
{
    return {heap::copyText(file.name), attributesOf(file), toFileTime(file.info.lastModified()),
            std::uint64_t(file.info.size())};
}

PhoneFolderContentRecord makeFolderContent(const Node& folder, std::vector<Node> children)
{
    std::erase_if(children, std::not_fn(&Node::isFolder));
    PhoneFolderContentRecord content;
    content.folder = heap::newRecords<PhoneFolderDetails>();
    *content.folder = describeFolder<PhoneFolderDetails>(folder);
    content.subFolderCount = std::uint32_t(children.size());
    content.subFolders = heap::newRecords<PhoneFolderDetails>(children.size());
    std::ranges::transform(children, content.subFolders, describeFolder<PhoneFolderDetails>);
    return content;
}

void freeFolderContent(PhoneFolderContentRecord& content)
{
    if (content.folder)
        freeTexts(*content.folder);
    for (PhoneFolderDetails& subFolder : std::span(content.subFolders, content.subFolderCount))
        freeTexts(subFolder);
    content.subFolderCount = 0;
    heap::release(content.folder);
    heap::release(content.subFolders);
}

PhoneFileMetadata* makeMetadata(const Node& file)
{
    auto* metadata = heap::newRecords<PhoneFileMetadata>();
    if (const QByteArray preview = previewOf(file.info); !preview.isEmpty()) {
        metadata->pictureLength = std::uint32_t(preview.size());
        metadata->picture = heap::copyBytes(preview);
    }
    return metadata;
}

void freeMetadata(PhoneFileMetadata* metadata)
{
    if (metadata)
        heap::release(metadata->picture);
    heap::release(metadata);
}

} // namespace virtualphone

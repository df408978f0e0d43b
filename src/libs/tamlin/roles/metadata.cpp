#include "tamlin/roles/metadata.h"

#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {
namespace {

bool beginsWithId3(mcuIO& file)
{
    file.clearMark();
    file.seek(0);
    const std::uint8_t* head = file.bytePointer(0, 3);
    return head && toLower(std::u16string(head, head + 3)) == u"id3";
}

} // namespace

CMetaData::CMetaData(mcuIO& file, ParameterSet& metadata, FourCC kind)
    : ILogger("CMetaData")
    , m_file(file)
    , m_metadata(metadata)
{
    setKind(kind);
    ParameterSet* config = metadata.findSubset(KEY::config);
    if (!config)
        return;

    // The whole size is in the element's 8 bytes, for a file that does not fit the integer.
    const std::int64_t size = file.fileSize();
    metadata.addInteger(KEY::filesize, 0);
    metadata.setValue(KEY::filesize, &size, sizeof size);
    const std::uint64_t modified = file.lastWriteTime();
    metadata.addParameter(
        KEY::modified, ParameterElement(reinterpret_cast<const char*>(&modified), sizeof modified));

    m_metadataObservation.attach(this, &metadata);
    m_configObservation.attach(this, config);
}

void CMetaData::setKind(FourCC kind)
{
    m_kind = kind;
    m_tag = createTag(kind, m_file);
    if (ParameterSet* config = m_metadata.findSubset(KEY::config))
        config->setInteger(KEY::type, static_cast<std::int32_t>(kind));
}

FourCC CMetaData::detectKind()
{
    const std::u16string extension = toLower(m_file.extension());
    if (extension == u"wma")
        return TAMLIN_FOURCC_METADATA_WM;
    if (extension == u"cda" || toLower(m_file.location()).starts_with(u"cd:"))
        return TAMLIN_FOURCC_METADATA_CDA;
    if (beginsWithId3(m_file))
        return TAMLIN_FOURCC_METADATA_ID3;
    return extension == u"m4a" || extension == u"mp4" ? TAMLIN_FOURCC_METADATA_UDTA : 0;
}

bool CMetaData::prepareTag()
{
    if (m_tag)
        m_tag->clearFrames();
    else
        setKind(detectKind());
    return m_tag != nullptr;
}

bool CMetaData::read()
{
    if (prepareTag() && !m_tag->read())
        m_tag.reset();
    return m_tag != nullptr;
}

void CMetaData::exportFrames()
{
    if (m_tag)
        m_tag->exportFrames(m_metadata, m_kind);
}

void CMetaData::applyAddedFrames(const CMetaData* shown)
{
    if (!m_tag)
        return;

    const auto guard = ParameterSet::lock();
    // The first value for a frame counts, so the named ones go before the numbered entries.
    for (const std::u16string& name : m_metadata.names()) {
        if (m_metadata.findSubset(name))
            continue;
        if (const FrameId id = frameIdForKey(ParameterElement::getGlobalKey(name.c_str()), m_kind))
            addFrame(id, m_metadata.getParameter(name), shown);
        else
            log(kLogInfo, "no supported FrameID found for addon '%s', skipped", name);
    }
    for (ParameterSet* entry : m_metadata.subsets()) {
        if (const auto id = static_cast<FrameId>(entry->getInteger(u"ID")))
            addFrame(id, entry->getParameter(u"Data"), shown);
    }
}

void CMetaData::addFrame(FrameId id, const ParameterElement* value, const CMetaData* shown)
{
    if (!value)
        return;
    if (value->getType() == ParameterElement::STRING) {
        std::u16string_view text = value->getStringValue();
        if (shown && shown->m_tag) {
            const std::u16string& stored = shown->m_tag->getText(id);
            if (text == ParameterElement(stored).getStringValue())
                text = stored;
        }
        m_tag->addTextFrame(id, text);
    } else if (value->getType() == ParameterElement::BYTE_BUFFER && value->getSize() > 0) {
        m_tag->addBinaryFrame(
            id, {static_cast<const std::uint8_t*>(value->getValuePtr()), value->getSize()});
    } else if (value->getType() == ParameterElement::INTEGER && id == kFreeSpaceFrame) {
        m_tag->setFreeSpaceRequest(value->getIntegerValue());
    }
}

bool CMetaData::save()
{
    return m_tag && m_tag->write();
}

bool CMetaData::queryFreeSpace(std::int64_t& position, std::int64_t& size)
{
    return prepareTag() && m_tag->queryFreeSpace(position, size);
}

void CMetaData::optimizeLayout()
{
    if (m_tag)
        m_tag->optimizeLayout();
}

void CMetaData::setChanged(ParameterSet* set)
{
    if (set != &m_metadata)
        configChanged(*set);
    else if (!m_metadata.setParameter(u"config.save", ParameterElement(1)))
        throw FatalException("KavrelSource: ParameterSet Get 'metadata'");
}

void CMetaData::configChanged(ParameterSet& config)
{
    if (static_cast<FourCC>(config.getInteger(KEY::type)) != m_kind)
        throw NotSupportedException(
            "#E# Metadata: metadata format cannot be changed while editing");
    if (!m_tag)
        throw FatalException("#E# Metadata: no meta instance");

    const auto requested = static_cast<KEY>(config.getInteger(KEY::createtag));
    if (requested == KEY::none)
        return;
    // Served once: a later change of "config" would otherwise replace the entry by an empty one.
    config.setInteger(KEY::createtag, 0);
    const FrameId id = frameIdForKey(requested, m_kind);
    if (id == 0)
        throw NotSupportedException("#E# Metadata: request frameID not supported");
    m_tag->exportFrame(m_metadata, m_kind, id, nullptr);
}

} // namespace tamlin

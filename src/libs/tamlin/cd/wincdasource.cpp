/*
 * Delivers a CD track as PCM chunks. initialise opens the track, describes its format and
 * publishes two buffers; produce then fills each chunk it is given, and starts the track over when
 * it is given none. Stop and seek requests come in through setChanged and travel to fill only in
 * the atomic m_reposition, where the newest request replaces an older one.
 */
#include "tamlin/cd/wincdasource.h"

#include "tamlin/immcu.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {

WinCDASource::WinCDASource(ParameterSet* parameters, ContentInfo* contentIn,
                           ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
{
    setSourceName("WinCDASource");
}

void WinCDASource::initialise(mcuIO* io)
{
    if (m_isOpen)
        return;
    m_location = io->nativePath();
    m_reader.openTrack(m_location);
    m_reader.fillToc(parameters()->ensureSubset(KEY::cda).ensureSubset(KEY::toc));
    // The track has to be open by now, since the duration comes from the reader.
    describeContent();

    clearChunks();
    for (ChunkDataResource& buffer : m_buffers) {
        buffer.allocate(CDDARip::kReadSize);
        addAudioResource(&buffer);
    }
    publishChunkResources();

    m_isOpen = true;
    // Zero makes the first chunk a sync point at the start of the track. It is stored before the
    // observation begins, so that it cannot overwrite a seek reported through it.
    m_reposition = 0;
    m_controlObservation.attach(this, parameters()->root().findSubset(u"process.control"));
}

void WinCDASource::deinitialise()
{
    m_controlObservation.detach();
    m_reader.close();
    m_isOpen = false;
}

void WinCDASource::describeContent()
{
    for (ContentInfo* content : {contentIn(), contentOut()}) {
        content->setAudioFormat(TAMLIN_FOURCC_WAVE_PCM, CDDARip::kChannels, CDDARip::kSamplerate,
                                CDDARip::kBytesPerSecond, CDDARip::kBlockAlign,
                                CDDARip::kBitsPerSample);
        content->hasAudio = true;
    }
    contentIn()->audio.duration = m_reader.length();
    contentOut()->audio.unitSize = CDDARip::kReadSize;

    IAudioFormatCapability& output = mediaContent()->addAudioOut();
    output.setFormat(TAMLIN_FOURCC_WAVE_PCM);
    output.setBitDepth(CDDARip::kBitsPerSample);
    output.setChannels(CDDARip::kChannels);
    output.setUnitSize(CDDARip::kReadSize);
    output.setSamplerate(CDDARip::kSamplerate);
    output.setBlockAlign(CDDARip::kBlockAlign);
    output.setDuration(m_reader.length());
    connectionCapability()->addFormat(&output);
}

void WinCDASource::setChanged(ParameterSet* control)
{
    if (control->getInteger(KEY::stop) != 0)
        m_reposition = 0;
    // A seek wins over a stop in the same change. Negative values mean that no seek is wanted,
    // while 0 is a real target.
    if (const std::int32_t target = control->getInteger(KEY::seek); target >= 0)
        m_reposition = target;
}

Chunk* WinCDASource::produce(Chunk* chunk)
{
    if (m_isOpen && chunk) {
        fill(chunk->audio);
    } else if (m_isOpen) {
        m_reader.openTrack(m_location);
        // The first chunk is a sync point again, unless a seek is to come first.
        std::int32_t none = kNoReposition;
        // The exchange happens only if the value is still kNoReposition, so a target of 30000
        // written in the meantime survives.
        m_reposition.compare_exchange_strong(none, 0);
    }
    return chunk;
}

void WinCDASource::fill(ChunkPart& part)
{
    // Reading and clearing in one step applies each request once and loses none that arrives in
    // between.
    const std::int32_t target = m_reposition.exchange(kNoReposition);
    // A target outside the track leaves the position alone, and reading simply continues there.
    if (target != kNoReposition)
        m_reader.seek(target);

    // The time must be taken before read moves the position on. After one full read of 26 sectors
    // from the start, the next chunk begins at 346 ms.
    part.time = m_reader.position();
    const auto size = m_reader.read(part.resource->data());
    part.resource->endAccess();
    part.size = std::uint32_t(size.value_or(0));

    // No value means a read error and zero means the end of the track. Both chunks are empty, so
    // the state alone tells them apart.
    if (!size) {
        postError(IMMCU::ERROR_OUTOFRESOURCE, u"(CDDARip) Cannot read track");
        part.state = ChunkPart::EndOfStream;
    } else if (*size == 0) {
        part.state = ChunkPart::Last;
    } else {
        part.state = ChunkPart::Data | (target != kNoReposition ? ChunkPart::SyncPoint : 0);
    }
}

} // namespace tamlin

#pragma once

#include "tamlin/base/fourcc.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/tagbase.h"

namespace tamlin {

/// Connects a file's tag with a "metadata" subset: it shows the frames there, notes the client's
/// edits in "config.save", and writes them back.
class CMetaData : public IParameterObserver, public ILogger
{
public:
    /// `kind` is a TAMLIN_FOURCC_METADATA_* code; without one the file tells.
    CMetaData(mcuIO& file, ParameterSet& metadata, FourCC kind = 0);

    /// False when the file has no tag.
    bool read();
    void exportFrames();

    /// Takes the values of the metadata set. Texts that merely repeat what `shown` exported are
    /// taken from it in full, since the export may have shortened them.
    void applyAddedFrames(const CMetaData* shown);
    /// False when the file could not be written, and then it is unchanged.
    bool save();

    /// See CTagBase.
    bool queryFreeSpace(std::int64_t& position, std::int64_t& size);
    void optimizeLayout();

    void setChanged(ParameterSet* set) override;

private:
    void setKind(FourCC kind);
    FourCC detectKind();
    bool prepareTag();
    void configChanged(ParameterSet& config);
    void addFrame(FrameId id, const ParameterElement* value, const CMetaData* shown);

    mcuIO& m_file;
    ParameterSet& m_metadata;
    FourCC m_kind = 0;
    std::unique_ptr<CTagBase> m_tag;
    Observation m_metadataObservation;
    Observation m_configObservation;
};

} // namespace tamlin

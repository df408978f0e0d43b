#pragma once

#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversionoperation.h"

#include "tamlin/parametermap.h"

#include <memory>
#include <optional>

class CMMediaBase;

/// Lets the media engine convert a music track or a video clip into a temporary file, and copies
/// that file into the destination. Cancelling closes the engine at once.
class AMEE_ConversionOperation_Media : public AMEE_ConversionOperation
{
    Q_OBJECT

public:
    explicit AMEE_ConversionOperation_Media(CAsyncManager* manager);
    ~AMEE_ConversionOperation_Media() override;

    void cancel() override;

public slots:
    void StatusChanged(int a_iStatus);
    void ErrorEvent(int a_iError, QString a_strDescription);

protected:
    /// What the engine is to do, taken from the record.
    struct Plan
    {
        int format = -1;
        int originalFormat = -1;
        QString sourceName;
        QString mimeType;
        QString extension;
        /// The temporary file's name before its extension.
        QString temporaryName;
        /// The selected option's key, and the settings that replace the option's own.
        QString optionKey;
        tamlin::ParameterMap replacements;
        bool writesSegments = false;
        /// 0 when the output is not cut.
        int cropDuration = 0;
    };

    /// Null when the record cannot be converted.
    virtual std::optional<Plan> MakePlan() const = 0;
    virtual AMEE_ConversionData* Record() const = 0;

    void run() override;

private:
    enum class Outcome { Converted, Failed, Interrupted, Cancelled };

    int ConfigureEngine(const Plan& plan, const QString& temporaryFile);
    Outcome RunEngine();
    /// Attaches the source as it is; a source that does not open is reported.
    void CopyOriginal(AMEE_ConversionData& record);
    void CopyOutput(const QString& temporaryFile);

    std::unique_ptr<CMMediaBase> m_media;
    std::atomic<int> m_status = -1;
    std::atomic<int> m_error = 0;
};

class CMEE_ConversionOperation_Music
    : public TMEE_ConversionOperation<AMEE_ConversionOperation_Media, CMEE_ConversionData_Music>
{
    Q_OBJECT

public:
    using TMEE_ConversionOperation::TMEE_ConversionOperation;

protected:
    std::optional<Plan> MakePlan() const override;
    AMEE_ConversionData* Record() const override { return mp_record; }
};

class CMEE_ConversionOperation_Video
    : public TMEE_ConversionOperation<AMEE_ConversionOperation_Media, CMEE_ConversionData_Video>
{
    Q_OBJECT

public:
    using TMEE_ConversionOperation::TMEE_ConversionOperation;

protected:
    std::optional<Plan> MakePlan() const override;
    AMEE_ConversionData* Record() const override { return mp_record; }
};

#pragma once

#include "tessaly/conversion/conversionoperation.h"

class CMEE_ConversionData_Image;

/// Decodes an image, scales it into the chosen resolution and encodes it as JPEG or PNG.
class CMEE_ConversionOperation_Image : public AMEE_ConversionOperation
{
    Q_OBJECT

public:
    using AMEE_ConversionOperation::AMEE_ConversionOperation;

    void SetData(QWidget* owner, const QString& sourcePath, QIODevice* destination,
                 AMEE_ConversionData* record) override;

protected:
    void run() override;

private:
    CMEE_ConversionData_Image* mp_record = nullptr;
};

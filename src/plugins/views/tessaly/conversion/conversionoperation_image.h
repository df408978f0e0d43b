#pragma once

#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversionoperation.h"

/// Decodes an image, scales it into the chosen resolution and encodes it as JPEG or PNG.
class CMEE_ConversionOperation_Image
    : public TMEE_ConversionOperation<AMEE_ConversionOperation, CMEE_ConversionData_Image>
{
    Q_OBJECT

public:
    using TMEE_ConversionOperation::TMEE_ConversionOperation;

protected:
    void run() override;
};

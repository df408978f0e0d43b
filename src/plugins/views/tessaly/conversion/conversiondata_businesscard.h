#pragma once

#include "tessaly/conversion/conversiondata.h"

/// A business card; converting it leaves its picture out.
class CMEE_ConversionData_BusinessCard : public TConversionData<CMEE_ConversionData_BusinessCard>
{
public:
    CMEE_ConversionData_BusinessCard() { mimeType = QStringLiteral("text/x-vCard"); }

    int kind() const override { return BusinessCard; }
    bool isConvertible() const override { return hasPicture; }

    /// The card holds a picture.
    bool hasPicture = true;
};

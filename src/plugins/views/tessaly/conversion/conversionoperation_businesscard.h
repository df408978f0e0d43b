#pragma once

#include "tessaly/conversion/conversiondata_businesscard.h"
#include "tessaly/conversion/conversionoperation.h"

/// Writes a business card without its picture. A card without a picture is passed on unchanged.
class CMEE_ConversionOperation_BusinessCard
    : public TMEE_ConversionOperation<AMEE_ConversionOperation, CMEE_ConversionData_BusinessCard>
{
    Q_OBJECT

public:
    using TMEE_ConversionOperation::TMEE_ConversionOperation;

protected:
    void run() override;

private:
    /// The card's text without its picture; null when the converter cannot read or write it.
    std::optional<QByteArray> WithoutPicture(const QByteArray& card, bool& hadPicture) const;
};

#pragma once

#include "tessaly/conversion/conversionoperation.h"

class CMEE_ConversionData_BusinessCard;

/// Writes a business card without its picture. A card without a picture is passed on unchanged.
class CMEE_ConversionOperation_BusinessCard : public AMEE_ConversionOperation
{
    Q_OBJECT

public:
    using AMEE_ConversionOperation::AMEE_ConversionOperation;

    void SetData(QWidget* owner, const QString& sourcePath, QIODevice* destination,
                 AMEE_ConversionData* record) override;

protected:
    void run() override;

private:
    /// The card's text without its picture; null when the converter cannot read or write it.
    std::optional<QByteArray> WithoutPicture(const QByteArray& card, bool& hadPicture) const;

    CMEE_ConversionData_BusinessCard* mp_record = nullptr;
};

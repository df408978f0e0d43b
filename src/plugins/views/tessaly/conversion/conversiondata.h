#pragma once

#include <QString>

/// What the editor knows of one item that is about to enter a multimedia message: the source, what
/// the media engine offers for it, and what the user chose. One class for each kind of item.
class AMEE_ConversionData
{
public:
    /// The kinds of item that a record describes.
    enum Kind { Image = 0, Music = 1, Video = 2, BusinessCard = 4 };

    virtual ~AMEE_ConversionData() = default;

    virtual int kind() const = 0;
    virtual AMEE_ConversionData* clone() const = 0;
    /// Takes every field of a record of the same class; ignores any other record.
    virtual void copyFrom(const AMEE_ConversionData* other) = 0;
    /// Whether a conversion can be offered at all.
    virtual bool isConvertible() const { return true; }

    bool IsUseOriginal() const { return useOriginal; }
    void SetUseOriginal(bool value) { useOriginal = value; }
    bool IsUseWithAll() const { return useWithAll; }
    void SetUseWithAll(bool value) { useWithAll = value; }
    bool IsCropToSlide() const { return cropToSlide; }
    void SetCropToSlide(bool value) { cropToSlide = value; }

    const QString& GetDisplayName() const { return displayName; }
    void SetDisplayName(const QString& name) { displayName = name; }
    const QString& GetTargetName() const { return targetName; }
    void SetTargetName(const QString& name) { targetName = name; }
    const QString& GetMimeType() const { return mimeType; }
    void SetMimeType(const QString& type) { mimeType = type; }
    void SetSlideDuration(int milliseconds) { slideDuration = milliseconds; }
    /// Sets the three names to one file name.
    void SetNames(const QString& fileName);

    /// Attach the file unchanged.
    bool useOriginal = false;
    /// The choices hold for every further item of the kind.
    bool useWithAll = false;
    QString displayName;
    /// The name under which the item is attached; after a conversion, the output's.
    QString targetName;
    QString sourceName;
    QString mimeType;
    /// The receiving slide's duration in milliseconds; -1 without one.
    int slideDuration = -1;
    /// Cut music and video to the slide's duration.
    bool cropToSlide = true;

protected:
    AMEE_ConversionData() = default;
    AMEE_ConversionData(const AMEE_ConversionData&) = default;
    AMEE_ConversionData& operator=(const AMEE_ConversionData&) = default;
};

/// The clone and copy of a record class, which are the same for each.
template<typename Record>
class TConversionData : public AMEE_ConversionData
{
public:
    AMEE_ConversionData* clone() const override
    {
        return new Record(static_cast<const Record&>(*this));
    }
    void copyFrom(const AMEE_ConversionData* other) override
    {
        if (const auto* same = dynamic_cast<const Record*>(other))
            static_cast<Record&>(*this) = *same;
    }
};

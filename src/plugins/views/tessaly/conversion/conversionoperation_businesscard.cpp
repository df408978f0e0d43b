/*
 * Strips the pictures from a business card before it is attached. run() reads the whole source
 * file, and WithoutPicture parses it, drops the picture fields and turns the rest back into text.
 * Either that text or the bytes as read go to the destination. The cancel flag is looked at before
 * and after the parsing, so a cancelled run writes nothing.
 */
#include "tessaly/conversion/conversionoperation_businesscard.h"

#include "phone/versitconverter.h"
#include "tessaly/model/utils/errors.h"

#include <QFile>

#include <vector>

namespace {

/// The error of a card file that holds nothing.
constexpr int kEmptyFile = 16;
/// The error of a file that the versit converter cannot read as a card.
constexpr int kInvalidFile = 50;

bool isPicture(const phone::CA_FIELD_RECORD& field)
{
    return field.category == phone::kCategoryPersonal && field.subType == phone::field::kThumbnail
           && field.value.picture;
}

/// A copy of the card without its pictures. It shares every value with `original`; only the list
/// of personal fields is its own, kept in `personal`.
phone::CA_DATA_CONTACT CopyAllButThumbnail(const phone::CA_DATA_CONTACT& original,
                                           std::vector<phone::CA_FIELD_RECORD>& personal)
{
    personal.clear();
    for (int index = 0; original.personalFields && index < original.personalCount; ++index) {
        if (!isPicture(original.personalFields[index]))
            personal.push_back(original.personalFields[index]);
    }
    phone::CA_DATA_CONTACT copy = original;
    copy.personalCount = std::uint8_t(personal.size());
    // The copy points into `personal`, so that vector must outlive the copy and must not change
    // while the copy is in use.
    copy.personalFields = personal.empty() ? nullptr : personal.data();
    return copy;
}

} // namespace

void CMEE_ConversionOperation_BusinessCard::run()
{
    if (!mp_record || !mp_destination)
        return;

    QFile source(m_sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        emit Error(ErrorCodeFromFileError(source.error()));
        return;
    }
    const QByteArray card = source.readAll();
    if (card.isEmpty()) {
        emit Error(kEmptyFile);
        return;
    }
    if (isCancelled())
        return;

    bool hadPicture = false;
    const std::optional<QByteArray> converted = WithoutPicture(card, hadPicture);
    if (isCancelled())
        return;
    if (!converted) {
        emit Error(kInvalidFile);
        return;
    }
    // Without a picture `converted` holds an empty array, so the bytes go out as they were read,
    // not as the converter would write them.
    m_result = WriteDestination(hadPicture ? *converted : card);
}

std::optional<QByteArray>
CMEE_ConversionOperation_BusinessCard::WithoutPicture(const QByteArray& card,
                                                      bool& hadPicture) const
{
    const phone::VersitConverter converter;
    const auto contact = converter.fromText<phone::CA_DATA_CONTACT>(card);
    if (!contact)
        return std::nullopt;

    // `contact` owns the parsed card whose values `copy` shares, so it has to live until toText is
    // done.
    const phone::CA_DATA_CONTACT& original = **contact;
    std::vector<phone::CA_FIELD_RECORD> personal;
    const phone::CA_DATA_CONTACT copy = CopyAllButThumbnail(original, personal);
    // Five personal fields with one picture leave four, and the differing counts show the removal.
    hadPicture = original.personalFields && copy.personalCount != original.personalCount;
    if (!hadPicture)
        return QByteArray();

    const auto text = converter.toText(copy);
    if (!text || text->isEmpty())
        return std::nullopt;
    return *text;
}

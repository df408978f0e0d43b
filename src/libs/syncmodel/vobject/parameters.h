#pragma once

// Operations on a property's parameter text: ";"-separated tokens without the leading ";". A
// token matches only whole and, unless said otherwise, without regard to case.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

class CvProperty;

/// ";" + text + ";".
KAVREL_EXPORT QString WrapParams(const QString& text);
/// The position of the wrapped item in the wrapped list, both upper-cased, or −1.
KAVREL_EXPORT int FindParam(const QString& list, const QString& item);
/// Removes the first whole element equal to the item, then trims ";" from both ends.
KAVREL_EXPORT void RemoveParam(QString& list, const QString& item);
/// Appends ";" and the item unless it is already an element; an empty list becomes the item.
KAVREL_EXPORT void AddParameter(QString& list, const QString& item);
/// Every non-overlapping occurrence, left to right; an empty `from` changes nothing.
KAVREL_EXPORT void ReplaceAll(QString& text, const QString& from, const QString& to);

/// The transfer tokens of the source (quoted-printable, Base64, BINARY2, UTF-7, UTF-8) added to
/// the target when the source holds them, case-sensitively.
KAVREL_EXPORT void CopyEncodingParameters(QString& target, const QString& source);
/// The parameters without "1" and the encoding and character-set tokens.
KAVREL_EXPORT QString StripTransferParameters(const CvProperty& property);
/// `StripTransferParameters` further without the tokens that do not tell two values apart
/// (INTERNET, VOICE, PREF and the sound and picture types).
KAVREL_EXPORT QString GetComparableParameters(const CvProperty& property);
/// The parameters with every "TYPE=A,B" token (the name in any case) written as the bare tokens
/// "A;B", as vCard 2.1 allows either form; the other tokens stay as they are and in their order.
KAVREL_EXPORT QString SplitTypeParameters(const QString& parameters);

/// The first token whose leading digits read as a number other than 0, or "1".
KAVREL_EXPORT QString GetPositionParameter(const QString& parameters);
KAVREL_EXPORT std::int16_t GetPositionIndex(const CvProperty& property);
/// Removes the old index token, then adds the new one when it is above 1.
KAVREL_EXPORT void SetPositionIndex(CvProperty& property, std::int16_t index);

/// Kinds of telephone number that `GetTelType` answers.
enum TelType : std::int16_t {
    kTelOther = 0,
    kTelFax = 16,
    kTelCell = 32,
    kTelPager = 48,
    kTelIsdn = 64,
    kTelVoice = 80,
    kTelVideo = 96,
    kTelCar = 128,
};
/// The kind of number that the parameters name, in the bare form or as "TYPE=" lists.
KAVREL_EXPORT std::int16_t GetTelType(const QString& parameters);

/// Where a number or address belongs, as `GetLocationType` answers it.
enum LocationType : std::int16_t {
    kLocationNone = 0,
    kLocationWork = 1,
    kLocationHome = 2,
};
/// WORK when a token is exactly "WORK", else HOME when one is exactly "HOME" (in this letter
/// case), else none; a "TYPE=" list counts as its bare tokens.
KAVREL_EXPORT std::int16_t GetLocationType(const QString& parameters);
KAVREL_EXPORT bool IsVoiceTel(const CvProperty* property);

KAVREL_EXPORT bool IsAlarmProperty(const QString& name);
KAVREL_EXPORT bool IsRepeatProperty(const QString& name);
KAVREL_EXPORT bool IsDateTimeProperty(const QString& name, bool withRepeats);

} // namespace syncmodel

#include "tamlin/bitstream/avcutils.h"

#include "tamlin/bitstream/bitbuffer.h"

#include <array>
#include <cstring>

namespace tamlin {
namespace {

constexpr std::size_t kMostUnits = 1000;
constexpr int kSequenceParameterSet = 7;
constexpr int kPictureParameterSet = 8;
constexpr std::uint32_t kMostMacroblocks = 4096;
constexpr std::uint8_t kStartCode[] = {0, 0, 1};

std::vector<Bytes> readSets(ByteReader& reader, int count)
{
    std::vector<Bytes> sets;
    for (int i = 0; i < count; ++i)
        sets.push_back(reader.copy(reader.u16()));
    return sets;
}

void writeSets(ByteWriter& writer, const std::vector<Bytes>& sets)
{
    for (const Bytes& set : sets)
        writer.u16(set.size()).append(set);
}

std::vector<ByteView> splitUnits(ByteView rest)
{
    std::vector<ByteView> units;
    for (auto code = CAVCUtils::findStartCode(rest); code;) {
        rest = rest.subspan(code->end);
        code = CAVCUtils::findStartCode(rest);
        if (const ByteView unit = code ? rest.first(code->begin) : rest; !unit.empty())
            units.push_back(unit);
    }
    return units;
}

void skipPictureOrder(CBitBuffer& bits)
{
    const std::uint32_t type = bits.getExpGolomb();
    if (type == 0) {
        bits.getExpGolomb();
    } else if (type == 1) {
        bits.skipBits(1);
        bits.getExpGolomb();
        bits.getExpGolomb();
        for (std::uint32_t cycle = bits.getExpGolomb(); cycle > 0; --cycle)
            bits.getExpGolomb();
    }
}

int readDimension(CBitBuffer& bits)
{
    const std::uint32_t macroblocksMinusOne = bits.getExpGolomb();
    if (macroblocksMinusOne >= kMostMacroblocks)
        throw MalformedData("a picture is impossibly large");
    return int(macroblocksMinusOne + 1) * 16;
}

CAVCUtils::Profile profileFor(int indication)
{
    switch (indication) {
    case 66:
        return CAVCUtils::Profile::Baseline;
    case 77:
        return CAVCUtils::Profile::Main;
    case 88:
        return CAVCUtils::Profile::Extended;
    default:
        return CAVCUtils::Profile::Other;
    }
}

} // namespace

void CAVCUtils::parseConfig(ByteView record)
{
    ByteReader reader(record);
    reader.skip(4); // version, profile, constraints, level
    m_lengthSize = (reader.u8() & 0x03) + 1;
    m_sequenceSets = readSets(reader, reader.u8() & 0x1F);
    m_pictureSets = readSets(reader, reader.u8());
}

CAVCUtils::VideoInfo CAVCUtils::videoInfo(ByteView record)
{
    parseConfig(record);
    VideoInfo info = parseSequenceParameterSet();
    info.profile = profileFor(record[1]);
    return info;
}

CAVCUtils::VideoInfo CAVCUtils::parseSequenceParameterSet() const
{
    CBitBuffer bits(m_sequenceSets.empty() ? ByteView() : m_sequenceSets.front());
    bits.setEmulationPrevention(true);
    bits.skipBits(32);   // unit header, profile, constraints, level
    bits.getExpGolomb(); // seq_parameter_set_id
    bits.getExpGolomb(); // log2_max_frame_num_minus4
    skipPictureOrder(bits);
    bits.getExpGolomb(); // num_ref_frames
    bits.skipBits(1);    // gaps_in_frame_num_allowed_flag

    VideoInfo info;
    info.width = readDimension(bits);
    info.height = readDimension(bits);
    if (!bits.getFlag()) // frame_mbs_only_flag
        info.height *= 2;
    return info;
}

std::optional<CAVCUtils::StartCode> CAVCUtils::findStartCode(ByteView bytes)
{
    if (bytes.empty())
        return std::nullopt;
    const void* found = memmem(bytes.data(), bytes.size(), kStartCode, sizeof kStartCode);
    if (!found)
        return std::nullopt;

    const auto offset = std::size_t(static_cast<const std::uint8_t*>(found) - bytes.data());
    const bool longForm = offset > 0 && bytes[offset - 1] == 0;
    return StartCode{longForm ? offset - 1 : offset, offset + sizeof kStartCode};
}

std::optional<CAVCUtils::Sample> CAVCUtils::toLengthPrefixed(ByteView accessUnit)
{
    const std::vector<ByteView> units = splitUnits(accessUnit);
    const auto isTooLong = [this](ByteView unit) { return unit.size() >> (8 * m_lengthSize) != 0; };
    if (units.size() > kMostUnits || std::ranges::any_of(units, isTooLong))
        return std::nullopt;

    ByteWriter sample;
    bool hasParameterSet = false;
    for (const ByteView unit : units) {
        if (keepInRecord(unit))
            hasParameterSet = true;
        else
            sample.number(unit.size(), m_lengthSize).append(unit);
    }
    return Sample{sample.take(), hasParameterSet ? buildRecord() : Bytes()};
}

bool CAVCUtils::keepInRecord(ByteView unit)
{
    const int type = unit.front() & 0x1F;
    if (type != kSequenceParameterSet && type != kPictureParameterSet)
        return false;

    const bool isSequenceSet = type == kSequenceParameterSet;
    std::vector<Bytes>& sets = isSequenceSet ? m_sequenceSets : m_pictureSets;
    if (sets.empty())
        sets.emplace_back(unit.begin(), unit.end());

    // Once another set has replaced the record's in the decoder, that one must be sent again.
    m_setsInSamples |= !std::ranges::equal(sets.front(), unit);
    return !m_setsInSamples;
}

Bytes CAVCUtils::buildRecord() const
{
    std::array<std::uint8_t, 3> profileAndLevel = {66, 0x80, 0};
    if (!m_sequenceSets.empty() && m_sequenceSets.front().size() > profileAndLevel.size())
        std::copy_n(m_sequenceSets.front().begin() + 1, 3, profileAndLevel.begin());

    ByteWriter record;
    record.u8(1).append(profileAndLevel).u8(0xFC | (m_lengthSize - 1));
    writeSets(record.u8(0xE0 | m_sequenceSets.size()), m_sequenceSets);
    writeSets(record.u8(m_pictureSets.size()), m_pictureSets);
    return record.take();
}

Bytes CAVCUtils::toStartCodes(ByteView sample, bool withParameterSets) const
{
    ByteWriter stream;
    if (withParameterSets) {
        for (const auto* sets : {&m_sequenceSets, &m_pictureSets}) {
            for (const Bytes& set : *sets)
                stream.append(kStartCode).append(set);
        }
    }

    try {
        for (ByteReader units(sample); !units.atEnd();)
            stream.append(kStartCode).append(units.take(units.number(m_lengthSize)));
    } catch (const MalformedData&) {
        return {};
    }
    return stream.take();
}

} // namespace tamlin

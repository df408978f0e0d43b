#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamlin {

/// Names a container type or a format by up to four characters, the first in the lowest byte.
using FourCC = std::uint32_t;

constexpr FourCC fourCC(std::string_view characters)
{
    FourCC code = 0;
    for (std::size_t i = 0; i < characters.size(); ++i)
        code |= static_cast<FourCC>(static_cast<unsigned char>(characters[i])) << (8 * i);
    return code;
}

/// The characters of a code, for the log.
inline std::u16string fourCCText(FourCC code)
{
    std::u16string text;
    for (; code != 0; code >>= 8)
        text += static_cast<char16_t>(code & 0xFF);
    return text;
}

inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_ANY = fourCC("DANY");
inline constexpr FourCC TAMLIN_FOURCC_NA = 0;
inline constexpr FourCC TAMLIN_FOURCC_UYVY = fourCC("UYVY");
inline constexpr FourCC TAMLIN_FOURCC_YV12 = fourCC("YV12");
inline constexpr FourCC TAMLIN_FOURCC_I420 = fourCC("I420");
inline constexpr FourCC TAMLIN_FOURCC_YUY2 = fourCC("YUY2");
inline constexpr FourCC TAMLIN_FOURCC_IYUV = fourCC("IYUV");
inline constexpr FourCC TAMLIN_FOURCC_RGB24 = fourCC("RGB2");
inline constexpr FourCC TAMLIN_FOURCC_BGR24 = fourCC("BGR2");
inline constexpr FourCC TAMLIN_FOURCC_XRGB = fourCC("XRGB");
inline constexpr FourCC TAMLIN_FOURCC_XBGR = fourCC("XBGR");
inline constexpr FourCC TAMLIN_FOURCC_RGBA = fourCC("RGBA");
inline constexpr FourCC TAMLIN_FOURCC_BGRA = fourCC("BGRA");
inline constexpr FourCC TAMLIN_FOURCC_RGB565 = fourCC("RGB6");
inline constexpr FourCC TAMLIN_FOURCC_BGR565 = fourCC("BGR6");
inline constexpr FourCC TAMLIN_FOURCC_RGB555 = fourCC("RGB5");
inline constexpr FourCC TAMLIN_FOURCC_BGR555 = fourCC("BGR5");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_AVI = fourCC("DAVI");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_ASF = fourCC("DASF");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_MPEG = fourCC("DMPG");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_3GP = fourCC("D3GP");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_3GPP = fourCC("D3PP");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_CDA = fourCC("DCDA");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_QT = fourCC("DQT");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_AMR = fourCC("DAMR");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_ADTS = fourCC("DADT");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_MP3 = fourCC("DMP3");
inline constexpr FourCC TAMLIN_FOURCC_DATATYPE_MP4 = fourCC("DMP4");
inline constexpr FourCC TAMLIN_FOURCC_WAVE_PCM = 1;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AMR = 16897;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AMRWB = 16899;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AAC_MAIN = 16900;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AAC_LC = 16901;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AAC_SSR = 16902;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AAC_LTP = 16903;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_EVRC = 16904;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_eAACplus = 16906;
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_H263 = fourCC("QVG1");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_H263_PROFILE_3 = fourCC("QVG2");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_0 = fourCC("QVG3");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_1 = fourCC("QVG4");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_2 = fourCC("QVG5");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_3 = fourCC("QVG6");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_4a = fourCC("QVG7");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_5 = fourCC("QVG8");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AVC_BASE = fourCC("AVC1");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AVC_MAIN = fourCC("AVC2");
inline constexpr FourCC TAMLIN_FOURCC_KAVREL_AVC_EXT = fourCC("AVC3");
inline constexpr FourCC TAMLIN_FOURCC_SYNCSOURCE = fourCC("SYNC");
inline constexpr FourCC TAMLIN_FOURCC_INFORMATION = fourCC("INFO");
inline constexpr FourCC TAMLIN_FOURCC_METADATA = fourCC("META");
inline constexpr FourCC TAMLIN_FOURCC_ANY = 0xFFFFFFFF;
inline constexpr FourCC TAMLIN_FOURCC_METADATA_ID3 = fourCC("MID3");
inline constexpr FourCC TAMLIN_FOURCC_METADATA_UDTA = fourCC("MUDT");
inline constexpr FourCC TAMLIN_FOURCC_METADATA_CDA = fourCC("MCDA");
inline constexpr FourCC TAMLIN_FOURCC_METADATA_WM = fourCC("MWM");

inline constexpr FourCC kAnyAudioFormat = fourCC("AANY");
inline constexpr FourCC kAnyVideoFormat = fourCC("VANY");

/// Streams that stay inside the media graph, from one graph module to the next.
inline constexpr FourCC kGraphInternalAudio = fourCC("AIMD");
inline constexpr FourCC kGraphInternalVideo = fourCC("VIMD");

} // namespace tamlin

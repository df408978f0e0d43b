/*
 * Translates between the engine's metadata keys, the frame ids of the three tag formats and
 * readable names, all from constant tables searched from the front. One table row ties a key to
 * its id in each format, so lookups in both directions share it and cannot disagree. Separate
 * tables supply descriptions for ID3 and MP4 ids and attribute names for WMA ids. Lookups that
 * find nothing return a neutral value instead of failing, and the returned views point to static
 * text, so callers need not copy them.
 */
#include "tamlin/tags/tagvocabulary.h"

#include "tamlin/base/fourcc.h"

namespace tamlin {
namespace {

// One metadata key with its id in each format. ID3 and MP4 ids are kept as characters and packed
// on demand, whereas a WMA id is already a number, with 0 for a key that WMA has no attribute for.
struct Mapping
{
    KEY key;
    std::string_view id3;
    std::string_view mp4;
    FrameId wma;

    // Any kind other than the WMA and MP4 codes is treated as ID3, so callers must pass a valid
    // code to get a meaningful id.
    FrameId idFor(std::uint32_t kind) const
    {
        if (kind == TAMLIN_FOURCC_METADATA_WM)
            return wma;
        return packedCode(kind == TAMLIN_FOURCC_METADATA_UDTA ? mp4 : id3);
    }
};

// \251 is the copyright sign that begins the MP4 text items.
constexpr Mapping kMappings[] = {
    {KEY::artist, "TPE1", "\251ART", WmaAlbumArtist},
    {KEY::album, "TALB", "\251alb", WmaAlbumTitle},
    {KEY::composer, "TCOM", "\251wrt", WmaComposer},
    {KEY::year, "TYER", "\251day", WmaYear},
    {KEY::title, "TIT2", "\251nam", WmaTitle},
    {KEY::tempo, "TBPM", "tmpo", WmaBeatsPerMinute},
    {KEY::metadataDuration, "TLEN", "", WmaDuration},
    {KEY::genre, "TCON", "\251gen", WmaGenre},
    {KEY::disknumber, "TPOS", "disk", WmaPartOfSet},
    {KEY::tracknum, "TRCK", "trkn", WmaTrack},
    {KEY::picture, "APIC", "covr", WmaPicture},
    {KEY::free, "", "free", 0},
};

// Indexed directly by WmaFrame, so the order must follow that enum. Slot 0 is blank because the
// ids start at 1: WmaGenre is 4 and finds "WM/Genre".
constexpr std::u16string_view kWmaAttributeNames[] = {
    u"",         u"WM/AlbumTitle", u"WM/AlbumArtist", u"WM/BeatsPerMinute", u"WM/Genre",
    u"Title",    u"Duration",      u"WM/Year",        u"WM/Composer",       u"WM/PartOfSet",
    u"WM/Track", u"WM/Picture",
};
// Catches an enum and a table of different lengths, but not two names in the wrong order.
static_assert(std::size(kWmaAttributeNames) == WmaPicture + 1);

struct Description
{
    std::string_view id;
    std::u16string_view text;
};

// Covers far more ids than kMappings: "COMM" has a description here although no metadata key leads
// to it. Each id has four characters, so a three-character ID3v2.2 id matches none of them.
constexpr Description kId3Descriptions[] = {
    {"AENC", u"Audio encryption"},
    {"APIC", u"Attached picture"},
    {"COMM", u"Comments"},
    {"COMR", u"Commercial frame"},
    {"ENCR", u"Encryption method registration"},
    {"EQUA", u"Equalization"},
    {"ETCO", u"Event timing codes"},
    {"GEOB", u"General encapsulated object"},
    {"GRID", u"Group identification registration"},
    {"IPLS", u"Involved people list"},
    {"LINK", u"Linked information"},
    {"MCDI", u"Music CD identifier"},
    {"MLLT", u"MPEG location lookup table"},
    {"OWNE", u"Ownership frame"},
    {"PRIV", u"Private frame"},
    {"PCNT", u"Play counter"},
    {"POPM", u"Popularimeter"},
    {"POSS", u"Position synchronisation frame"},
    {"RBUF", u"Recommended buffer size"},
    {"RVAD", u"Relative volume adjustment"},
    {"RVRB", u"Reverb"},
    {"SYLT", u"Synchronized lyric/text"},
    {"SYTC", u"Synchronized tempo codes"},
    {"TALB", u"Album/Movie/Show title"},
    {"TBPM", u"BPM (beats per minute)"},
    {"TCOM", u"Composer"},
    {"TCON", u"Content type"},
    {"TCOP", u"Copyright message"},
    {"TDAT", u"Date"},
    {"TDLY", u"Playlist delay"},
    {"TENC", u"Encoded by"},
    {"TEXT", u"Lyricist/Text writer"},
    {"TFLT", u"File type"},
    {"TIME", u"Time"},
    {"TIT1", u"Content group description"},
    {"TIT2", u"Title/songname/content description"},
    {"TIT3", u"Subtitle/Description refinement"},
    {"TKEY", u"Initial key"},
    {"TLAN", u"Language(s)"},
    {"TLEN", u"Length"},
    {"TMED", u"Media type"},
    {"TOAL", u"Original album/movie/show title"},
    {"TOFN", u"Original filename"},
    {"TOLY", u"Original lyricist(s)/text writer(s)"},
    {"TOPE", u"Original artist(s)/performer(s)"},
    {"TORY", u"Original release year"},
    {"TOWN", u"File owner/licensee"},
    {"TPE1", u"Lead performer(s)/Soloist(s)"},
    {"TPE2", u"Band/orchestra/accompaniment"},
    {"TPE3", u"Conductor/performer refinement"},
    {"TPE4", u"Interpreted, remixed, or otherwise modified by"},
    {"TPOS", u"Part of a set"},
    {"TPUB", u"Publisher"},
    {"TRCK", u"Track number/Position in set"},
    {"TRDA", u"Recording dates"},
    {"TRSN", u"Internet radio station name"},
    {"TRSO", u"Internet radio station owner"},
    {"TSIZ", u"Size"},
    {"TSRC", u"ISRC (international standard recording code)"},
    {"TSSE", u"Software/Hardware and settings used for encoding"},
    {"TYER", u"Year"},
    {"TXXX", u"User defined text information frame"},
    {"UFID", u"Unique file identifier"},
    {"USER", u"Terms of use"},
    {"USLT", u"Unsychronized lyric/text transcription"},
    {"WCOM", u"Commercial information"},
    {"WCOP", u"Copyright/Legal information"},
    {"WOAF", u"Official audio file webpage"},
    {"WOAR", u"Official artist/performer webpage"},
    {"WOAS", u"Official audio source webpage"},
    {"WORS", u"Official internet radio station homepage"},
    {"WPAY", u"Payment"},
    {"WPUB", u"Publishers official webpage"},
    {"WXXX", u"User defined URL link frame"},
};

constexpr Description kMp4Descriptions[] = {
    {"\251ART", u"Artist"},         {"\251alb", u"Album"},
    {"\251wrt", u"Composer (wrt)"}, {"\251day", u"Content created year"},
    {"\251nam", u"Full name"},      {"\251gen", u"Genre"},
    {"tmpo", u"Beats per minute"},  {"disk", u"CD set number"},
    {"trkn", u"Track number"},      {"covr", u"Cover art"},
};

// The kind must match exactly here, unlike in idFor(). WMA has no descriptions, so its empty span
// makes frameDescription() answer "<UNKNOWN>".
std::span<const Description> descriptionsFor(std::uint32_t kind)
{
    if (kind == TAMLIN_FOURCC_METADATA_ID3)
        return kId3Descriptions;
    if (kind == TAMLIN_FOURCC_METADATA_UDTA)
        return kMp4Descriptions;
    return {};
}

} // namespace

std::u16string_view wmaAttributeName(FrameId id)
{
    // FrameId is unsigned, so this one comparison covers every id outside the table.
    return id < std::size(kWmaAttributeNames) ? kWmaAttributeNames[id] : u"";
}

std::u16string frameIdText(FrameId id)
{
    // Takes bytes off the low end and puts each in front of the last: 0x54495432 grows as "2",
    // "T2", "IT2", "TIT2". The loop ends once the rest is 0, so an ID3v2.2 id with an empty top
    // byte yields three characters, and id 0 yields none.
    std::u16string text;
    for (; id != 0; id >>= 8)
        text.insert(text.begin(), char16_t(id & 0xFF));
    return text;
}

KEY keyForFrameId(FrameId id, std::uint32_t kind)
{
    for (const Mapping& mapping : kMappings) {
        // Id 0 means that a format lacks the key. Without this test, 0 in a WMA tag would match
        // the row of KEY::free.
        if (id != 0 && mapping.idFor(kind) == id)
            return mapping.key;
    }
    return KEY::none;
}

FrameId frameIdForKey(KEY key, std::uint32_t kind)
{
    for (const Mapping& mapping : kMappings) {
        // Each key has a single row, so the first match is the answer even when its id for this
        // format is 0.
        if (mapping.key == key)
            return mapping.idFor(kind);
    }
    return 0;
}

std::u16string_view frameDescription(FrameId id, std::uint32_t kind)
{
    for (const Description& description : descriptionsFor(kind)) {
        if (packedCode(description.id) == id)
            return description.text;
    }
    return u"<UNKNOWN>";
}

} // namespace tamlin

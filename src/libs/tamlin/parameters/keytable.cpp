/*
 * Translates between the words of dotted keys and KEY numbers through two constant tables. List
 * entries are handled by arithmetic: a word's place in the first table is its distance from
 * KEY::firstListItem. The other words stand next to their keys in a table that is searched from
 * the front in both directions. Nothing is stored or changed at run time, and the pointers handed
 * out refer to string literals, so they stay valid for the whole run.
 */
#include "tamlin/parameterelement.h"

#include <algorithm>
#include <string_view>

namespace tamlin {
namespace {

// Pairs one key with its word. The table of these is searched by either member, and its order
// counts only where a word occurs twice.
struct KeyWord
{
    KEY key;
    // The exact spelling looked for, which can differ from the enumerator's name: KEY::errorRange
    // has "error_range" and KEY::contentIn has "content-in". It must view a whole literal, because
    // getGlobalKeyStr hands out its data as a null-terminated text.
    std::u16string_view word;
};

// The words of list entries, in the order of their keys. The place in the array is the number, so
// a word may be added only at the end, and only while the key behind the last one is not taken by
// something else.
constexpr std::u16string_view kListWords[] = {
    u"E0000", u"E0001", u"E0002", u"E0003", u"E0004", u"E0005", u"E0006", u"E0007",
    u"E0008", u"E0009", u"E0010", u"E0011", u"E0012", u"E0013", u"E0014", u"E0015",
    u"E0016", u"E0017", u"E0018", u"E0019", u"E0020", u"E0021", u"E0022", u"E0023",
    u"E0024", u"E0025", u"E0026", u"E0027", u"E0028", u"E0029"};

// Of two keys that share a word, the word stands for the earlier one.
constexpr KeyWord kKeyWords[] = {
    {KEY::environment, u"environment"},
    {KEY::cpu, u"cpu"},
    {KEY::module, u"module"},
    {KEY::debug, u"debug"},
    {KEY::config, u"config"},
    {KEY::capabilities, u"capabilities"},
    {KEY::process, u"process"},
    {KEY::source, u"source"},
    {KEY::destination, u"destination"},
    {KEY::filter, u"filter"},
    {KEY::PLAYBACK, u"PLAYBACK"},
    {KEY::ENCODE, u"ENCODE"},
    {KEY::DUMMY, u"DUMMY"},
    {KEY::error, u"error"},
    {KEY::warning, u"warning"},
    {KEY::errorRange, u"error_range"},
    {KEY::warningRange, u"warning_range"},
    {KEY::min, u"min"},
    {KEY::max, u"max"},
    {KEY::scalable, u"scalable"},
    {KEY::formatchanges, u"formatchanges"},
    {KEY::LCC, u"LCC"},
    {KEY::playback, u"playback"},
    {KEY::next, u"next"},
    {KEY::previous, u"previous"},
    {KEY::global, u"global"},
    {KEY::definitions, u"definitions"},
    {KEY::UPDATE, u"UPDATE"},
    {KEY::type, u"type"},
    {KEY::location, u"location"},
    {KEY::audio, u"audio"},
    {KEY::video, u"video"},
    {KEY::audioIn, u"audioIn"},
    {KEY::videoIn, u"videoIn"},
    {KEY::audioOut, u"audioOut"},
    {KEY::videoOut, u"videoOut"},
    {KEY::format, u"format"},
    {KEY::vector, u"vector"},
    {KEY::benchmark, u"benchmark"},
    {KEY::thumbnail, u"thumbnail"},
    {KEY::mediaContent, u"mediaContent"},
    {KEY::audioFormats, u"audioFormats"},
    {KEY::videoFormats, u"videoFormats"},
    {KEY::containerTypes, u"containerTypes"},
    {KEY::locationTypes, u"locationTypes"},
    {KEY::connection, u"connection"},
    {KEY::contentIn, u"content-in"},
    {KEY::contentOut, u"content-out"},
    {KEY::customData, u"custom-data"},
    {KEY::encoder, u"encoder"},
    {KEY::dumpParameters, u"dump_parameters"},
    {KEY::codec, u"codec"},
    {KEY::rate, u"rate"},
    {KEY::samplerate, u"samplerate"},
    {KEY::bitrate, u"bitrate"},
    {KEY::framerate, u"framerate"},
    {KEY::vbr, u"vbr"},
    {KEY::bpp, u"bpp"},
    {KEY::aspect, u"aspect"},
    {KEY::planes, u"planes"},
    {KEY::syncsource, u"syncsource"},
    {KEY::open, u"open"},
    {KEY::connect, u"connect"},
    {KEY::block, u"block"},
    {KEY::channels, u"channels"},
    {KEY::width, u"width"},
    {KEY::height, u"height"},
    {KEY::window, u"window"},
    {KEY::control, u"control"},
    {KEY::duration, u"duration"},
    {KEY::unitsize, u"unitsize"},
    {KEY::size, u"size"},
    {KEY::pitch, u"pitch"},
    {KEY::audioFunction, u"audioFunction"},
    {KEY::videoFunction, u"videoFunction"},
    {KEY::dataTypeIn, u"dataTypeIn"},
    {KEY::dataTypeOut, u"dataTypeOut"},
    {KEY::description, u"description"},
    {KEY::ifacecall, u"ifacecall"},
    {KEY::ifacecallid, u"ifacecallid"},
    {KEY::MMCU, u"MMCU"},
    {KEY::callback, u"callback"},
    {KEY::callbackType, u"callbackType"},
    {KEY::function, u"function"},
    {KEY::resolution, u"resolution"},
    {KEY::progress, u"progress"},
    {KEY::position, u"position"},
    {KEY::percentage, u"percentage"},
    {KEY::status, u"status"},
    {KEY::stop, u"stop"},
    {KEY::pause, u"pause"},
    {KEY::play, u"play"},
    {KEY::hide, u"hide"},
    {KEY::name, u"name"},
    {KEY::container, u"container"},
    {KEY::segment, u"segment"},
    {KEY::metadata, u"metadata"},
    {KEY::chunks, u"chunks"},
    {KEY::sourcepool, u"sourcepool"},
    {KEY::filterpool, u"filterpool"},
    {KEY::CSCs, u"CSCs"},
    {KEY::seekable, u"seekable"},
    {KEY::configurationContext, u"configurationContext"},
    {KEY::funtionContext, u"funtionContext"},
    {KEY::filterFunction, u"filterFunction"},
    {KEY::decodeFunction, u"decodeFunction"},
    {KEY::encodeFunction, u"encodeFunction"},
    {KEY::decomposeFunction, u"decomposeFunction"},
    {KEY::composeFunction, u"composeFunction"},
    {KEY::playbackFunction, u"playbackFunction"},
    {KEY::requestedFunction, u"requestedFunction"},
    {KEY::FAC, u"FAC"},
    {KEY::activateFunction, u"activateFunction"},
    {KEY::enable, u"enable"},
    {KEY::componentHandle, u"component_handle"},
    {KEY::dataType, u"dataType"},
    {KEY::dataTypes, u"dataTypes"},
    {KEY::priority, u"priority"},
    {KEY::artist, u"artist"},
    {KEY::album, u"album"},
    {KEY::albumart, u"albumart"},
    {KEY::albumartsize, u"albumartsize"},
    {KEY::genre, u"genre"},
    {KEY::path, u"path"},
    {KEY::title, u"title"},
    {KEY::year, u"year"},
    {KEY::filesize, u"filesize"},
    {KEY::tracknum, u"tracknum"},
    {KEY::disknumber, u"disknumber"},
    {KEY::composer, u"composer"},
    {KEY::tempo, u"tempo"},
    {KEY::metadataSamplerate, u"samplerate"},
    {KEY::metadataDuration, u"duration"},
    {KEY::picture, u"picture"},
    {KEY::modified, u"modified"},
    {KEY::metadataConfig, u"config"},
    {KEY::createtag, u"createtag"},
    {KEY::save, u"save"},
    {KEY::free, u"free"},
    {KEY::seek, u"seek"},
    {KEY::sync, u"sync"},
    {KEY::pushdata, u"pushdata"},
    {KEY::maxsize, u"maxsize"},
    {KEY::volume, u"volume"},
    {KEY::handle, u"handle"},
    {KEY::bpmValue, u"bpm-value"},
    {KEY::results, u"results"},
    {KEY::toc, u"toc"},
    {KEY::cda, u"cda"},
    {KEY::subtype, u"subtype"},
    {KEY::callbackTypes, u"callbackTypes"},
    {KEY::ListStartNode, u"ListStartNode"},
    {KEY::audioFormat, u"audioFormat"},
    {KEY::audioChannels, u"audioChannels"},
    {KEY::audioSamplerate, u"audioSamplerate"},
    {KEY::audioBlockAlign, u"audioBlockAlign"},
    {KEY::audioSampleDepth, u"audioSampleDepth"},
    {KEY::audioUnitSize, u"audioUnitSize"},
    {KEY::audioBitrate, u"audioBitrate"},
    {KEY::videoBitrate, u"videoBitrate"},
    {KEY::videoFormat, u"videoFormat"},
    {KEY::videoFramerate, u"videoFramerate"},
    {KEY::videoUnitSize, u"videoUnitSize"},
    {KEY::videoWidth, u"videoWidth"},
    {KEY::videoHeight, u"videoHeight"},
    {KEY::videoPitch, u"videoPitch"},
    {KEY::videoScale, u"videoScale"},
    {KEY::videoAspect, u"videoAspect"},
    {KEY::videoBpp, u"videoBpp"},
    {KEY::processTypes, u"processTypes"},
    {KEY::segments, u"segments"},
    {KEY::identifier, u"identifier"},
    {KEY::inputSupport, u"inputSupport"},
    {KEY::outputSupport, u"outputSupport"},
    {KEY::instance, u"instance"},
    {KEY::decode, u"decode"},
    {KEY::encode, u"encode"},
    {KEY::information, u"information"},
};

// The KEY that "E0000" stands for. The keys of the other list words must follow it without a gap,
// since both lookups only add or subtract.
constexpr int kFirstListKey = static_cast<int>(KEY::firstListItem);

} // namespace

// Finds the number of a single word; a dotted path matches nothing, which is why KeyPath::key
// passes its last component only. Upper and lower case differ: "PLAYBACK" and "playback" are two
// keys.
KEY ParameterElement::getGlobalKey(const char16_t* word)
{
    if (!word)
        return KEY::none;
    const std::u16string_view wanted(word);
    // "E0003" is found at index 3 and gives kFirstListKey + 3. The digits are not parsed, so "E3"
    // and "E0030" match nothing here and go on to the second table.
    if (const auto* item = std::ranges::find(kListWords, wanted); item != std::end(kListWords))
        return static_cast<KEY>(kFirstListKey + (item - kListWords));
    // The search stops at the first match, which gives a shared word to the earlier key.
    // Translating KEY::metadataDuration to its word and back therefore ends at KEY::duration.
    const auto* entry = std::ranges::find(kKeyWords, wanted, &KeyWord::word);
    return entry != std::end(kKeyWords) ? entry->key : KEY::none;
}

// Never gives null, so callers may build a text from the result at once.
const char16_t* ParameterElement::getGlobalKeyStr(KEY key)
{
    const int listIndex = static_cast<int>(key) - kFirstListKey;
    // A key below the list range makes the index negative, and one behind it makes it reach the
    // array's size or more; both are left to the second table. For kFirstListKey + 29 the index is
    // 29, the last word, "E0029".
    if (listIndex >= 0 && listIndex < std::ssize(kListWords))
        return kListWords[listIndex].data();
    const auto* entry = std::ranges::find(kKeyWords, key, &KeyWord::key);
    // The placeholder is no entry of either table, so getGlobalKey turns it into KEY::none.
    return entry != std::end(kKeyWords) ? entry->word.data() : u"<UNDEFINED>";
}

} // namespace tamlin

/*
 * Turns the text bodies of server replies into stages, stage ids and lists. A single reply is
 * decoded into named fields, must carry "OK" in ret, and has its fields checked before a result is
 * built. A list body is first cut at its separator by readList, which decodes each piece and hands
 * it to the caller's lambda; ret plays no part there. The functions share no state.
 */
#include "game/sharing/ServerReplies.h"

#include "game/MainStores.h"
#include "game/common/TextSplit.h"
#include "runtime/net/UrlVariables.h"

namespace sharing {

using rt::net::UrlVariables;

namespace {

// A lone "-" fails because nothing is left after the sign, and "--5" fails on its second dash. The
// limit of 9 digits keeps a value within 999999999 either side of 0, which fits a 32-bit int.
bool isCell(std::string_view cell)
{
    if (cell.empty()) return true;
    if (cell.front() == '-') cell.remove_prefix(1);
    if (cell.empty() || cell.size() > 9) return false;
    for (char c : cell) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool isOk(const UrlVariables& v) { return v.get("ret") == std::optional<std::string>("OK"); }

// An absent field and an empty one look the same here; isStageId refuses both, since the length is
// then 0.
std::string field(const UrlVariables& v, std::string_view name) { return v.get(name).value_or(""); }

// The three layers of a reply, each in its text form.
bool layersHaveTheirForm(const UrlVariables& v)
{
    for (const char* layer : {"data", "param1", "param2"}) {
        const auto text = v.get(layer);
        if (!text || !isStageText(*text)) return false;
    }
    return true;
}

// A list reply: at least kMinListRecords pieces between the separators,
// each decoded and read into a record by `read`; nothing when any piece is
// empty (a trailing separator, say), does not decode or does not read.
template <class Record, class Read>
std::optional<std::vector<Record>> readList(std::string_view body, std::string_view separator, Read read)
{
    // The cut comes before any decoding, so a separator inside a value splits the record unless it
    // was percent-encoded.
    const auto pieces = splitAll(body, separator);
    if (pieces.size() < kMinListRecords) return std::nullopt;
    std::vector<Record> list;
    list.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        if (piece.empty()) return std::nullopt;
        const auto v = UrlVariables::decode(piece);
        if (!v) return std::nullopt;
        std::optional<Record> record = read(*v);
        if (!record) return std::nullopt;
        list.push_back(std::move(*record));
    }
    return list;
}

} // namespace

// Plain ranges, unlike std::isalnum, do not depend on the locale.
bool isStageIdChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isStageId(std::string_view text)
{
    if (text.size() != kStageIdLength) return false;
    for (char c : text) {
        if (!isStageIdChar(c)) return false;
    }
    return true;
}

bool isStageText(std::string_view text)
{
    const auto columns = splitAll(text, "kai");
    if (columns.size() != static_cast<std::size_t>(kStageCols)) return false;
    for (std::string_view column : columns) {
        const auto cells = splitAll(column, ",");
        if (cells.size() != static_cast<std::size_t>(kStageRows)) return false;
        for (std::string_view cell : cells) {
            if (!isCell(cell)) return false;
        }
    }
    return true;
}

std::optional<int> readSkin(const std::optional<std::string>& text)
{
    if (!text || text->empty()) return 0;
    // With two characters at most, n cannot pass 99: "07" reads 7, "21" gives 2 * 10 + 1 = 21,
    // "22" is above kSkinCount, and "007" fails on its length alone.
    if (text->size() > 2) return std::nullopt;
    int n = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > kSkinCount) return std::nullopt;
    return n;
}

std::optional<FetchedStage> readStageReply(std::string_view body)
{
    const auto v = UrlVariables::decode(body);
    if (!v || !isOk(*v)) return std::nullopt;
    const std::string hash = field(*v, "hash");
    const auto skin = readSkin(v->get("skin_no"));
    // The test on skin asks whether a number was read, not whether it is 0, so a reply without a
    // skin passes. The layers become grids only after this line has accepted their form.
    if (!isStageId(hash) || !layersHaveTheirForm(*v) || !skin) return std::nullopt;
    return FetchedStage{hash, MainStores::strToArray(field(*v, "data")), MainStores::strToArray(field(*v, "param1")),
                        MainStores::strToArray(field(*v, "param2")), *skin};
}

std::optional<std::string> readUploadReply(std::string_view body)
{
    const auto v = UrlVariables::decode(body);
    if (!v || !isOk(*v)) return std::nullopt;
    std::string hash = field(*v, "hash");
    if (!isStageId(hash)) return std::nullopt;
    return hash;
}

std::optional<std::vector<OfficialRecord>> readOfficialList(std::string_view body)
{
    return readList<OfficialRecord>(body, "@", [](const UrlVariables& v) -> std::optional<OfficialRecord> {
        OfficialRecord r{field(v, "hash"), field(v, "data"), field(v, "param1"), field(v, "param2"),
                         field(v, "skin_no")};
        // readSkin serves only as a check here; its number is dropped.
        if (!isStageId(r.hash) || !layersHaveTheirForm(v) || !readSkin(r.skin_no)) return std::nullopt;
        return r;
    });
}

std::optional<std::vector<NewsPost>> readNewsList(std::string_view body)
{
    return readList<NewsPost>(body, "@%@", [](const UrlVariables& v) -> std::optional<NewsPost> {
        // The fields have been decoded once already, so this is the second pass: "%2541" in the
        // body is "%41" by now and becomes "A".
        auto msg = rt::net::percentDecode(field(v, "msg"));
        if (!msg) return std::nullopt;
        return NewsPost{field(v, "date"), field(v, "hash"), std::move(*msg)};
    });
}

} // namespace sharing

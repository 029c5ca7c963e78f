/*
 * Parses the operator's three text formats. meaningfulLines() first cuts the text into trimmed,
 * numbered lines, and the parsers work on those alone, using field() for "key: value" lines and
 * readGrid() for blocks of cells. The line views point into the caller's text, which must outlive
 * the parsing; the results hold their own copies. A bad line rejects a whole stage file, while a
 * bad news post is dropped alone and the others stay.
 */
#include "server/OperatorFormats.h"

#include <charconv>

#include "server/StageRules.h"

namespace stageserver {

namespace {

struct Line {
    int number;
    std::string_view text; // trimmed
};

// The carriage return goes too, so files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Every line, trimmed, with its number; blank lines and "#" comments left out.
std::vector<Line> meaningfulLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view raw = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Counted before blank and comment lines are dropped, so a message names the line an
        // editor shows.
        ++number;
        const std::string_view t = trim(raw);
        // Only a leading "#" makes a comment; one further in, as in a color value, stays part of
        // the text.
        if (!t.empty() && t.front() != '#') lines.push_back(Line{number, t});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// "key: value" → value, when the line starts with the key and a colon.
std::optional<std::string_view> field(std::string_view line, std::string_view key) {
    // The size test comes first because it keeps line[key.size()] in range. The colon must follow
    // at once: "titles: x" does not match the key "title".
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
        return std::nullopt;
    return trim(line.substr(key.size() + 1));
}

std::optional<int> wholeNumber(std::string_view token) {
    if (token.empty() || token.size() > 10) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), n);
    // The whole token must be used up, so "3x" fails, as does "2147483648", which overflows an
    // int. A leading minus is accepted, a leading plus is not.
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return n;
}

std::string where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// Ten rows of 31 cells after a section header at lines[at].
std::optional<std::vector<std::vector<int>>> readGrid(const std::vector<Line>& lines, std::size_t at, int empty,
                                                      const std::string& name, std::vector<std::string>& problems) {
    // Rows come from the filtered lines, so comments and blank lines may stand between them
    // without counting as rows.
    std::vector<std::vector<int>> rows;
    for (std::size_t r = 1; r <= static_cast<std::size_t>(kRows); ++r) {
        if (at + r >= lines.size()) {
            problems.push_back(where(name, lines[at].number) + "a grid needs 10 rows of 31 cells");
            return std::nullopt;
        }
        const Line& line = lines[at + r];
        std::vector<int> row;
        std::size_t start = 0;
        const std::string_view t = line.text;
        while (start < t.size()) {
            const std::size_t space = t.find_first_of(" \t", start);
            const std::string_view token = t.substr(start, space == std::string_view::npos ? t.npos : space - start);
            // Two separators in a row give an empty token, which is skipped: cells may be lined up
            // with extra spaces.
            if (!token.empty()) {
                const auto n = token == "." ? std::optional<int>(empty) : wholeNumber(token);
                if (!n) {
                    problems.push_back(where(name, line.number) + "\"" + std::string(token) +
                                       "\" is neither \".\" nor a whole number");
                    return std::nullopt;
                }
                row.push_back(*n);
            }
            if (space == std::string_view::npos) break;
            start = space + 1;
        }
        if (row.size() != static_cast<std::size_t>(kColumns)) {
            problems.push_back(where(name, line.number) + "a row holds " + std::to_string(row.size()) +
                               " cells, not 31");
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::optional<OfficialStage> parseOfficialStage(std::string_view text, const std::string& name,
                                                std::vector<std::string>& problems) {
    const std::vector<Line> lines = meaningfulLines(text);
    OfficialStage out;
    std::optional<int> skin;
    bool objects = false;
    const std::vector<std::vector<int>> zeros(kRows, std::vector<int>(kColumns, 0));
    // Both parameter layers start as full grids of zeros, so a file without those sections still
    // yields complete layers. The objects have no such default, which is why a flag records that
    // they were seen.
    out.stage.param1 = out.stage.param2 = stageTextOfRows(zeros);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (const auto v = field(line.text, "id")) {
            if (!isStageId(*v)) {
                problems.push_back(where(name, line.number) + "an id is 32 letters and digits");
                return std::nullopt;
            }
            out.stage.id = std::string(*v);
        } else if (const auto s = field(line.text, "skin")) {
            skin = parseSkin(*s);
            if (!skin || *skin < 1) {
                problems.push_back(where(name, line.number) + "a skin is a number from 1 to 21");
                return std::nullopt;
            }
        } else if (const auto t = field(line.text, "title")) {
            out.title = std::string(*t);
        } else if (line.text == "objects:" || line.text == "param1:" || line.text == "param2:") {
            const bool isObjects = line.text == "objects:";
            // A "." becomes -1 among the objects but 0 in a parameter layer, so a written 0 in the
            // objects is not an empty cell.
            const auto grid = readGrid(lines, i, isObjects ? -1 : 0, name, problems);
            if (!grid) return std::nullopt;
            std::string& layer =
                isObjects ? out.stage.data : (line.text == "param1:" ? out.stage.param1 : out.stage.param2);
            layer = stageTextOfRows(*grid);
            objects = objects || isObjects;
            // Skips the rows just read; the loop's own ++i then leaves the last one. With the
            // header at index 3 the rows are 4 to 13, i becomes 13, and parsing goes on at 14.
            i += kRows;
        } else {
            problems.push_back(where(name, line.number) + "not a line of a stage file: " +
                               std::string(line.text.substr(0, 40)));
            return std::nullopt;
        }
    }
    // Checked only after the last line, since the keys may come in any order. A missing title is
    // accepted and stays empty.
    if (out.stage.id.empty() || !skin || !objects) {
        problems.push_back(name + ": a stage file needs an id, a skin and its objects");
        return std::nullopt;
    }
    out.stage.skin = *skin;
    return out;
}

std::vector<NewsPost> parseNews(std::string_view text, const std::string& name, std::vector<std::string>& problems) {
    std::vector<NewsPost> posts;
    NewsPost post;
    int firstLine = 0;
    // Ends the post gathered so far: stores it or reports it, then starts a blank one. A post with
    // nothing in it is passed over silently, so doubled or trailing "---" lines do no harm.
    auto close = [&] {
        if (post.date.empty() && post.stage.empty() && post.message.empty()) return;
        if (post.date.empty() || !isStageId(post.stage) || post.message.empty()) {
            problems.push_back(where(name, firstLine) +
                               "a post needs a date, the 32-letter id of a stage and a message; left out");
        } else {
            posts.push_back(post);
        }
        post = NewsPost{};
    };
    for (const Line& line : meaningfulLines(text)) {
        if (line.text == "---") {
            close();
            continue;
        }
        // Follows the current line until the post has some content, so a report points at where
        // the post begins.
        if (post.date.empty() && post.stage.empty() && post.message.empty()) firstLine = line.number;
        // Keys count only before the message starts. After that, a line such as "date: tomorrow"
        // is message text, so date and stage must come first.
        if (const auto d = field(line.text, "date"); d && post.message.empty()) {
            post.date = std::string(*d);
        } else if (const auto s = field(line.text, "stage"); s && post.message.empty()) {
            post.stage = std::string(*s);
        } else {
            if (!post.message.empty()) post.message += "<br>";
            post.message += std::string(line.text);
        }
    }
    // The last post needs no "---" after it, so it is closed here.
    close();
    return posts;
}

std::optional<int> parseAdSource(std::string_view text, const std::string& name, std::vector<std::string>& problems) {
    const std::vector<Line> lines = meaningfulLines(text);
    // The text must match exactly, so "01" or a second value line is refused. The digit's distance
    // from '0' is the result: "2" gives 2.
    if (lines.size() == 1 && (lines[0].text == "0" || lines[0].text == "1" || lines[0].text == "2"))
        return lines[0].text[0] - '0';
    problems.push_back(name + ": the ad-source switch is one line holding 0, 1 or 2");
    return std::nullopt;
}

} // namespace stageserver

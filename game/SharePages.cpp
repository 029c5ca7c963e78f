/*
 * Builds the addresses of the site's pages and hands them to the browser. Each share method passes
 * its page's fixed row and the message to open, and address joins them with Main's settings as
 * they stand at that call.
 */
#include "game/SharePages.h"

#include "game/Main.h"
#include "game/common/MyUtil.h"
#include "runtime/net/UrlVariables.h"

namespace {

// The row names a member of Main, not its value, so the flag is read afresh each time a page is
// opened.
constexpr SharePages::Page kLine{"/line.php", "/line_en.php", "line_ins", &Main::line_ins};
constexpr SharePages::Page kFb{"/fb.php", "/fb_en.php", "fb_ins", &Main::fb_ins};
constexpr SharePages::Page kTw{"/tw.php", "/tw_en.php", "tw_ins", &Main::tw_ins};
// The two pages of posts are the same in both languages.
constexpr SharePages::Page kTwSearch{"/tw_search.php", "/tw_search.php", "tw_ins", &Main::tw_ins};
constexpr SharePages::Page kTwUser{"/tw_user.php", "/tw_user.php", "tw_ins", &Main::tw_ins};

} // namespace

void SharePages::_line(const std::string& in_msg) { open(kLine, in_msg); }
void SharePages::_fb(const std::string& in_msg) { open(kFb, in_msg); }
void SharePages::_tw(const std::string& in_msg) { open(kTw, in_msg); }
void SharePages::_tw_search(const std::string& in_msg) { open(kTwSearch, in_msg); }
void SharePages::_tw_user(const std::string& in_msg) { open(kTwUser, in_msg); }

void SharePages::_review() { MyUtil::webOpen(main_.domain + "/api_v1/review.php?app_id=" + std::to_string(main_.appID)); }

std::string SharePages::address(const Page& page, const std::string& in_msg) const
{
    // Any language but Japanese, an unset one too, gets the English page.
    const char* path = main_.storedInt("lang") == 1 ? page.path_jp : page.path_en;
    // The message is percent-encoded so that an & in it arrives as %26 and starts no new query
    // key.
    return main_.siteDomain + path + "?app_id=" + std::to_string(main_.appID) + "&" + page.flagKey + "=" +
           std::to_string(main_.*page.flag) + "&in_msg=" + rt::net::percentEncode(in_msg);
}

void SharePages::open(const Page& page, const std::string& in_msg) { MyUtil::webOpen(address(page, in_msg)); }

std::string hostNameOf(const std::string& address)
{
    std::string rest = address;
    if (const auto scheme = rest.find("://"); scheme != std::string::npos) rest.erase(0, scheme + 3);
    // The path and query go first, or an @ in them would be taken for the end of the user part.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string::npos) rest.erase(0, at + 1);
    // A bracketed IPv6 host holds colons itself, so it ends at its bracket; without a closing one,
    // npos + 1 is 0 and the result is empty.
    if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

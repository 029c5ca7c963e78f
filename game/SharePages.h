#pragma once
#include <string>

#include "game/ServiceHooks.h"

class Main;

// The pages of the game's web site opened in the browser: a stage's share
// pages (in the stored language), the two pages of short-message posts and
// the review page on the API host. Each address is a host setting, the page's
// path and its query: `app_id`, the flag that says whether the social app is
// installed, and the message, percent-encoded.
class SharePages final : public ShareHook {
public:
    explicit SharePages(Main& main) : main_(main) {}

    void _line(const std::string& in_msg) override;
    void _fb(const std::string& in_msg) override;
    void _tw(const std::string& in_msg) override;
    void _tw_search(const std::string& in_msg) override;
    void _tw_user(const std::string& in_msg) override;
    void _review() override;

    // One page of the site host and how it is asked for.
    struct Page {
        const char* path_jp; // when the stored language is Japanese
        const char* path_en; // otherwise
        const char* flagKey; // the query key of the installed-app flag
        int Main::*flag;
    };

private:
    std::string address(const Page& page, const std::string& in_msg) const;
    void open(const Page& page, const std::string& in_msg);

    Main& main_;
};

// The host name alone of a host setting ("https://www.example.org:8080/x"
// gives "www.example.org"): the name the posts of the site are searched by.
std::string hostNameOf(const std::string& address);

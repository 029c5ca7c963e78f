#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/app/Timers.h"
#include "runtime/net/HttpClient.h"

class Main;

// The ad-source check: at start-up the app asks the API host once which
// source of ads to use and writes the answer into `adCheckFlg` of Main (0 own
// pages everywhere, 1 own pages on Japanese devices, 2 as 1 without the
// rectangle). A first request that fails or takes longer than 6 seconds is
// retried every 10 seconds, without limit, until one request gets a reply;
// a retry's 2 reads as 1.
class AdCheck final {
public:
    // Stores the status address and sends the first request at once.
    AdCheck(Main& owner, std::string url);
    ~AdCheck();
    AdCheck(const AdCheck&) = delete;
    AdCheck& operator=(const AdCheck&) = delete;

    void check_start();
    // One retry: each tick of the retry clock.
    void _check_start_loop();

    // The status address, without the cache-buster.
    std::string url;

    static constexpr std::int64_t kTimeoutMs = 6000;
    static constexpr std::int64_t kRetryMs = 10000;

    // The switch a reply holds: its `other` read as a number and matched to
    // 0, 1 or 2 (an empty value counts as 0); nothing for a reply that is no
    // form, lacks `other` or holds another value.
    static std::optional<int> switchOf(std::string_view reply);

private:
    void send(bool retry);
    void answered(const rt::net::HttpReply& reply, bool retry);

    Main& owner_;
    rt::net::RequestId request_ = 0;
    rt::TimerId send_timer = 0; // the retry clock
};

// A text read as a number the lenient way ad servers are read: surrounding
// white space ignored, "" is 0, decimal with fraction and exponent, or hex
// after "0x". Nothing when the text is no number.
std::optional<double> lenientNumber(std::string_view text);

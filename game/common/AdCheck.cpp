/*
 * Asks a status address which ad source to use and stores the answer in Main. The constructor
 * sends the first request, and a failed one starts an interval that keeps sending until a reply
 * arrives. An accepted reply stops that interval, then its form field is decoded and read
 * leniently as a number. One request id and one timer id are kept so that the destructor can end
 * both.
 */
#include "game/common/AdCheck.h"

#include <charconv>
#include <cmath>

#include "game/Main.h"
#include "game/common/AdPageRules.h"
#include "runtime/app/Application.h"

std::optional<double> lenientNumber(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return 0.0;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
    }
    double value = 0;
    // "0x" with no digits is too short for this branch; the decimal one then reads "0", stops at
    // the "x" and returns nothing.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t whole = 0;
        const auto [end, err] = std::from_chars(text.data() + 2, text.data() + text.size(), whole, 16);
        // Both tests matter: the error covers bad digits and values beyond 64 bits, the end
        // pointer covers trailing text such as "0x1g".
        if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        value = static_cast<double>(whole);
    } else {
        // from_chars takes no "inf" or "nan" spelled out as a number of ours.
        if (!(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return std::nullopt;
        const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int> AdCheck::switchOf(std::string_view reply)
{
    const auto vars = rt::net::UrlVariables::decode(reply);
    if (!vars) return std::nullopt;
    const auto other = vars->get("other");
    if (!other) return std::nullopt;
    const auto n = lenientNumber(*other);
    if (!n) return std::nullopt;
    for (int v : {0, 1, 2})
        if (*n == v) return v;
    return std::nullopt;
}

AdCheck::AdCheck(Main& owner, std::string statusUrl) : url(std::move(statusUrl)), owner_(owner) { check_start(); }

AdCheck::~AdCheck()
{
    // The reply handler and the interval both capture this object, so neither may outlive it.
    if (request_ != 0) owner_.http().cancel(request_);
    if (send_timer != 0) owner_.app.clearTimer(send_timer);
}

void AdCheck::check_start() { send(false); }

void AdCheck::_check_start_loop() { send(true); }

void AdCheck::send(bool retry)
{
    rt::net::HttpRequest r;
    r.url = withCacheBuster(url);
    // Every request is closed within its time-out, before the next tick.
    r.timeoutMs = kTimeoutMs;
    request_ = owner_.http().send(std::move(r), [this, retry](rt::net::HttpReply reply) {
        request_ = 0;
        answered(reply, retry);
    });
}

void AdCheck::answered(const rt::net::HttpReply& reply, bool retry)
{
    if (!reply.ok()) {
        // A network or security error and the time-out alike: the first starts
        // the retry clock, a retry waits for the next tick.
        if (!retry) send_timer = owner_.app.setInterval(kRetryMs, [this] { _check_start_loop(); });
        return;
    }
    // An accepted reply ends the retries even if its content gives no switch; adCheckFlg then
    // keeps its value.
    if (send_timer != 0) {
        owner_.app.clearTimer(send_timer);
        send_timer = 0;
    }
    if (const auto v = switchOf(reply.body)) owner_.adCheckFlg = retry && *v == 2 ? 1 : *v;
}

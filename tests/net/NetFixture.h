#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "runtime/app/Application.h"
#include "runtime/net/HttpClient.h"
#include "tests/support/RealTime.h"

// An application on a manual clock with a web client. Replies travel in real
// time over loopback while the clock stands still, so only a test that moves
// the clock makes a time-out fire.
class NetFixture : public testing::Test {
protected:
    NetFixture() {
        auto clock = std::make_unique<rt::ManualClock>();
        clock_ = clock.get();
        app_ = std::make_unique<rt::Application>(std::move(clock), std::make_unique<rt::HeadlessPlatform>(),
                                                 rt::Settings("TEST", {}), rt::DeviceInfo{});
        client_ = std::make_unique<rt::net::HttpClient>(*app_);
    }
    ~NetFixture() override {
        client_.reset();
        app_.reset();
    }

    // Sends and records the one report the request gives.
    rt::net::RequestId send(rt::net::HttpRequest request) {
        return client_->send(std::move(request), [this](rt::net::HttpReply r) {
            ++reports_;
            reply_ = std::move(r);
        });
    }

    // Steps loop passes, the clock standing still, until a report came.
    bool awaitReport() {
        return realtime::until([this] { return reply_.has_value(); }, [this] { app_->step(); });
    }

    rt::net::HttpReply fetch(rt::net::HttpRequest request) {
        reply_.reset();
        send(std::move(request));
        EXPECT_TRUE(awaitReport()) << "no report";
        return reply_.value_or(rt::net::HttpReply{});
    }

    // Real-time pause with loop passes, the clock standing still, where a
    // request hangs on purpose: checks after it can only miss a late arrival.
    void passFor(std::chrono::milliseconds span) {
        realtime::until([] { return false; }, [this] { app_->step(); }, span);
    }

    // Loop passes until the client has nothing in flight, then a few more:
    // a reply it wrongly kept waiting for has come and been reported.
    bool settle() {
        return realtime::settle([this] { return client_->pendingCount() == 0; }, [this] { app_->step(); });
    }

    static rt::net::HttpRequest get(std::string url, std::int64_t timeoutMs = 0) {
        rt::net::HttpRequest r;
        r.url = std::move(url);
        r.timeoutMs = timeoutMs;
        return r;
    }
    static rt::net::HttpRequest post(std::string url, rt::net::UrlVariables vars, std::int64_t timeoutMs = 0) {
        rt::net::HttpRequest r;
        r.method = rt::net::HttpMethod::Post;
        r.url = std::move(url);
        r.variables = std::move(vars);
        r.timeoutMs = timeoutMs;
        return r;
    }

    rt::ManualClock* clock_ = nullptr;
    std::unique_ptr<rt::Application> app_;
    std::unique_ptr<rt::net::HttpClient> client_;
    std::optional<rt::net::HttpReply> reply_;
    int reports_ = 0;
};

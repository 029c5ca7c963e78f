#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "runtime/app/Application.h"
#include "runtime/net/HttpClient.h"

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

    // Steps loop passes, the clock standing still, until a report came (up to
    // ten seconds of real time).
    bool awaitReport() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reply_ && std::chrono::steady_clock::now() < deadline) {
            app_->step();
            if (!reply_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return reply_.has_value();
    }

    rt::net::HttpReply fetch(rt::net::HttpRequest request) {
        reply_.reset();
        send(std::move(request));
        EXPECT_TRUE(awaitReport()) << "no report within ten seconds";
        return reply_.value_or(rt::net::HttpReply{});
    }

    // Real-time pause with loop passes, the clock standing still.
    void passFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            app_->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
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

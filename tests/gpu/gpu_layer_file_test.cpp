/*
 * Checks the contract of LocalFileRequest: load() only queues the work, and a later pass of the
 * application loop sends exactly one answer, either complete or ioError. Each test therefore
 * loads, runs frames and then counts the signals, with Outcome as the tally. Paths are resolved
 * against the application's folder or against one given to the request.
 */
#include <gtest/gtest.h>

#include "gpu_layer_support.h"
#include "runtime/net/LocalFileRequest.h"

using rt::net::LocalFileRequest;

namespace {

struct Outcome {
    int completes = 0;
    int errors = 0;
    std::string message;
};

// The handlers keep a reference to the outcome, so it must outlive any answer the request can
// still send.
void watch(LocalFileRequest& r, Outcome& o) {
    r.complete.connect([&o] { ++o.completes; });
    r.ioError.connect([&o](const std::string& m) {
        ++o.errors;
        o.message = m;
    });
}

} // namespace

TEST(LocalFileRequest, AnswersOnALaterLoopPassWithTheFileText) {
    gpu_layer_test::TempDir dir;
    dir.write("Seet/mono18.xml", "<TextureAtlas/>");
    auto app = gpu_layer_test::makeApp(dir.path().string());
    LocalFileRequest request(*app);
    Outcome o;
    watch(request, o);
    request.load("Seet/mono18.xml");
    EXPECT_TRUE(request.loading());
    EXPECT_EQ(o.completes, 0) << "never inside load()";
    app->runFrames(1);
    EXPECT_EQ(o.completes, 1);
    EXPECT_EQ(o.errors, 0);
    EXPECT_EQ(request.data(), "<TextureAtlas/>");
    EXPECT_FALSE(request.loading());
    app->runFrames(3);
    EXPECT_EQ(o.completes, 1) << "one answer per load";
}

TEST(LocalFileRequest, RefusedAndMissingFilesAnswerWithAnErrorNamingThePath) {
    gpu_layer_test::TempDir dir;
    dir.write("pkg/here.txt", "x");
    dir.write("secret.txt", "outside the package");
    // Both paths to secret.txt lead to a file that exists, so they must be refused for leaving
    // pkg: "Seet/../../secret.txt" goes into Seet, back to pkg and then one above it. The empty
    // path and "Seet" name folders, not files.
    const char* cases[] = {"Seet/mono99.xml", "../secret.txt", "Seet/../../secret.txt", "/etc/passwd", "", "Seet"};
    for (const char* path : cases) {
        SCOPED_TRACE(path);
        // Makes Seet a real folder; otherwise the last case would fail merely as missing.
        dir.write("pkg/Seet/keep.txt", "");
        auto app = gpu_layer_test::makeApp();
        LocalFileRequest request(*app, (dir.path() / "pkg").string());
        Outcome o;
        watch(request, o);
        request.load(path);
        // Even a refusal waits for the loop and isn't reported from inside load().
        EXPECT_EQ(o.errors, 0);
        app->runFrames(1);
        EXPECT_EQ(o.errors, 1);
        EXPECT_EQ(o.completes, 0);
        // The quotes are part of the match, so the empty path still has something to find.
        EXPECT_NE(o.message.find(std::string("\"") + path + "\""), std::string::npos) << o.message;
        EXPECT_TRUE(request.data().empty());
    }
}

TEST(LocalFileRequest, ALoadMadeWhileAnswersAreSentWaitsForTheNextPass) {
    gpu_layer_test::TempDir dir;
    dir.write("a.txt", "A");
    dir.write("b.txt", "B");
    auto app = gpu_layer_test::makeApp(dir.path().string());
    LocalFileRequest first(*app), second(*app);
    std::string seen;
    first.complete.connect([&] {
        seen += first.data();
        // Loading from inside a handler must not extend the pass under way, so "B" may not arrive
        // until the second runFrames.
        second.load("b.txt");
    });
    second.complete.connect([&] { seen += second.data(); });
    first.load("a.txt");
    app->runFrames(1);
    EXPECT_EQ(seen, "A");
    app->runFrames(1);
    EXPECT_EQ(seen, "AB");
}

TEST(LocalFileRequest, ClosedOrDestroyedRequestsSendNothing) {
    gpu_layer_test::TempDir dir;
    dir.write("a.txt", "A");
    auto app = gpu_layer_test::makeApp(dir.path().string());
    Outcome o;
    {
        // Destroyed with its load still pending, before any frame has run.
        LocalFileRequest gone(*app);
        watch(gone, o);
        gone.load("a.txt");
    }
    LocalFileRequest closed(*app);
    watch(closed, o);
    closed.load("a.txt");
    closed.close();
    app->runFrames(2);
    EXPECT_EQ(o.completes + o.errors, 0);
}

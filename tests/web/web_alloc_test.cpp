/*
 * Checks that drawing a page that does not change costs neither a heap allocation nor a second
 * paint.
 */
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include "tests/web/WebFixture.h"

TEST(WebViewAllocations, AFrameShowingAnUnchangedPageAllocatesNothing) {
    ASSERT_TRUE(counting_new::active());
    WebFixture f;
    f.view().setViewPort({160, 0, 640, 100});
    f.view().loadString(R"(<title>Banner</title><body style="background:#123"><b>ステージを作ろう</b> Build a stage
<a href="http://127.0.0.1:1/go">Play</a></body>)");
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    // The first frames may still allocate, so they come before the count is read.
    f.frame();
    f.frame();
    const long long before = counting_new::allocations.load();
    for (int i = 0; i < 10; ++i) f.frame();
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_EQ(f.view().paints(), 1u);
}

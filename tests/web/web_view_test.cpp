/*
 * Drives a web view through a fixture that owns an app, a stage and a manual clock, against a
 * scripted server on the loopback address. A load only starts when it is asked for: its complete
 * or error arrives later, while the fixture pumps, and is added to running counts. So the tests
 * pump until a count reaches the value they expect, often settle so that a surplus event would
 * show, and then read title, location and counts. What is drawn is checked by sampling pixels of a
 * frame in stage coordinates, so a page point is found by adding the port's corner.
 */
#include <gtest/gtest.h>

#include "runtime/display/Stage.h"
#include "tests/web/WebFixture.h"

using rt::web::WebError;

namespace {

// Red, green and blue without alpha, for comparing with sampled pixels. The fills given to the
// stage and to the PNG maker carry alpha in the top byte instead, as in 0xFF00FF00.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A page of one colour over the whole view, with a title.
std::string colourPage(const std::string& title, const std::string& colour) {
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0;background:" + colour +
           "\"><p>" + title + "</p></body></html>";
}

// A page whose top-left 200 by 100 is a link.
std::string linkPage(const std::string& href) {
    // The link has the same green as the button below, so a green pixel alone cannot tell the page
    // from the stage beneath it. The rest of the page is white, and that can.
    return "<html><head><title>links</title></head><body style=\"margin:0\"><a href=\"" + href +
           "\" style=\"display:block;width:200px;height:100px;background:#00ff00\">go</a></body></html>";
}

// A green button over the whole stage, beneath the view, counting one kind of event.
std::shared_ptr<rt::DisplayObject> greenButton(rt::EventType counted, int& count) {
    // The listener keeps a reference to the caller's count, so the count must live as long as
    // events can still reach the button.
    auto button = std::make_shared<rt::DisplayObject>();
    rt::DrawCmd c;
    c.w = 960;
    c.h = 640;
    c.fill = 0xFF00FF00;
    button->graphics.cmds.push_back(c);
    button->addEventListener(counted, [&count](rt::Event&) { ++count; });
    return button;
}

// Press and release land on one point, with no move between them, which is what makes a link under
// that point count as followed.
void tap(rt::Stage& stage, double x, double y) {
    stage.pointerDown(0, x, y);
    stage.pointerUp(0, x, y);
}

} // namespace

TEST(WebView, TitleIsTheTitleTextWithItsSpacesCollapsed) {
    const struct {
        const char* html;
        const char* title;
    } cases[] = {
        {"<title>Sale</title>", "Sale"},
        {"<html><head><title>\n   Big \t sale  \n</title></head></html>", "Big sale"},
        {"<title></title><p>body</p>", ""},
        {"<p>no title at all</p>", ""},
        {"<title>ページが見つかりません</title>", "ページが見つかりません"},
        {"<title>Tom &amp; Jerry &lt;3</title>", "Tom & Jerry <3"},
    };
    WebFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        // One view serves all the cases and its count keeps growing, so each case waits for one
        // more than it started with.
        const int before = f.completes;
        f.view().loadString(c.html);
        EXPECT_EQ(f.completes, before) << "complete is never sent inside the call";
        ASSERT_TRUE(f.pumpUntil([&] { return f.completes == before + 1; }));
        EXPECT_EQ(f.view().title(), c.title);
        EXPECT_EQ(f.view().location(), "about:blank");
    }
    EXPECT_TRUE(f.changing.empty()) << "loads started by code announce no location change";
}

TEST(WebView, LoadsAPageFromTheServerAndKeepsTheAddressAskedFor) {
    WebFixture f;
    MisbehavingServer s;
    s.on("/ad/page.php", html(colourPage("Sale", "#00ff00")));
    // Upper-case scheme and an escape stay exactly as asked.
    const std::string asked =
        "HTTP://127.0.0.1:" + std::to_string(s.port()) + "/ad/page.php?app_id=69&v_no=1.0.0&xram=7%7E";
    // The port covers x from 10 to 310 and y from 20 to 220. That puts (200, 150) inside it, (5,
    // 150) five pixels to its left and (200, 230) ten pixels below it.
    f.view().setViewPort({10, 20, 300, 200});
    ASSERT_TRUE(f.view().loadURL(asked));
    // Read before anything is pumped: the location is the new address as soon as the load is
    // accepted, not when the page comes.
    EXPECT_EQ(f.view().location(), asked);
    EXPECT_TRUE(f.view().loading());
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    EXPECT_EQ(f.view().title(), "Sale");
    EXPECT_EQ(f.view().location(), asked);
    EXPECT_FALSE(f.view().loading());
    EXPECT_EQ(f.errors, 0);
    EXPECT_TRUE(f.changing.empty());
    EXPECT_TRUE(f.changed.empty());
    const auto& frame = f.frame();
    EXPECT_TRUE(near(rgb(frame, 200, 150), kGreen)) << "inside the port";
    EXPECT_TRUE(near(rgb(frame, 5, 150), kWhite)) << "left of the port";
    EXPECT_TRUE(near(rgb(frame, 200, 230), kWhite)) << "below the port";
}

TEST(WebView, AddressesThatCannotBeLoadedAreRefusedAtOnce) {
    WebFixture f;
    // Three schemes that are not fetched, an address without a host, an empty one, one without a
    // scheme, and one with a raw space in its path.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hosts", "javascript:alert(1)", "http://", "", "not a url",
                            "http://127.0.0.1/a b"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(f.view().loadURL(url));
        EXPECT_FALSE(f.view().loading());
    }
    // Settling gives a wrongly queued event time to arrive; without it the zero below would hold
    // even if one were on its way.
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.completes + f.errors, 0) << "a load that never started sends nothing";
}

TEST(WebView, FailedPagesSendOneErrorAndLeaveTheShownPage) {
    MisbehavingServer s;
    s.on("/ok", html(colourPage("First", "#0000ff")));
    // The error page has a body with its own title and colour, so showing it by mistake would
    // change both the title and the pixel checked below.
    s.on("/missing", html(colourPage("Sale", "#ff0000"), 404));
    s.on("/broken", html("", 500));
    s.on("/plain", file("<title>Sale</title>", "text/plain"));
    s.on("/picture", file(solidPng(4, 4, 0xFFFF0000), "image/png"));
    // In UTF-8 the byte E9 opens a three-byte sequence, but a plain "<" follows it, so the text is
    // invalid in the charset the header declares.
    s.on("/garbled", file("<title>caf\xE9</title>", "text/html; charset=utf-8"));
    s.on("/unknown", file("<title>x</title>", "text/html; charset=x-no-such"));
    MisbehavingServer::Behaviour huge;
    huge.kind = MisbehavingServer::Kind::Oversized;
    // Ten bytes over the limit for a page. The case below expects this as a transport error with
    // status 0, although a server did answer.
    huge.bytes = rt::web::PageLoad::kMaxPageBytes + 10;
    huge.contentType = "text/html";
    s.on("/huge", huge);
    s.on("/away", redirect("ftp://127.0.0.1/file"));
    // Redirects to itself, so the load can end only by giving up. The status then reported is that
    // of the redirect, 301.
    s.on("/loop", redirect("/loop", 301));
    const int refusing = MisbehavingServer::refusingPort();

    const struct {
        std::string url;
        WebError::Kind kind;
        int status;
    } cases[] = {
        {s.url("/missing"), WebError::Kind::Status, 404},
        {s.url("/broken"), WebError::Kind::Status, 500},
        {s.url("/plain"), WebError::Kind::ContentType, 200},
        {s.url("/picture"), WebError::Kind::ContentType, 200},
        {s.url("/garbled"), WebError::Kind::Decode, 200},
        {s.url("/unknown"), WebError::Kind::Decode, 200},
        {s.url("/huge"), WebError::Kind::Transport, 0},
        {s.url("/away"), WebError::Kind::Redirect, 302},
        {s.url("/loop"), WebError::Kind::Redirect, 301},
        {"http://127.0.0.1:" + std::to_string(refusing) + "/", WebError::Kind::Transport, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new fixture for each case starts the counts at zero and gives every failure a freshly
        // loaded page to leave alone; the server is shared.
        WebFixture f;
        f.view().setViewPort({0, 0, 100, 100});
        ASSERT_TRUE(f.view().loadURL(s.url("/ok")));
        ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
        // The load is accepted even though it will fail: these faults show only once the server
        // has been asked, so they come as an event and not as a false return.
        ASSERT_TRUE(f.view().loadURL(c.url));
        ASSERT_TRUE(f.pumpUntil([&] { return f.errors == 1; }));
        // Runs on after the first error, so that a second error or a late complete would be caught
        // by the exact counts below.
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(f.errors, 1);
        EXPECT_EQ(f.completes, 1);
        EXPECT_EQ(f.lastError.kind, c.kind) << f.lastError.message;
        EXPECT_EQ(f.lastError.status, c.status);
        EXPECT_EQ(f.view().title(), "First") << "the page shown stays";
        EXPECT_TRUE(near(rgb(f.frame(), 50, 50), kBlue));
        EXPECT_FALSE(f.view().loading());
    }
}

TEST(WebView, ARedirectIsAnnouncedAndTheLocationBecomesItsTarget) {
    WebFixture f;
    MisbehavingServer s;
    // The target is relative and is resolved against the address that redirected, so listeners are
    // told the full address. The route below is registered without the query and still answers it.
    s.on("/ad", redirect("/landing?x=1"));
    s.on("/landing", html(colourPage("Landing", "#00ff00")));
    ASSERT_TRUE(f.view().loadURL(s.url("/ad")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    EXPECT_EQ(f.changing, std::vector<std::string>{s.url("/landing?x=1")});
    EXPECT_EQ(f.changed, std::vector<std::string>{s.url("/landing?x=1")});
    EXPECT_EQ(f.view().location(), s.url("/landing?x=1"));
    EXPECT_EQ(f.view().title(), "Landing");

    // A listener that says no stops the load quietly, where it was.
    f.cancelChanges = true;
    ASSERT_TRUE(f.view().loadURL(s.url("/ad")));
    // The lists still hold the first load's entry, so two entries mean the listener has been asked
    // about the second redirect.
    ASSERT_TRUE(f.pumpUntil([&] { return f.changing.size() == 2; }));
    ASSERT_TRUE(f.settle());
    EXPECT_FALSE(f.view().loading());
    // Still the first load's complete. A refused redirect counts neither as a finished page nor as
    // an error.
    EXPECT_EQ(f.completes, 1);
    EXPECT_EQ(f.errors, 0);
    EXPECT_EQ(f.changed.size(), 1u);
    EXPECT_EQ(f.view().title(), "Landing");
}

TEST(WebView, ALinkPressedInThePageIsACancellableLocationChange) {
    WebFixture f;
    MisbehavingServer s;
    s.on("/ad", html(linkPage("/shop?item=3")));
    s.on("/shop", html(colourPage("Shop", "#0000ff")));
    // With the port's corner at (100, 50) the link covers x from 100 to 300 and y from 50 to 150
    // on the stage. The tap at (150, 80) is page point (50, 30), on the link; (450, 300) is (350,
    // 250), in the port but off the link.
    f.view().setViewPort({100, 50, 400, 300});
    ASSERT_TRUE(f.view().loadURL(s.url("/ad?xram=9")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    f.frame();
    // Taken after the page has loaded, so any rise from here on would be a fetch caused by the
    // press.
    const auto fetchedBefore = s.requestCount();

    f.cancelChanges = true;
    tap(f.app().stage(), 150, 80);
    EXPECT_EQ(f.changing, std::vector<std::string>{s.url("/shop?item=3")}) << "told at once, inside the press";
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(s.requestCount(), fetchedBefore) << "a cancelled link fetches nothing";
    EXPECT_EQ(f.view().location(), s.url("/ad?xram=9"));
    EXPECT_TRUE(f.changed.empty());
    EXPECT_EQ(f.completes, 1);

    // A press outside the link changes nothing.
    tap(f.app().stage(), 450, 300);
    EXPECT_EQ(f.changing.size(), 1u);

    f.cancelChanges = false;
    tap(f.app().stage(), 150, 80);
    // Checked with no pumping in between: an allowed link changes the location within the tap
    // itself, and only the page arrives later.
    EXPECT_EQ(f.changed, std::vector<std::string>{s.url("/shop?item=3")});
    EXPECT_EQ(f.view().location(), s.url("/shop?item=3"));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 2; }));
    EXPECT_EQ(f.view().title(), "Shop");
    EXPECT_TRUE(near(rgb(f.frame(), 300, 200), kBlue));
}

TEST(WebView, ANewLoadDropsTheOldOneAndEverythingItWouldSend) {
    WebFixture f;
    MisbehavingServer s;
    // The slow page answers late, as text/plain, which would be an error.
    auto slow = file("<title>Slow</title>", "text/plain");
    // The delay leaves the second load time to finish first, so an answer to the first would come
    // when the view already shows another page.
    slow.delayMs = 300;
    s.on("/slow", slow);
    s.on("/fast", html(colourPage("Fast", "#00ff00")));
    ASSERT_TRUE(f.view().loadURL(s.url("/slow")));
    ASSERT_TRUE(f.view().loadURL(s.url("/fast")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.completes, 1);
    EXPECT_EQ(f.errors, 0);
    EXPECT_EQ(f.view().title(), "Fast");
    EXPECT_EQ(f.view().location(), s.url("/fast"));

    // stop() drops a load the same way, and a text load replaces a fetch.
    ASSERT_TRUE(f.view().loadURL(s.url("/fast")));
    // Two fetches and a text load are started and each is dropped, the text by the load that
    // follows it. The title would give away only the text load, since the page shown was Fast
    // already; the unchanged count covers the fetches.
    f.view().stop();
    f.view().loadString("<title>Text</title>");
    ASSERT_TRUE(f.view().loadURL(s.url("/fast")));
    f.view().stop();
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.completes, 1);
    EXPECT_EQ(f.view().title(), "Fast");
}

TEST(WebView, TheShownPageStaysUntilTheNextOneIsParsed) {
    WebFixture f;
    MisbehavingServer s;
    s.on("/red", html(colourPage("Red", "#ff0000")));
    s.on("/slow", MisbehavingServer::never());
    f.view().setViewPort({0, 0, 200, 200});
    ASSERT_TRUE(f.view().loadURL(s.url("/red")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    ASSERT_TRUE(f.view().loadURL(s.url("/slow")));
    // The second page never answers, so there is no event to wait for and the test pumps for a
    // fixed time.
    f.pumpFor(50);
    EXPECT_TRUE(near(rgb(f.frame(), 100, 100), kRed));
    EXPECT_EQ(f.view().title(), "Red");
    // Location and shown page part ways during a load: the address is already the new one while
    // title and pixels are still the old page's.
    EXPECT_EQ(f.view().location(), s.url("/slow"));
}

TEST(WebView, PicturesAreDrawnWhenTheyComeAndAHungOneHoldsNothingBack) {
    WebFixture f;
    MisbehavingServer s;
    s.on("/red.png", file(solidPng(40, 30, 0xFFFF0000), "image/png"));
    // The JPEG's colour is given without alpha. Its compression is lossy, which is why its pixel
    // is compared with a wider tolerance of 40.
    s.on("/blue.jpg", file(solidJpeg(40, 30, 0x0000FF), "image/jpeg"));
    s.on("/hung.png", MisbehavingServer::never());
    s.on("/ad", html(R"(<title>Pictures</title><body style="margin:0">
<img src="red.png" style="position:absolute;left:0;top:0">
<img src="/blue.jpg" style="position:absolute;left:50px;top:0;width:80px;height:60px">
<img src="hung.png" width="30" height="30" style="position:absolute;left:150px;top:0">
<div style="position:absolute;left:0;top:100px;width:100px;height:50px;background:url(red.png) repeat-x"></div>
</body>)"));
    // Page point (0, 0) is stage point (100, 100). The JPEG covers x from 150 to 230, and (225,
    // 155) is reached only if it is stretched, as at its own 40 by 30 it would end at (190, 130).
    f.view().setViewPort({100, 100, 400, 200});
    ASSERT_TRUE(f.view().loadURL(s.url("/ad")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; })) << "the hung picture must not hold the page";
    // Everything but the hung picture has come.
    ASSERT_TRUE(f.pumpUntil([&] { return f.client().pendingCount() == 1; }));
    const auto& frame = f.frame();
    EXPECT_TRUE(near(rgb(frame, 120, 115), kRed));
    EXPECT_TRUE(near(rgb(frame, 140, 135), kWhite)) << "the PNG is 40 by 30";
    EXPECT_TRUE(near(rgb(frame, 225, 155), kBlue, 40)) << "the JPEG stretched to 80 by 60";
    EXPECT_TRUE(near(rgb(frame, 265, 115), kWhite)) << "the hung picture shows nothing";
    // Page point (90, 110): the tiles are 40 wide, so this is in the third one, cut off at the
    // box's width of 100. Page row 135 below is 35 into the box, under the 30 rows of the single
    // strip.
    EXPECT_TRUE(near(rgb(frame, 190, 210), kRed)) << "a repeated background picture";
    EXPECT_TRUE(near(rgb(frame, 190, 235), kWhite)) << "repeat-x repeats across only";
}

TEST(WebView, StylesheetsApplyBeforeTheCompleteAndAHungOneIsLeftOut) {
    WebFixture f;
    MisbehavingServer s;
    // The chain is page, base.css, deep/more.css, red.png, each address relative to the sheet that
    // names it: ../red.png in /deep/more.css is /red.png.
    s.on("/base.css", file("@import url(deep/more.css); .a { background: #ff0000; }", "text/css"));
    s.on("/deep/more.css", file(".b { background: url(../red.png); }", "text/css"));
    s.on("/red.png", file(solidPng(8, 8, 0xFFFF0000), "image/png"));
    s.on("/styled", html(R"(<link rel="stylesheet" href="base.css"><title>Styled</title>
<body style="margin:0"><div class="a" style="height:50px"></div><div class="b" style="height:50px"></div></body>)"));
    s.on("/hung.css", MisbehavingServer::never());
    s.on("/waiting", html(R"(<link rel="stylesheet" href="hung.css"><title>Waiting</title>
<body style="margin:0;background:#0000ff"></body>)"));
    f.view().setViewPort({0, 0, 100, 100});
    ASSERT_TRUE(f.view().loadURL(s.url("/styled")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    // The two boxes are 50 high each, so row 25 samples the first and row 75 the second.
    EXPECT_TRUE(near(rgb(f.frame(), 50, 25), kRed)) << "the stylesheet came before the complete";
    // Draws a new frame on each try, because the picture at the end of the chain may arrive after
    // the complete.
    ASSERT_TRUE(f.pumpUntil([&] { return near(rgb(f.frame(), 50, 75), kRed); })) << "an @import inside it too";

    ASSERT_TRUE(f.view().loadURL(s.url("/waiting")));
    f.pumpFor(100);
    EXPECT_EQ(f.completes, 1) << "waits a while for its stylesheet";
    // Moves the fixture's clock past the whole stylesheet wait at once, so the test need not sit
    // through it.
    f.clock().advance(rt::web::PageLoad::kStylesheetWaitMs);
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 2; }));
    EXPECT_EQ(f.view().title(), "Waiting");
    // The blue comes from the page's own style attribute, so it shows that the page is drawn
    // without the missing sheet.
    EXPECT_TRUE(near(rgb(f.frame(), 50, 50), kBlue));
}

TEST(WebView, StylesheetsThatImportEachOtherAreTakenOnce) {
    WebFixture f;
    MisbehavingServer s;
    // This sheet imports itself as well as b.css, which imports it back, and the page links both.
    // Following imports blindly would never end, so reaching the complete is already part of the
    // check.
    s.on("/a.css", file("@import url(b.css); @import url(a.css); .a { background: #ff0000; }", "text/css"));
    s.on("/b.css", file("@import url(/a.css); .b { background: #0000ff; }", "text/css"));
    s.on("/cycle", html(R"(<link rel="stylesheet" href="a.css"><link rel="stylesheet" href="b.css"><title>Cycle</title>
<body style="margin:0"><div class="a" style="height:50px"></div><div class="b" style="height:50px"></div></body>)"));
    f.view().setViewPort({0, 0, 100, 100});
    ASSERT_TRUE(f.view().loadURL(s.url("/cycle")));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    EXPECT_TRUE(near(rgb(f.frame(), 50, 25), kRed));
    EXPECT_TRUE(near(rgb(f.frame(), 50, 75), kBlue));
}

TEST(WebView, JapanesePagesInTheirOwnCharsetsRead) {
    WebFixture f;
    MisbehavingServer s;
    // Here the charset is named only in the page's meta tag, while the next page names it only in
    // the Content-Type header. Both must give the same title.
    s.on("/sjis", file("<html><head><meta charset=\"Shift_JIS\"><title>\x83\x5a\x81\x5b\x83\x8b</title></head></html>",
           "text/html"));
    s.on("/euc", file("<title>\xA5\xBB\xA1\xBC\xA5\xEB</title>", "text/html; charset=EUC-JP"));
    for (const char* path : {"/sjis", "/euc"}) {
        SCOPED_TRACE(path);
        const int before = f.completes;
        ASSERT_TRUE(f.view().loadURL(s.url(path)));
        ASSERT_TRUE(f.pumpUntil([&] { return f.completes == before + 1; }));
        EXPECT_EQ(f.view().title(), "セール");
    }
}

TEST(WebView, JapaneseTextIsDrawnAndWrapsBetweenCharacters) {
    WebFixture f;
    // At 20 px a full-width character takes about 20 pixels, so ten fit in the port's 200. The
    // sentence has 24 characters and no spaces, so it fills three lines only if it may break
    // between characters.
    f.view().setViewPort({0, 0, 200, 300});
    f.view().loadString(R"(<body style="margin:0;font-size:20px">
<p id="x" style="margin:0">日本語のテキストはスペースなしで折り返されます。</p></body>)");
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    const auto& frame = f.frame();
    // Ink on at least three lines of 20 px, none past the port's right edge.
    int inkedLines = 0;
    for (int line = 0; line < 5; ++line) {
        int ink = 0;
        // Samples rows 2 to 19 of each 24-pixel band and counts dark pixels. The packed colour is
        // compared as one number, so red, its highest byte, decides nearly always.
        for (int y = line * 24 + 2; y < line * 24 + 20; ++y)
            for (int x = 0; x < 200; ++x) ink += rgb(frame, x, y) < 0x808080 ? 1 : 0;
        // More than 20 dark pixels are asked for, so a few stray ones do not make a line.
        inkedLines += ink > 20 ? 1 : 0;
    }
    EXPECT_GE(inkedLines, 3);
    for (int y = 0; y < 300; ++y) EXPECT_TRUE(near(rgb(frame, 205, y), kWhite));
}

TEST(WebView, AnUnchangedPageIsNeitherLaidOutNorPaintedAgain) {
    WebFixture f;
    MisbehavingServer s;
    s.on("/red.png", file(solidPng(20, 20, 0xFFFF0000), "image/png"));
    s.on("/ad", html(R"(<title>Banner</title><body style="margin:0"><img src="red.png"> text</body>)"));
    f.view().setViewPort({160, 0, 640, 100});
    ASSERT_TRUE(f.view().loadURL(s.url("/ad")));
    // A picture may come after the complete and cause another layout, so the counts are taken only
    // when no request is left.
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1 && f.client().pendingCount() == 0; }));
    ASSERT_TRUE(f.settle());
    // Does the layout and painting still due, so the counts read next are settled ones.
    f.frame();
    const auto layouts = f.view().layouts(), paints = f.view().paints();
    for (int i = 0; i < 20; ++i) f.frame();
    EXPECT_EQ(f.view().layouts(), layouts);
    EXPECT_EQ(f.view().paints(), paints);
    EXPECT_TRUE(near(rgb(f.frame(), 170, 10), kRed));

    // Moved, it is only copied elsewhere; resized, it is laid out again.
    f.view().setViewPort({100, 200, 640, 100});
    // The same page point as before, (10, 10) in the 20 by 20 picture, now found from the port's
    // new corner.
    EXPECT_TRUE(near(rgb(f.frame(), 110, 210), kRed));
    EXPECT_EQ(f.view().layouts(), layouts);
    EXPECT_EQ(f.view().paints(), paints);
    f.view().setViewPort({100, 200, 600, 500});
    f.frame();
    EXPECT_EQ(f.view().layouts(), layouts + 1);
    EXPECT_EQ(f.view().paints(), paints + 1);
}

TEST(WebView, AHiddenPortDrawsNothingAndTakesNoPresses) {
    WebFixture f;
    auto& stage = f.app().stage();
    // Black is neither the page's white nor the button's green, so bare stage cannot pass for
    // either of them.
    stage.backgroundColor = 0xFF000000;
    int presses = 0;
    stage.addChild(greenButton(rt::EventType::MouseDown, presses));
    f.view().loadString(linkPage("http://127.0.0.1:1/elsewhere"));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));

    const struct {
        const char* what;
        rt::Rect port;
        bool shown;
    } cases[] = {
        {"shown", {160, 0, 640, 100}, true},
        {"parked above the stage", {160, -1000, 640, 100}, false},
        {"empty", {0, 0, 0, 0}, false},
        {"no height", {160, 0, 640, 0}, false},
        {"off to the right", {960, 0, 640, 100}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        f.view().setViewPort(k.port);
        // Presses and announcements start afresh for each case. Cancelling keeps the page in
        // place, so a followed link does not replace it for the cases after.
        presses = 0;
        f.changing.clear();
        f.cancelChanges = true;
        const auto paints = f.view().paints();
        const auto& frame = f.frame();
        EXPECT_EQ(near(rgb(frame, 200, 50), kGreen), true) << "the link, or the button beneath";
        EXPECT_EQ(near(rgb(frame, 600, 50), kWhite), k.shown) << "the page's white, or the button";
        if (!k.shown) {
            EXPECT_EQ(f.view().paints(), paints) << "a hidden page is not painted";
        }
        // The tap goes to exactly one of the two: a shown page announces its link and the button
        // hears nothing, a hidden one leaves the press to the button.
        tap(stage, 200, 50);
        EXPECT_EQ(presses, k.shown ? 0 : 1);
        EXPECT_EQ(f.changing.size(), k.shown ? 1u : 0u);
    }
}

TEST(WebView, APressHeldInThePortStaysWithTheView) {
    WebFixture f;
    auto& stage = f.app().stage();
    int ups = 0;
    stage.addChild(greenButton(rt::EventType::MouseUp, ups));
    f.view().setViewPort({0, 0, 400, 300});
    f.view().loadString(linkPage("http://127.0.0.1:1/x"));
    ASSERT_TRUE(f.pumpUntil([&] { return f.completes == 1; }));
    // Announced links go no further, so the page stays and the list of announcements simply counts
    // the links followed. It is never cleared, which makes the final 1 cover the whole test.
    f.cancelChanges = true;
    // Pressed on the link, dragged off the view and lifted: no link, and the tree hears nothing.
    stage.pointerDown(0, 50, 50);
    stage.pointerMove(0, 600, 500);
    stage.pointerUp(0, 600, 500);
    // The release was over the button, yet it does not hear it: the view that took the press also
    // takes its release, wherever that falls.
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(f.changing.empty());
    // Pressed outside, lifted on the link: the tree's press, not a link.
    stage.pointerDown(0, 600, 500);
    stage.pointerUp(0, 50, 50);
    EXPECT_TRUE(f.changing.empty());
    // Pressed on the link when the app goes to the background, lifted there
    // on the way back: no link; the next press on it follows it as ever.
    stage.pointerDown(0, 50, 50);
    // Leaving the foreground drops the held press, so the release after the return has no press to
    // pair with, even at the same point.
    f.app().sendDeactivate();
    f.app().sendActivate();
    stage.pointerUp(0, 50, 50);
    EXPECT_TRUE(f.changing.empty());
    stage.pointerDown(0, 50, 50);
    stage.pointerUp(0, 50, 50);
    EXPECT_EQ(f.changing.size(), 1u);
}

TEST(WebView, BrokenPagesStillShowWhatTheyCan) {
    WebFixture f;
    f.view().setViewPort({0, 0, 300, 200});
    const char* pages[] = {
        "<html><body><p>unclosed <b><i>tags<table><tr><td>cell",
        "</div></table></p></html><title>late</title>",
        "<img src=><a href=>x</a><link rel=stylesheet href=><img src=\"http://[::1\">",
        "<div style=\"width:-50px;height:99999999px;margin:-1e9px;font-size:1e9px\">huge</div>",
        "<p style=\"color:rgb(300,-2,x);border:9999px solid\">odd styles</p>",
        "<style>@media (max-width:1px){p{color:red}} p::after{content:\"x\"} @import;</style><p>media</p>",
        "<table><tr><td colspan=0 rowspan=-1>a<td colspan=100000>b</table>",
        "\xEF\xBB\xBF<title>bom</title>",
        "",
    };
    for (const char* html : pages) {
        SCOPED_TRACE(html);
        const int before = f.completes;
        // The length is given because the text starts with a NUL, where building from a plain C
        // string would stop. Each page thus carries a NUL and four more characters, and the empty
        // one consists of just these.
        f.view().loadString(std::string(html) + std::string("\0tail", 5));
        ASSERT_TRUE(f.pumpUntil([&] { return f.completes == before + 1; }));
        // Drawing makes the odd sizes and styles go through layout and painting too, not just
        // parsing.
        f.frame();
    }
    EXPECT_EQ(f.errors, 0);
}

TEST(WebView, ClosingTheViewInsideItsOwnEventIsSafe) {
    WebFixture f;
    auto view = f.makeView();
    // The handler lets go of the view while the view is still sending the event, so the sender
    // must not touch its own members once the handler returns.
    view->complete.connect([&] { view.reset(); });
    view->loadString("<title>x</title>");
    ASSERT_TRUE(f.pumpUntil([&] { return view == nullptr; }));

    MisbehavingServer s;
    s.on("/r", redirect("/r2"));
    auto other = f.makeView();
    // The same in the middle of a load: the redirect is being announced and the load would go on
    // afterwards, with its view gone.
    other->locationChanging.connect([&](rt::web::LocationChange&) { other.reset(); });
    ASSERT_TRUE(other->loadURL(s.url("/r")));
    ASSERT_TRUE(f.pumpUntil([&] { return other == nullptr; }));
    // Runs whatever the closed view's load left queued, which must cope with the view no longer
    // being there.
    ASSERT_TRUE(f.settle());
}

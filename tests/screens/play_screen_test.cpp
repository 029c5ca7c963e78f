// The play screen on the manual clock: what it shows, what it writes, the
// popups that end a play and the ways out of them.
#include <gtest/gtest.h>

#include "game/MyGpu/GpuMain.h"
#include "game/Sh.h"
#include "game/SaveSlot.h"
#include "game/Singleton.h"
#include "tests/support/PlayStart.h"
#include "tests/support/TestScreens.h"

namespace {

// The start sits at the left edge and the goal three cells to its right, with floor under both.
// Most tests on this stage never walk it: they call the screen's gameOver and gameClear methods
// directly, so no player movement has to be timed.
const TestStage kShort = stageFromText({"S..G", "#####"});

// Records each ad request as words in the order received. Tests compare the whole list or its
// tail, so a request that is missing, doubled or out of order fails them. Clearing calls before a
// step limits the comparison to what that step sends.
struct AdLog final : AdRequestHook {
    std::vector<std::string> calls;
    void ad_banner_start() override { calls.push_back("banner start"); }
    void ad_banner_stop() override { calls.push_back("banner stop"); }
    void ad_rectan_set() override { calls.push_back("rectan set"); }
    void ad_rectan_start() override { calls.push_back("rectan start"); }
    void ad_rectan_stop() override { calls.push_back("rectan stop"); }
};

// A null container gives null instead of being dereferenced, which lets lookups nest:
// partOf(partOf(s, "test_mc"), "_in") passes a missing outer part on to the inner call. The result
// itself is not checked here, so that is up to the caller.
rt::Clip* partOf(const rt::Container* c, const char* name) { return c ? c->child<rt::Clip>(name) : nullptr; }

// Taps the centre of the object, a press and a release at one point. Both halves matter for the
// popups, whose buttons act on the release.
void pressAndRelease(GameFixture& g, const rt::DisplayObject& o)
{
    const rt::Point c = GameFixture::centreOf(o);
    g.tap(c.x, c.y);
}

// Takes the value as it stands at the call, so a test has to call it again after a step that
// writes. Nothing promises an array before a play has been recorded; callers test is_array() and
// empty() before they read log[0], the entry of the current play.
nlohmann::json history(GameFixture& g) { return g.main().so_log.value("log_array"); }

// Starts the same stage in modes 0, 2 and 1, each in a game of its own so that no history carries
// over from one case to the next. Mode 1 is test play.
TEST(PlayScreen, ShowsTheStageOfTheModeAndWritesTheHistoryOutsideTestPlay)
{
    struct Case {
        int mode;
        const char* lives;
        // Frame of the _in clip inside test_mc: 1 in test play, 2 in the other two modes.
        int modeFrame;
        bool inHistory;
    };
    // Modes 0 and 2 behave alike here: five lives and a history entry. Mode 1 shows endless lives
    // and must leave "abc" out of the history.
    const Case cases[] = {{0, "×5", 2, true}, {2, "×5", 2, true}, {1, "×∞", 1, false}};
    for (const Case& c : cases) {
        GameFixture g;
        ASSERT_TRUE(startPlay(g, kShort, c.mode, "abc")) << c.mode;
        GameScene* s = playScreen(g);
        EXPECT_EQ(s->zan_num_txt->text, c.lives) << c.mode;
        EXPECT_EQ(partOf(partOf(s, "test_mc"), "_in")->currentFrame(), c.modeFrame) << c.mode;
        const auto log = history(g);
        // The && chain stops before log[0] when there is no array or it is empty. For mode 1 the
        // expected value is false, so a missing list passes just as an entry with another hash
        // does.
        EXPECT_EQ(log.is_array() && !log.empty() && log[0]["hash"] == "abc", c.inHistory) << c.mode;
        // Both popups exist from the start of the play and are merely hidden, which is why they
        // can be asked here.
        EXPECT_FALSE(s->clear_user_pop->visible);
        EXPECT_FALSE(s->clear_test_pop->visible);
        for (const char* placeholder : {"block_haikei", "haikei_black", "black1", "dummy", "haikei"})
            EXPECT_FALSE(s->getChildByName(placeholder)) << placeholder;
        // The placeholders put the field's backgrounds in place.
        ASSERT_TRUE(s->gpuMain);
        EXPECT_EQ(s->gpuMain->haikei2->x, 15);
        EXPECT_EQ(s->gpuMain->haikei2->y, 140);
        EXPECT_TRUE(s->gpuMain->ticking()) << "the field runs once the screen has started";
    }
}

// Skins 0, 22 and -3 must all end up as skin 1, while 1 itself shows that a valid number gives the
// same result. The fallback has to reach the music as well as skin_no.
TEST(PlayScreen, ASkinNoStageHasPlaysWithTheFirstSkinAndItsMusic)
{
    for (int skin : {0, 22, -3, 1}) {
        GameFixture g;
        TestStage s = kShort;
        s.skin = skin;
        ASSERT_TRUE(startPlay(g, s)) << skin;
        EXPECT_EQ(playScreen(g)->skin_no, 1) << skin;
        EXPECT_EQ(g.main().mainSoundFlg, 3) << skin;
    }
    // A valid skin other than 1 shows that the music follows the skin and is not fixed. Both
    // expected values are the skin plus 2: skin 1 gives 3, skin 7 gives 9.
    GameFixture g;
    TestStage s = kShort;
    s.skin = 7;
    ASSERT_TRUE(startPlay(g, s));
    EXPECT_EQ(g.main().mainSoundFlg, 9);
}

// Drives a game over in its two steps. gameOver_jizen takes a life and updates the counter, and on
// the last one also hides the back button and starts amo_timer; gameOver then shows the popup.
// Replay has to undo both.
TEST(PlayScreen, TheFifthDeathEndsInTheGameOverPopupAndReplayStartsAfresh)
{
    GameFixture g;
    AdLog ads;
    g.main().adRequests = &ads;
    ASSERT_TRUE(startPlay(g, kShort));
    GameScene* s = playScreen(g);
    // Counts down from five: i = 1 leaves ×4 and i = 4 leaves ×1. The back button stays up as long
    // as a life remains.
    for (int i = 1; i <= 4; ++i) {
        s->gameOver_jizen();
        EXPECT_EQ(s->zan_num_txt->text, "×" + std::to_string(5 - i));
        EXPECT_TRUE(s->back_btn->visible);
    }
    s->gameOver_jizen();
    EXPECT_EQ(s->zan_num, 0);
    EXPECT_EQ(s->zan_num_txt->text, "×0");
    EXPECT_FALSE(s->back_btn->visible);
    EXPECT_TRUE(s->amo_timer->isPlaying());
    // Called directly instead of waiting for amo_timer to run out; the tests with a real player
    // cover that wait.
    s->gameOver();
    rt::Clip* pop = s->clear_user_pop;
    EXPECT_TRUE(pop->visible);
    // A shown popup stands at x 0 and a closed one is moved to x 3000, so its position changes
    // along with its visibility.
    EXPECT_EQ(pop->x, 0);
    EXPECT_EQ(partOf(pop, "title1")->currentFrame(), 2) << "game over";
    EXPECT_TRUE(partOf(pop, "camera_btn")->visible);
    EXPECT_FALSE(partOf(pop, "title2")->visible);
    EXPECT_FALSE(g.main().game_btn->visible);

    // Replay acts on release: a press alone leaves the popup up.
    rt::DisplayObject* replay = pop->getChildByName("replay_btn");
    // The point is worked out once and used for both halves, so the release lands exactly where
    // the press did.
    const rt::Point c = GameFixture::centreOf(*replay);
    g.press(c.x, c.y);
    EXPECT_TRUE(pop->visible);
    g.release(c.x, c.y);
    EXPECT_FALSE(pop->visible);
    EXPECT_EQ(pop->x, 3000);
    EXPECT_EQ(s->zan_num, 5);
    EXPECT_EQ(s->zan_num_txt->text, "×5");
    EXPECT_TRUE(s->back_btn->visible);
    EXPECT_TRUE(g.main().game_btn->visible);
    // The size is checked first because size() - 2 is unsigned and would wrap round on a shorter
    // list. Just the last two calls are pinned: the rectangle goes before the banner comes back.
    ASSERT_GE(ads.calls.size(), 2u);
    EXPECT_EQ(ads.calls[ads.calls.size() - 2], "rectan stop");
    EXPECT_EQ(ads.calls.back(), "banner start");
}

// Twelve deaths, more than the five lives of the other modes, would expose a counter that still
// runs behind the ∞ sign. The number stays at 9999 and the back button is never taken away.
TEST(PlayScreen, TestPlayNeverCountsALifeOff)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, kShort, 1));
    GameScene* s = playScreen(g);
    for (int i = 0; i < 12; ++i) s->gameOver_jizen();
    EXPECT_EQ(s->zan_num, 9999);
    EXPECT_EQ(s->zan_num_txt->text, "×∞");
    EXPECT_TRUE(s->back_btn->visible);
}

// Checks which step does what: gameClear_jizen hides the back button and writes the history entry,
// and gameClear shows the popup. The history is read between the two calls, so a write made by
// gameClear would come too late.
TEST(PlayScreen, AClearRecordsItsTimeInTheHistoryAndOffersTheCameraView)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, kShort, 0, "stage-7"));
    GameScene* s = playScreen(g);
    s->gameClear_jizen();
    EXPECT_FALSE(s->back_btn->visible);
    const auto log = history(g);
    ASSERT_TRUE(log.is_array() && !log.empty());
    EXPECT_EQ(log[0]["hash"], "stage-7");
    EXPECT_EQ(log[0]["clear"], 1);
    // The clear follows directly on the start, yet the recorded time must not be 0.
    EXPECT_GE(log[0]["time"].get<int>(), 1);
    s->gameClear();
    rt::Clip* pop = s->clear_user_pop;
    ASSERT_TRUE(pop->visible);
    EXPECT_EQ(pop->currentFrame(), 1);
    EXPECT_EQ(partOf(pop, "title1")->currentFrame(), 1) << "clear";

    // The camera view is frame 2 of the same popup, not another one. There title2 takes the place
    // of title1, and its frame 1 again means a clear.
    pressAndRelease(g, *pop->getChildByName("camera_btn"));
    EXPECT_EQ(pop->currentFrame(), 2);
    EXPECT_FALSE(partOf(pop, "title1")->visible);
    EXPECT_TRUE(partOf(pop, "title2")->visible);
    EXPECT_EQ(partOf(pop, "title2")->currentFrame(), 1);
    // The replay button is still there in the camera view.
    pressAndRelease(g, *pop->getChildByName("replay_btn"));
    EXPECT_FALSE(pop->visible);
}

// Plays a stage out of a save slot and compares the slot's two version numbers. The upload parts
// and the share parts of the test popup exclude each other: one set shows while the other is
// hidden.
TEST(PlayScreen, TestPlayMarksTheSlotClearedAndOffersTheUploadWhenItIsNewer)
{
    struct Case {
        // The version saved on the device and the version the server has. The upload is offered
        // while the first is higher.
        int saveVer, serverVer;
        bool uploadState;
    };
    // 4 against 2 and 1 against 0 offer the upload; 3 against 3 has nothing new to send, so the
    // share buttons show instead.
    const Case cases[] = {{4, 2, true}, {3, 3, false}, {1, 0, true}};
    for (const Case& c : cases) {
        GameFixture g;
        Main& m = g.main();
        // The slot number and the slot's contents are set before startPlay. The TestStage passed
        // there is left empty, and the skin checked afterwards, 4, is the slot's own.
        m.testSlotNo = 12;
        SaveSlot slot = m.slot(12);
        slot.setLayers(kShort.no, kShort.p1, kShort.p2);
        slot.set_skin_no(4);
        slot.set_save_ver(c.saveVer);
        slot.set_server_ver(c.serverVer);
        slot.set_hash("0123abcd");
        ASSERT_TRUE(startPlay(g, TestStage{}, 1));
        GameScene* s = playScreen(g);
        EXPECT_EQ(s->skin_no, 4) << "the slot's skin";
        EXPECT_EQ(s->slotNo, 12);
        s->gameClear_jizen();
        EXPECT_FALSE(history(g).is_array() && !history(g).empty()) << "test play writes no history";
        s->gameClear();
        // This slot object was taken before the play, so the check relies on SaveSlot reading the
        // stored value and not a copy made back then. A clear stores the save version that was
        // played, for instance 4 in the first case.
        EXPECT_EQ(slot.clear_ver(), c.saveVer);
        ClearTestPop* pop = s->clear_test_pop;
        ASSERT_TRUE(pop->visible);
        EXPECT_EQ(pop->x, 0);
        EXPECT_FALSE(s->clear_user_pop->visible);
        EXPECT_EQ(pop->getChildByName("server_btn")->visible, c.uploadState);
        EXPECT_EQ(pop->getChildByName("msg3")->visible, c.uploadState);
        // These parts need a stage the server already has in its current version, so their
        // expected state is the opposite of the upload button's.
        for (const char* part : {"msg4", "msg5", "url_open_btn", "line_btn", "fb_btn", "tw_btn"})
            EXPECT_EQ(pop->getChildByName(part)->visible, !c.uploadState) << part;
        // Frame 1 goes with the upload offer, frame 2 with the share buttons.
        EXPECT_EQ(pop->msg2->currentFrame(), c.uploadState ? 1 : 2);
        EXPECT_FALSE(pop->send_pop->visible);
        EXPECT_EQ(s->stageId(), "0123abcd");
    }
}

TEST(PlayScreen, UploadSendsTheTestedSlotAndShowsItsProgress)
{
    // Stands in for the uploader and keeps the arguments of the last call. It leaves the outcome
    // callback uncalled, so the progress clip stays on the frame the button press put it on.
    struct UploadLog final : SlotUploadHook {
        int calls = 0;
        std::string id;
        int slot = -1, skin = -1;
        void _regist_data(const std::string&, const nlohmann::json&, const nlohmann::json&, const nlohmann::json&,
                          const std::string& stageId, int slotNo, int skin_no,
                          std::function<void(UploadOutcome)>) override
        {
            ++calls;
            id = stageId;
            slot = slotNo;
            skin = skin_no;
        }
    };
    // Declared before the fixture and therefore destroyed after it; the scene builder and the
    // screen hold a bare pointer or reference to it.
    UploadLog upload;
    GameOptions o;
    // The builder has to be replaced before the first frame so that the Game screen, when
    // startPlay opens it, is made with the upload link in place.
    o.beforeFirstFrame = [&upload](Main& m) {
        m.setSceneBuilder(Screen::Game, [&upload](int no, Main& main) -> ScenePtr {
            PlayScreenLinks links;
            links.upload = &upload;
            return std::make_shared<GameScene>(no, main, links);
        });
    };
    GameFixture g(o);
    Main& m = g.main();
    m.testSlotNo = 3;
    // Just the one layer and a save version are set. The slot gets no skin, and the upload is
    // expected to carry skin 1.
    m.slot(3).setLayers(kShort.no, nullptr, nullptr);
    m.slot(3).set_save_ver(2);
    ASSERT_TRUE(startPlay(g, TestStage{}, 1));
    GameScene* s = playScreen(g);
    s->gameClear_jizen();
    s->gameClear();
    pressAndRelease(g, *s->clear_test_pop->getChildByName("server_btn"));
    EXPECT_EQ(upload.calls, 1);
    EXPECT_EQ(upload.id, "") << "a slot never uploaded has no stage id";
    EXPECT_EQ(upload.slot, 3);
    EXPECT_EQ(upload.skin, 1);
    EXPECT_TRUE(s->clear_test_pop->send_pop->visible);
    EXPECT_EQ(s->clear_test_pop->send_pop->currentFrame(), 1);
    // A failure leaves the button usable for another try.
    s->clear_test_pop->send_pop->gotoAndStop(3);
    // The recorder reports no outcome, so the progress clip was put on frame 3 by hand. The second
    // press must reach the uploader again and bring the clip back to frame 1.
    pressAndRelease(g, *s->clear_test_pop->getChildByName("server_btn"));
    EXPECT_EQ(upload.calls, 2);
    EXPECT_EQ(s->clear_test_pop->send_pop->currentFrame(), 1);
}

// Five deaths and gameOver bring up the popup that holds the share buttons. Each link is built
// from the host.site setting, and the id given to startPlay comes out as its in_msg value.
TEST(PlayScreen, ShareButtonsUseTheStageIdOfTheMode)
{
    GameOptions o;
    o.settings["host.site"] = "https://www.zelvo.example";
    GameFixture g(o);
    ASSERT_TRUE(startPlay(g, kShort, 2, "shared-9"));
    GameScene* s = playScreen(g);
    for (int i = 0; i < 5; ++i) s->gameOver_jizen();
    s->gameOver();
    // Pressed in the order of the expected list, which is compared as a whole. An extra page
    // opened by one press would fail the test too.
    for (const char* b : {"line_btn", "fb_btn", "tw_btn"}) pressAndRelease(g, *s->clear_user_pop->getChildByName(b));
    const std::string site = "https://www.zelvo.example";
    EXPECT_EQ(g.browser().opened(), (std::vector<std::string>{
                                        site + "/line_en.php?app_id=69&line_ins=0&in_msg=shared-9",
                                        site + "/fb_en.php?app_id=69&fb_ins=0&in_msg=shared-9",
                                        site + "/tw_en.php?app_id=69&tw_ins=0&in_msg=shared-9",
                                    }));
}

// Each mode has one screen to return to: 0 goes to DefList, 1 to Sakusei and 2 to Pre. Both ways
// out are tried for each, the back button during play and the button on the popup after a clear.
TEST(PlayScreen, BackLeavesForTheScreenThatStartedThePlay)
{
    struct Case {
        int mode;
        const char* opened;
        bool fromPopup;
    };
    const Case cases[] = {{0, "DefList", false}, {1, "Sakusei", false}, {2, "Pre", false},
                          {0, "DefList", true},  {1, "Sakusei", true},  {2, "Pre", true}};
    for (const Case& c : cases) {
        auto log = std::make_shared<ScreenLog>();
        GameOptions o;
        // Probes take the place of the three possible target screens and log when they are built,
        // so the test can tell which one opened without running the real screens.
        o.beforeFirstFrame = [log](Main& m) { installProbes(m, {Screen::DefList, Screen::Sakusei, Screen::Pre}, log); };
        GameFixture g(o);
        ASSERT_TRUE(startPlay(g, kShort, c.mode));
        GameScene* s = playScreen(g);
        if (c.fromPopup) {
            s->gameClear_jizen();
            s->gameClear();
            // Test play ends in clear_test_pop and the other modes in clear_user_pop, and the way
            // back has a different name in each.
            rt::Container* pop = c.mode == 1 ? static_cast<rt::Container*>(s->clear_test_pop) : s->clear_user_pop;
            pressAndRelease(g, *pop->getChildByName(c.mode == 1 ? "backSakusei" : "back_jisakuSelect"));
        } else {
            pressAndRelease(g, *s->back_btn);
        }
        // Exactly one build: a press that opened the screen twice would fail as well.
        EXPECT_EQ(log->count(std::string("build ") + c.opened), 1) << c.mode << c.fromPopup;
        EXPECT_FALSE(g.main().gameScene) << "the play screen is gone";
        EXPECT_FALSE(g.main().game_btn->visible) << "the pad goes with it";
    }
}

// The change from banner to rectangle can come at two moments, when the countdown ends or when the
// popup shows. Language and adCheckFlg decide which, and the two moments are checked apart by
// clearing the log between them.
TEST(PlayScreen, PopupsSwitchTheAdsByLanguageAndAdSource)
{
    struct Case {
        const char* lang;
        int adCheckFlg;
        bool atPopup;     // banner off, rectangle on when the popup shows
        bool atCountdown; // ... when the countdown ends
    };
    // Japanese with flag 1 switches at the popup, English with flag 1 at the end of the countdown.
    // For English, flag 0 moves it to the popup and flag 2 does it at both.
    const Case cases[] = {
        {"ja", 1, true, false}, {"en", 1, false, true}, {"en", 0, true, false}, {"en", 2, true, true}};
    for (const Case& c : cases) {
        GameOptions o;
        o.settings["device.language"] = c.lang;
        GameFixture g(o);
        AdLog ads;
        g.main().adRequests = &ads;
        g.main().adCheckFlg = c.adCheckFlg;
        ASSERT_TRUE(startPlay(g, kShort));
        GameScene* s = playScreen(g);
        // Drops the requests made while the play started, so the next comparison sees just what
        // the clear sends.
        ads.calls.clear();
        s->gameClear_jizen();
        EXPECT_EQ(ads.calls, (std::vector<std::string>{"rectan set"})) << c.lang << c.adCheckFlg;
        ads.calls.clear();
        // The countdown runs from frame 2 to its stop on frame 48.
        g.frames(45);
        EXPECT_TRUE(ads.calls.empty()) << c.lang << c.adCheckFlg;
        // From frame 2, the 45 frames before this reach 47 and one more reaches 48, where the clip
        // stops. Nothing may be sent earlier, so the switch is tied to that very frame.
        g.frames(1);
        EXPECT_FALSE(s->amo_timer->isPlaying());
        const std::vector<std::string> switched{"banner stop", "rectan start"};
        // Compares the result of the comparison with the flag: where false is expected, the log
        // merely has to differ from this exact pair.
        EXPECT_EQ(ads.calls == switched, c.atCountdown) << c.lang << c.adCheckFlg;
        ads.calls.clear();
        s->gameClear();
        EXPECT_EQ(ads.calls == switched, c.atPopup) << c.lang << c.adCheckFlg;
    }
}

// Leaves by the back button in the middle of a play and checks that the field no longer ticks and
// its monoArray has been emptied.
TEST(PlayScreen, LeavingStopsTheFieldTheAdsAndTheSounds)
{
    auto log = std::make_shared<ScreenLog>();
    GameOptions o;
    o.beforeFirstFrame = [log](Main& m) { installProbes(m, {Screen::DefList}, log); };
    GameFixture g(o);
    AdLog ads;
    g.main().adRequests = &ads;
    ASSERT_TRUE(startPlay(g, kShort));
    GpuMain* gpu = playScreen(g)->gpuMain;
    ASSERT_TRUE(gpu);
    EXPECT_TRUE(gpu->ticking());
    ads.calls.clear();
    pressAndRelease(g, *playScreen(g)->back_btn);
    EXPECT_FALSE(gpu->ticking());
    EXPECT_TRUE(gpu->monoArray->empty());
    // Both kinds of ad are stopped, even though no popup came up in this play to start the
    // rectangle.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner stop", "rectan stop"}));
}

// Parts with text carry both languages as frames, 1 for Japanese and 2 for English. The progress
// clip of the test popup works differently: there are two clips, and send_pop points at the one
// for the language.
TEST(PlayScreen, TheLanguagePartsShowTheStoredLanguage)
{
    for (const auto& [lang, frame] : {std::pair{"ja", 1}, std::pair{"en", 2}}) {
        GameOptions o;
        o.settings["device.language"] = lang;
        GameFixture g(o);
        ASSERT_TRUE(startPlay(g, kShort));
        GameScene* s = playScreen(g);
        for (const char* part : {"headerTitle", "back_btn", "time_label", "test_mc"})
            EXPECT_EQ(partOf(s, part)->currentFrame(), frame) << part;
        for (const char* part : {"msg4", "msg5", "url_open_btn", "back_jisakuSelect", "replay_btn"})
            EXPECT_EQ(partOf(s->clear_user_pop, part)->currentFrame(), frame) << part;
        EXPECT_EQ(s->clear_test_pop->send_pop, partOf(s->clear_test_pop, frame == 1 ? "send_pop_jp" : "send_pop_en"));
        EXPECT_TRUE(s->clear_test_pop->msg2->visible);
    }
}

// Every text drawn under a node as it shows now (hidden parts left out).
void shownTexts(const rt::DisplayObject& o, std::vector<std::string>& into)
{
    // Stops at a hidden node without looking at its children, so a visible child of a hidden popup
    // adds nothing.
    if (!o.visible) return;
    // Text reaches the screen in two ways, as draw commands in a node's graphics and as TextField
    // nodes, and both have to be collected.
    for (const rt::DrawCmd& cmd : o.graphics.cmds)
        if (cmd.kind == rt::DrawCmd::Kind::Text) into.push_back(cmd.text);
    if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) into.push_back(field->text);
    // Walks down depth first and appends to the same list; a node that is no container ends the
    // branch.
    if (const rt::Container* c = o.asContainer())
        for (const auto& child : c->children()) shownTexts(*child, into);
}

bool hasLatinLetter(const std::string& text)
{
    // Looks for ASCII letters alone. Digits and signs pass, so a counter such as ×5 is fine in
    // either language.
    for (unsigned char ch : text)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
    return false;
}

// Kana and kanji: their UTF-8 lead bytes 0xE3 to 0xE9 (U+3000 to U+9FFF).
bool hasJapanese(const std::string& text)
{
    // The bytes are read as unsigned because a signed char would be negative here and never reach
    // 0xE3. Continuation bytes run from 0x80 to 0xBF and cannot match. The ∞ sign is E2 88 9E,
    // just below the range, so ×∞ does not count as Japanese.
    for (unsigned char ch : text)
        if (ch >= 0xE3 && ch <= 0xE9) return true;
    return false;
}

// Collects each text showing on the play screen and the pad and looks for letters of the other
// language: Latin ones under Japanese, kana and kanji under English. Numbers and signs are allowed
// in both.
TEST(PlayScreen, EveryTextOfThePlayAndThePadIsInTheStoredLanguage)
{
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        GameOptions o;
        o.settings["device.language"] = lang;
        GameFixture g(o);
        ASSERT_TRUE(startPlay(g, kShort, 1));
        std::vector<std::string> texts;
        shownTexts(*playScreen(g), texts);
        shownTexts(*padOf(g), texts);
        // Guards against an empty pass: if the walk found hardly any text, the loop below would
        // have nothing to object to.
        ASSERT_GT(texts.size(), 5u);
        for (const std::string& t : texts) EXPECT_FALSE(std::string(lang) == "ja" ? hasLatinLetter(t) : hasJapanese(t)) << t;
    }
}

// Puts a finger on each pad button in turn, lets the popup come up under it and then lifts it at
// the same point. The press belongs to the pad, so the lift must not count as a press of whatever
// popup button lies there.
TEST(PlayScreen, AFingerLeftOnThePadLiftsOverNoButtonOfTheClosingPanel)
{
    for (int mode : {1, 2}) {
        for (int button = 1; button <= 3; ++button) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", pad button " + std::to_string(button));
            GameFixture g;
            // Test play takes its stage from a slot, so one is filled first; mode 2 is given the
            // stage directly.
            if (mode == 1) {
                g.main().testSlotNo = 3;
                SaveSlot slot = g.main().slot(3);
                slot.setLayers(kShort.no, kShort.p1, kShort.p2);
                slot.set_save_ver(1);
            }
            ASSERT_TRUE(startPlay(g, mode == 1 ? TestStage{} : kShort, mode));
            GameScene* s = playScreen(g);
            const rt::Point at = padCentre(*padOf(g), button);
            // Goes to the stage directly, not through tap(), because the finger has to stay down
            // while the popup opens.
            g.app().stage().pointerDown(2, at.x, at.y);
            s->gameClear_jizen();
            s->gameClear();
            g.app().stage().pointerUp(2, at.x, at.y);
            const rt::DisplayObject* panel = mode == 1 ? static_cast<rt::DisplayObject*>(s->clear_test_pop)
                                                       : s->clear_user_pop;
            // Replay would have moved the panel away and the back button would have left the
            // screen; this check and the next rule out both.
            EXPECT_TRUE(panel->visible && panel->x == 0) << "the panel stays";
            EXPECT_EQ(playScreen(g), s);
        }
    }
}

// The frame depends on the mode alone and the wording on the language too. Modes 0 and 2 share a
// mark, test play has its own.
TEST(PlayScreen, TheModeMarkNamesTheModeInTheStoredLanguage)
{
    struct Case {
        const char* lang;
        int mode;
        int modeFrame;
        const char* text;
    };
    const Case cases[] = {
        {"ja", 1, 1, "テストプレイ"}, {"ja", 0, 2, "チャレンジ"}, {"ja", 2, 2, "チャレンジ"},
        {"en", 1, 1, "TEST PLAY"},   {"en", 0, 2, "CHALLENGE"},  {"en", 2, 2, "CHALLENGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " mode " + std::to_string(c.mode));
        GameOptions o;
        o.settings["device.language"] = c.lang;
        GameFixture g(o);
        ASSERT_TRUE(startPlay(g, kShort, c.mode, "abc"));
        rt::Clip* in = partOf(partOf(playScreen(g), "test_mc"), "_in");
        ASSERT_TRUE(in);
        EXPECT_EQ(in->currentFrame(), c.modeFrame);
        std::vector<std::string> texts;
        // Reads the text drawn by the clip as it stands on its current frame. Comparing the whole
        // list also catches a second label drawn on top.
        for (const rt::DrawCmd& cmd : in->graphics.cmds)
            if (cmd.kind == rt::DrawCmd::Kind::Text) texts.push_back(cmd.text);
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
    }
}

} // namespace

namespace {

// Tries both buttons that act on release, with the game sent away and brought back between the
// press and the release. Leaving has to cancel the press, while a full tap afterwards must still
// work.
TEST(PlayScreen, APopupButtonHeldWhenTheGameLeavesDoesNotActOnItsLift)
{
    // The popup's buttons act on release: a player who holds one, switches
    // away and lets go on coming back never chose it.
    for (const char* button : {"replay_btn", "back_jisakuSelect"}) {
        SCOPED_TRACE(button);
        GameFixture g;
        ASSERT_TRUE(startPlay(g, kShort));
        GameScene* s = playScreen(g);
        s->gameClear_jizen();
        s->gameClear();
        rt::Clip* pop = s->clear_user_pop;
        ASSERT_TRUE(pop->visible);
        const rt::Point at = GameFixture::centreOf(*pop->getChildByName(button));
        g.press(at.x, at.y);
        g.awayAndBack();
        g.release(at.x, at.y);
        // Gives a delayed reaction ten frames to show itself before the popup is checked.
        g.frames(10);
        EXPECT_EQ(playScreen(g), s) << "still on the play screen";
        EXPECT_TRUE(pop->visible) << "the popup still asks";
        // Pressed and let go on it, it acts as ever.
        g.tap(at.x, at.y);
        g.frames(10);
        EXPECT_TRUE(!pop->visible || playScreen(g) != s);
    }
}

// With device.touch at 0 the screen sets pcflg and the pad's touch handlers stay off; the mouse
// then works the button clips themselves. Frame 1 of hidari_btn and migi_btn is the normal look,
// frame 2 the pressed one.
TEST(PlayScreen, WithoutTouchEventsThePadButtonsTakeTheMouse)
{
    GameOptions o;
    o.settings["device.touch"] = "0";
    GameFixture g(o);
    ASSERT_TRUE(startPlay(g, kShort));
    GameScene* s = playScreen(g);
    BtnKernel3* pad = padOf(g);
    EXPECT_EQ(s->pcflg, 1);
    EXPECT_FALSE(pad->listening()) << "the pad's touch handlers are off";
    rt::Stage& stage = g.app().stage();
    // Pad buttons are numbered 1 for left, 2 for right and 3 for jump, here and in the tests
    // below.
    const rt::Point left = padCentre(*pad, 1), right = padCentre(*pad, 2), up = padCentre(*pad, 3);

    // A mouse passing over a button does not press it.
    stage.hover(left.x, left.y);
    EXPECT_EQ(s->hidari_btn->currentFrame(), 1);
    // Pointer id 0 is the mouse; the finger tests use other ids.
    stage.pointerDown(0, left.x, left.y);
    EXPECT_EQ(s->hidari_btn->currentFrame(), 2);
    // Held and slid across: the press moves with it.
    stage.pointerMove(0, right.x, right.y);
    EXPECT_EQ(s->hidari_btn->currentFrame(), 1);
    EXPECT_EQ(s->migi_btn->currentFrame(), 2);
    stage.pointerUp(0, right.x, right.y);
    EXPECT_EQ(s->migi_btn->currentFrame(), 1);

    // Jump shows its press by the visibility of its down picture, not by a frame of a button clip.
    stage.pointerDown(0, up.x, up.y);
    EXPECT_TRUE(pad->downOf(3)->visible);
    stage.pointerUp(0, up.x, up.y);
    EXPECT_FALSE(pad->downOf(3)->visible);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pad->statsArray[i], 0) << "touch states stay untouched";
}

// The counterpart without any setting: touch is the default, so pcflg is 0 and the pad listens.
TEST(PlayScreen, OnATouchDeviceThePadTakesTheFingers)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, kShort));
    EXPECT_EQ(playScreen(g)->pcflg, 0);
    EXPECT_TRUE(padOf(g)->listening());
}

} // namespace

// The whole game with its own player, steered through the pad.
namespace {

// Holds a finger (touch id) on pad button i.
void hold(GameFixture& g, int id, int button)
{
    // The finger stays down after this returns. Different ids act as separate fingers, which is
    // how a test holds two buttons at once.
    const rt::Point p = padCentre(*padOf(g), button);
    g.app().stage().pointerDown(id, p.x, p.y);
}

// Needs the id that was passed to hold(), since the stage tells fingers apart by it.
void lift(GameFixture& g, int id, int button)
{
    const rt::Point p = padCentre(*padOf(g), button);
    g.app().stage().pointerUp(id, p.x, p.y);
}

// Start on the left, the goal three cells to the right.
const TestStage kWalkToGoal = stageFromText({"S..G", "#######"});
// Start over a pit: every life falls out.
const TestStage kPit = stageFromText({"S", ".......######"});

// Plays from the first press to the clear popup and on into a replay, with the countdown running
// by itself. No gameClear method is called from here; reaching the goal has to set it all off.
TEST(PlayScreenWithPlayer, ThePadWalksThePlayerToTheGoalAndTheClearPopupFollows)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, kWalkToGoal, 0, "goal-stage"));
    GameScene* s = playScreen(g);
    Sh* sh = playerOf(g);
    ASSERT_TRUE(sh);
    EXPECT_EQ(s->coin_all_txt->text, "0");
    const int startX = sh->getX();
    hold(g, 11, 2);
    // The back button disappears at the moment of the clear, well before the popup, so it marks
    // the frame on which the goal was reached. The limit of 60 frames keeps a blocked player from
    // hanging the test.
    const int toGoal = g.framesUntil([&] { return !s->back_btn->visible; }, 60);
    ASSERT_GT(toGoal, 0) << "the goal is reached";
    EXPECT_GT(sh->getX(), startX);
    // A goal inside the first second records a clear time of 1.
    const auto log = history(g);
    ASSERT_TRUE(log.is_array() && !log.empty());
    EXPECT_EQ(log[0]["hash"], "goal-stage");
    EXPECT_EQ(log[0]["clear"], 1);
    EXPECT_EQ(log[0]["time"], 1);
    // The popup comes on the 73rd frame after the goal.
    EXPECT_EQ(g.framesUntil([&] { return s->clear_user_pop->visible; }, 100), 73);
    EXPECT_FALSE(g.main().game_btn->visible);
    EXPECT_EQ(partOf(s->clear_user_pop, "title1")->currentFrame(), 1);
    // The finger comes up over the popup, where the hidden pad cannot hear it.
    lift(g, 11, 2);

    // Replay on release: back at the start with the clock reset and the pad up.
    pressAndRelease(g, *s->clear_user_pop->getChildByName("replay_btn"));
    EXPECT_FALSE(s->clear_user_pop->visible);
    EXPECT_TRUE(g.main().game_btn->visible);
    // The same player object is asked before and after, so replay puts the existing player back at
    // its start.
    EXPECT_EQ(sh->getX(), startX);
    EXPECT_EQ(s->time_txt->text, "00:01");
    // The finger was lifted while the pad was hidden. If the pad still took right as held, the
    // player would move off within these ten frames.
    g.frames(10);
    EXPECT_EQ(sh->getX(), startX) << "no button is held after the replay";
    // A new finger and a second run to the goal show that the replayed stage is in full working
    // order.
    hold(g, 12, 2);
    EXPECT_GT(g.framesUntil([&] { return !s->back_btn->visible; }, 60), 0) << "the replayed stage clears again";
}

// Lets the player fall by itself and notes each change of the life counter, so the order of the
// numbers and the time of the popup are both observed from outside.
TEST(PlayScreenWithPlayer, FiveFallsEndInTheGameOverPopupAfterTheLongPause)
{
    GameFixture g;
    ASSERT_TRUE(startPlay(g, kPit));
    GameScene* s = playScreen(g);
    std::vector<std::string> shown;
    int popupAt = -1, lastDeathAt = -1;
    // Goes one frame at a time to catch the exact frames of the last death and the popup. The
    // limit of 2000 ends the loop if the popup never comes.
    for (int f = 1; f <= 2000 && popupAt < 0; ++f) {
        g.frames(1);
        // A value is noted just when it changes; empty() is asked first because back() needs an
        // element. For the same reason lastDeathAt keeps the first frame that shows ×0.
        if (shown.empty() || shown.back() != s->zan_num_txt->text) {
            shown.push_back(s->zan_num_txt->text);
            if (shown.back() == "×0") lastDeathAt = f;
        }
        if (s->clear_user_pop->visible) popupAt = f;
    }
    ASSERT_GT(popupAt, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"×5", "×4", "×3", "×2", "×1", "×0"}));
    // The same 73 frames as between the goal and the clear popup.
    EXPECT_EQ(popupAt - lastDeathAt, 73) << "the long pause after the last death";
    EXPECT_EQ(partOf(s->clear_user_pop, "title1")->currentFrame(), 2) << "game over";
    EXPECT_FALSE(s->back_btn->visible);
    EXPECT_FALSE(g.main().game_btn->visible);
    pressAndRelease(g, *s->clear_user_pop->getChildByName("replay_btn"));
    EXPECT_EQ(s->zan_num_txt->text, "×5");
    EXPECT_TRUE(s->back_btn->visible);
}

// The same pit as above, but played from a slot in mode 1, where a fall must lead to a new start
// each time and never to a popup.
TEST(PlayScreenWithPlayer, TestPlayRespawnsAfterEveryFall)
{
    GameFixture g;
    Main& m = g.main();
    m.testSlotNo = 8;
    m.slot(8).setLayers(kPit.no, nullptr, nullptr);
    ASSERT_TRUE(startPlay(g, TestStage{}, 1));
    GameScene* s = playScreen(g);
    Sh* sh = playerOf(g);
    int lives = 0;
    bool wasDead = false;
    for (int f = 0; f < 1500; ++f) {
        g.frames(1);
        // Counts the change into the dead state, not the frames spent in it: delFlg can stay 1 for
        // many frames and still makes one fall.
        if (sh->delFlg == 1 && !wasDead) ++lives;
        wasDead = sh->delFlg == 1;
    }
    // Eight is beyond the five lives of the other modes, so the play has outlasted the point where
    // those would end.
    EXPECT_GE(lives, 8) << "many falls";
    EXPECT_FALSE(s->clear_user_pop->visible);
    EXPECT_FALSE(s->clear_test_pop->visible);
    EXPECT_EQ(s->zan_num_txt->text, "×∞");
    EXPECT_TRUE(s->back_btn->visible);
}

// The slot starts with version 6 saved and version 5 cleared, so a clear has visible work to do:
// it raises the cleared version from 5 to 6.
TEST(PlayScreenWithPlayer, TestPlayOfASlotMarksItsVersionCleared)
{
    GameFixture g;
    Main& m = g.main();
    m.testSlotNo = 40;
    SaveSlot slot = m.slot(40);
    slot.setLayers(kWalkToGoal.no, kWalkToGoal.p1, kWalkToGoal.p2);
    slot.set_save_ver(6);
    slot.set_clear_ver(5);
    ASSERT_TRUE(startPlay(g, TestStage{}, 1));
    GameScene* s = playScreen(g);
    hold(g, 4, 2);
    // The limit of 200 frames covers both the walk to the goal and the long pause before the
    // popup.
    ASSERT_GT(g.framesUntil([&] { return s->clear_test_pop->visible; }, 200), 0);
    EXPECT_EQ(slot.clear_ver(), 6);
    EXPECT_TRUE(s->clear_test_pop->getChildByName("server_btn")->visible) << "newer than the server";
    // A replay keeps the clear version written.
    lift(g, 4, 2);
    pressAndRelease(g, *s->clear_test_pop->getChildByName("replay_btn"));
    // Replay starts the stage again but must not take back the clear already recorded.
    EXPECT_EQ(slot.clear_ver(), 6);
}

// The level is wide and flat, so nothing but the two held buttons moves the player. Left and jump
// come from separate fingers and must not displace each other.
TEST(PlayScreenWithPlayer, TwoFingersOnLeftAndJumpBothAct)
{
    const TestStage open = stageFromText({"..........S", "###############################"});
    GameFixture g;
    ASSERT_TRUE(startPlay(g, open));
    Sh* sh = playerOf(g);
    ASSERT_TRUE(sh);
    g.frames(3);
    const int x0 = sh->getX(), y0 = sh->getY();
    hold(g, 21, 1);
    hold(g, 22, 3);
    int highest = y0;
    for (int i = 0; i < 10; ++i) {
        g.frames(1);
        // Y grows downward, so the top of the jump is the smallest value seen. It is tracked per
        // frame because the player may already be falling again by the end.
        highest = std::min(highest, sh->getY());
    }
    EXPECT_LT(sh->getX(), x0) << "walked left";
    EXPECT_LT(highest, y0) << "jumped";
    // The jump button was held for all ten frames, yet that counts as a single jump.
    EXPECT_EQ(sh->jampPlayNum, 1) << "one press, one count";
}

// Left goes down first and right second, with both fingers still on the pad. The pad then shows
// just right as pressed, in line with the way the player moves.
TEST(PlayScreenWithPlayer, LeftAndRightHeldTogetherMoveRight)
{
    const TestStage open = stageFromText({"..........S", "###############################"});
    GameFixture g;
    ASSERT_TRUE(startPlay(g, open));
    Sh* sh = playerOf(g);
    g.frames(3);
    const int x0 = sh->getX();
    hold(g, 31, 1);
    hold(g, 32, 2);
    g.frames(5);
    EXPECT_GT(sh->getX(), x0);
    EXPECT_FALSE(padOf(g)->downOf(1)->visible);
    EXPECT_TRUE(padOf(g)->downOf(2)->visible);
}

// Runs once with a finger and once with the mouse, because the two reach the player by different
// ways and each has to let go when the game is left.
TEST(PlayScreenWithPlayer, ADirectionHeldWhenTheGameLeavesLetsGoAndThePlayerStops)
{
    // Held on right when the game goes to the background, by a finger on the
    // pad or by the mouse on the right button: back in the game the player
    // comes to rest with the button up, although the finger never lifted.
    const TestStage open = stageFromText({"S", "###############################"});
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "a finger on the pad" : "the mouse on the pad's button");
        GameOptions o;
        if (!touch) o.settings["device.touch"] = "0";
        GameFixture g(o);
        ASSERT_TRUE(startPlay(g, open));
        GameScene* s = playScreen(g);
        Sh* sh = playerOf(g);
        ASSERT_TRUE(sh);
        const rt::Point right = padCentre(*padOf(g), 2);
        // The id decides what the stage takes the pointer for: 0 is the mouse, 41 a finger.
        const int id = touch ? 41 : 0;
        const int start = sh->getX();
        g.app().stage().pointerDown(id, right.x, right.y);
        g.frames(8);
        const int walked = sh->getX();
        ASSERT_GT(walked, start);
        g.awayAndBack();
        // The player may slide on a little after the return. Forty frames let it come to rest, and
        // twenty more with the same x prove that it stands.
        g.frames(40);
        const int rest = sh->getX();
        g.frames(20);
        EXPECT_EQ(sh->getX(), rest) << "the player stands";
        // Bounds the slide, so a player who kept walking for a while before stopping would not
        // pass.
        EXPECT_LT(rest - walked, 120) << "stopped soon after the return";
        // The hold is kept in several places: the player's own flag, the pad's down picture, the
        // button clip and the pad's state array. One left set would show a held button or start
        // the walk again.
        EXPECT_EQ(sh->btnMigiStat, 0);
        EXPECT_FALSE(padOf(g)->downOf(2)->visible);
        EXPECT_EQ(s->migi_btn->currentFrame(), 1) << "the button shows its normal look";
        EXPECT_EQ(padOf(g)->myStatsArray[2], 0);
        // The finger's lift, when it comes, changes nothing; a new press walks again.
        g.app().stage().pointerUp(id, right.x, right.y);
        g.frames(5);
        EXPECT_EQ(sh->getX(), rest);
        // Uses the same id again, so the cancelled press must not leave that pointer blocked.
        g.app().stage().pointerDown(id, right.x, right.y);
        g.frames(8);
        EXPECT_GT(sh->getX(), rest);
    }
}

// The mouse version of the walk to the goal: the button clip has to feed the player the same right
// flag as the pad does.
TEST(PlayScreenWithPlayer, WithoutTouchEventsTheMouseWalksThePlayerToTheGoal)
{
    GameOptions o;
    o.settings["device.touch"] = "0";
    GameFixture g(o);
    ASSERT_TRUE(startPlay(g, kWalkToGoal));
    GameScene* s = playScreen(g);
    Sh* sh = playerOf(g);
    ASSERT_EQ(s->pcflg, 1);
    const rt::Point right = padCentre(*padOf(g), 2);
    g.press(right.x, right.y);
    // Set by the press itself, before any frame has run.
    EXPECT_EQ(sh->btnMigiStat, 1);
    ASSERT_GT(g.framesUntil([&] { return !s->back_btn->visible; }, 100), 0) << "the goal is reached";
    // The button is let go after the goal, in the pause before the popup; the flag must still be
    // cleared then, and the popup must still come.
    g.release(right.x, right.y);
    EXPECT_EQ(sh->btnMigiStat, 0);
    EXPECT_GT(g.framesUntil([&] { return s->clear_user_pop->visible; }, 100), 0);
}

} // namespace

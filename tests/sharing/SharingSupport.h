#pragma once
// The game against a stage server on loopback: the operator's files of the
// server's data folder, and the stages and slots the tests send.
#include <filesystem>
#include <string>

#include "game/Main.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/TestStage.h"

// The id of the official stage numbered n of the test files: 32 letters and digits.
std::string officialId(int n);
// Writes official stages 1 to `count` into the data folder (official/*.stage,
// in order), each a short walk to the goal with skin n.
void writeOfficialStages(const std::filesystem::path& data, int count);
// Writes `count` news posts, post n naming official stage n.
void writeNews(const std::filesystem::path& data, int count);

// Game settings whose sharing and site hosts name `base`; with `api`, the
// API host too (the install ping, but also the ads' pages, whose views lie
// over the screens once loaded).
GameOptions hostsAt(const std::string& base, bool api = false);

// A stage the player clears by holding right: the start, three cells and the goal.
TestStage walkStage(int skin = 3);

// Save slot N holding the stage (31 columns of 21 cells as the editor keeps
// them), saved `saveVer` times and cleared, with a real PNG as its picture.
void fillSlot(Main& main, int slotNo, const TestStage& stage, int saveVer);

// Opens the preview screen from the home screen and waits for it to start.
bool openPreview(GameFixture& g);
// The popup of the preview screen in the stored language (null when none).
rt::Clip* prePopup(GameFixture& g);
// The frame the preview screen's popup shows, 0 when it is hidden.
int prePopupFrame(GameFixture& g);

// Holds the right button until the play screen's clear popup shows; the
// frames taken, or -1.
int walkToClear(GameFixture& g);

#pragma once
// Stages for tests, tools and benchmarks, drawn as text or placed cell by cell.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/StageGrid.h"

// The three layers of a 31 x 10 stage and its skin: every cell empty (-1,
// parameters 0) until something is put there.
struct TestStage {
    StageGrid no = makeGrid(kStageCols, kStageRows, -1);
    StageGrid p1 = makeGrid(kStageCols, kStageRows, 0);
    StageGrid p2 = makeGrid(kStageCols, kStageRows, 0);
    int skin = 1;

    // Puts object number `no` at column c, row r, with its stored parameters.
    void put(int c, int r, StageCell no, StageCell p1 = 0, StageCell p2 = 0);
};

// A stage drawn as rows of text, top row first, one character a cell:
//
//   .  empty          #  block          S  start          G  goal
//   o  coin           K  key            X  deadly block   A  spike (up)
//   ~  water          H  ladder         W  warp           ^  spring
//   B  breakable      ?  hidden block   <  conveyor       >  conveyor (right)
//   T  coin switch    F  flying item    U  shoe item      P  poison item
//   M  cure item      N  cushion        [n]  object number n, any integer
//
// Fewer than ten rows stand on the bottom of the field: the last row given is
// row 9, so {".S", "#####"} is a start on a floor. A row shorter than 31
// cells is empty beyond its end. Throws std::invalid_argument, naming the row
// and column, for a character outside the legend, a bad [n], a row of more
// than 31 cells or more than ten rows.
TestStage stageFromText(const std::vector<std::string>& rows, int skin = 1);

// One placed object: column, row, number and the two stored parameters.
struct TestCell {
    int c, r;
    StageCell no;
    StageCell p1 = 0;
    StageCell p2 = 0;
};
// A stage of the given cells, for objects whose parameters matter.
TestStage stageOf(std::initializer_list<TestCell> cells, int skin = 1);

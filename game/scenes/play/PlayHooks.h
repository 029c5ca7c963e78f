#pragma once
#include <string>

#include "game/StageGrid.h"

class Main;

// The upload of a tested slot to the stage server. The reply later shows
// frame 2 (uploaded) or 3 (failed) on the test popup's progress message and,
// on success, switches the popup to its uploaded state.
class StageUploadHook {
public:
    virtual ~StageUploadHook() = default;
    virtual void _regist_data(const std::string& actionDomain, const StageGrid& haitiNo, const StageGrid& haitiPram1,
                              const StageGrid& haitiPram2, const std::string& stageId, Main& main, int slotNo,
                              int skin_no) = 0;
};

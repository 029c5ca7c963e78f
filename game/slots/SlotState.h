#pragma once

class SaveSlot;

// Where a save slot stands, from its counters S (save_ver), C (clear_ver)
// and V (server_ver). The editor's badges and the slot cards show it.
enum class SlotState {
    Empty,         // never saved (S = 0), or erased
    NotCleared,    // edited since the last cleared test play (S > C)
    ClearedNewer,  // cleared, and newer than what the server holds (V < C)
    OnServer,      // cleared, and the server holds this version
};

// The first state whose condition holds. Counters that no event makes (a
// negative S from a damaged store) count as an empty slot, so every slot is
// in exactly one state.
constexpr SlotState slotState(int S, int C, int V)
{
    if (S <= 0) return SlotState::Empty;
    if (S > C) return SlotState::NotCleared;
    if (V < C) return SlotState::ClearedNewer;
    return SlotState::OnServer;
}

SlotState slotState(const SaveSlot& slot);

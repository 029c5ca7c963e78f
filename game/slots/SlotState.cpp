/*
 * Feeds a slot's three stored counters to the header's constexpr rule.
 */
#include "game/slots/SlotState.h"

#include "game/SaveSlot.h"

SlotState slotState(const SaveSlot& slot) { return slotState(slot.save_ver(), slot.clear_ver(), slot.server_ver()); }

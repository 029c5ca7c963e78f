#pragma once

class MainStores;

// Erases save slot N (the slot browser's confirmed delete): its stage id,
// counters and layers are cleared and flushed, and its thumbnail file is
// deleted if there is one. The skin number stays, for the next stage made
// in the slot.
void eraseSlot(MainStores& stores, int slotNo);

/*
 * Clears a slot in the store, flushes, then removes its picture.
 */
#include "game/slots/SlotErase.h"

#include "game/MainStores.h"
#include "game/slots/SlotThumbnail.h"

void eraseSlot(MainStores& stores, int slotNo)
{
    stores.slot(slotNo).erase();
    stores.so.flush();
    SlotThumbnail::remove(slotNo);
}

/*
 * Turns a slot number and a value name into a LocalStore key and passes reads and writes through
 * it: getters go by value(), setters by set(). The layers can be replaced as values by setLayers()
 * or shared as live objects by shareLayers() and adoptLayers(). Changes wait for a flush of the
 * store, which erase() asks for itself.
 */
#include "game/SaveSlot.h"

#include "game/StageGrid.h"
#include "runtime/store/LocalStore.h"
#include "runtime/store/PrivateFiles.h"

std::string SaveSlot::key(int slotNo, std::string_view name)
{
    // key(12, "no") gives "slot12no". The names used here start with a letter, so the digits of
    // the slot number end unambiguously.
    std::string k = "slot" + std::to_string(slotNo);
    k += name;
    return k;
}

const nlohmann::json& SaveSlot::value(std::string_view name) const { return so_.value(key(slotNo_, name)); }

int SaveSlot::intValue(std::string_view name) const { return cellInt(value(name), 0); }

void SaveSlot::set(std::string_view name, nlohmann::json v) { so_.set(key(slotNo_, name), std::move(v)); }

const nlohmann::json& SaveSlot::no() const { return value("no"); }
const nlohmann::json& SaveSlot::pram1() const { return value("pram1"); }
const nlohmann::json& SaveSlot::pram2() const { return value("pram2"); }

void SaveSlot::setLayers(nlohmann::json no, nlohmann::json pram1, nlohmann::json pram2)
{
    set("no", std::move(no));
    set("pram1", std::move(pram1));
    set("pram2", std::move(pram2));
}

int SaveSlot::skin_no() const { return intValue("skin_no"); }
int SaveSlot::save_ver() const { return intValue("save_ver"); }
int SaveSlot::clear_ver() const { return intValue("clear_ver"); }
int SaveSlot::server_ver() const { return intValue("server_ver"); }
void SaveSlot::set_skin_no(int v) { set("skin_no", v); }
void SaveSlot::set_save_ver(int v) { set("save_ver", v); }
void SaveSlot::set_clear_ver(int v) { set("clear_ver", v); }
void SaveSlot::set_server_ver(int v) { set("server_ver", v); }

std::string SaveSlot::hash() const
{
    const nlohmann::json& v = value("hash");
    if (v.is_string()) return v.get<std::string>();
    // An id stored as a number comes back as its JSON text, 123 as "123".
    if (v.is_number()) return v.dump();
    return "";
}

void SaveSlot::set_hash(const std::string& id) { set("hash", id); }

SaveSlot::LayerHandles SaveSlot::shareLayers()
{
    return LayerHandles{so_.share(key(slotNo_, "no")), so_.share(key(slotNo_, "pram1")),
                        so_.share(key(slotNo_, "pram2"))};
}

void SaveSlot::adoptLayers(const LayerHandles& layers)
{
    so_.adopt(key(slotNo_, "no"), layers.no);
    so_.adopt(key(slotNo_, "pram1"), layers.pram1);
    so_.adopt(key(slotNo_, "pram2"), layers.pram2);
}

bool SaveSlot::holdsLayers(const LayerHandles& layers)
{
    const LayerHandles stored = shareLayers();
    // Compares pointers, so equal layers in separate objects do not count. Without the null test,
    // empty handles would match an empty slot.
    return layers.no && stored.no == layers.no && stored.pram1 == layers.pram1 && stored.pram2 == layers.pram2;
}

std::string SaveSlot::thumbnailName(int slotNo) { return "slotImg" + std::to_string(slotNo) + ".png"; }

void SaveSlot::erase()
{
    // The values are overwritten with null, which the getters then read as 0, "" or a missing
    // layer.
    for (const char* name : {"hash", "save_ver", "clear_ver", "server_ver", "no", "pram1", "pram2"}) set(name, nullptr);
    // Flushed before the deletion, so a failure there cannot leave the old layers in storage.
    so_.flush();
    rt::PrivateFiles::remove(thumbnailName());
}

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {
class LocalStore;
}

// One of the 200 save slots as the main store keeps it, under keys made of
// "slot", the slot number in decimal and the name of the value:
//   "slot<N>no", "slot<N>pram1", "slot<N>pram2"  the three stored layers
//   "slot<N>skin_no"                              skin, 0 when never chosen
//   "slot<N>save_ver", "slot<N>clear_ver",
//   "slot<N>server_ver"                           the version counters
//   "slot<N>hash"                                 stage id of the last upload
// Every reader and writer of a slot goes through this view, so the keys are
// spelled in one place. The view holds no state of its own: it reads and
// writes the store at once, and a change reaches storage with the store's
// next flush.
class SaveSlot final {
public:
    SaveSlot(rt::LocalStore& store, int slotNo) : so_(store), slotNo_(slotNo) {}

    int slotNo() const { return slotNo_; }
    // The key of one value of slot N: "slot" + N + name.
    static std::string key(int slotNo, std::string_view name);

    // The stored layers, lists of 31 columns of 21 cells; null when the slot
    // was never saved (or was erased).
    const nlohmann::json& no() const;
    const nlohmann::json& pram1() const;
    const nlohmann::json& pram2() const;
    void setLayers(nlohmann::json no, nlohmann::json pram1, nlohmann::json pram2);

    // The editor works on the stored layers in place. The three layers as
    // the store's own objects (null handles when the slot holds none): a
    // change through a handle is written by the store's next flush.
    struct LayerHandles {
        std::shared_ptr<nlohmann::json> no, pram1, pram2;
    };
    LayerHandles shareLayers();
    // Makes the caller's three objects the stored layers themselves, as the
    // first save of a new slot does.
    void adoptLayers(const LayerHandles& layers);
    // Whether these objects are the stored layers (not copies of them).
    bool holdsLayers(const LayerHandles& layers);

    // Integers as stored; a missing or unreadable value reads 0.
    int skin_no() const;
    int save_ver() const;
    int clear_ver() const;
    int server_ver() const;
    void set_skin_no(int v);
    void set_save_ver(int v);
    void set_clear_ver(int v);
    void set_server_ver(int v);

    // The stage id as text ("" when the slot was never uploaded).
    std::string hash() const;
    void set_hash(const std::string& id);

    // The private file of the slot's thumbnail, "slotImg" + N + ".png".
    static std::string thumbnailName(int slotNo);
    std::string thumbnailName() const { return thumbnailName(slotNo_); }

    // Empties the slot: the layers, the counters and the stage id go, the
    // store is flushed and the thumbnail file is deleted. The skin stays for
    // the next stage made in the slot. Throws rt::FileError when the file
    // cannot be deleted (the store is already flushed then).
    void erase();

private:
    const nlohmann::json& value(std::string_view name) const;
    int intValue(std::string_view name) const;
    void set(std::string_view name, nlohmann::json v);

    rt::LocalStore& so_;
    int slotNo_;
};

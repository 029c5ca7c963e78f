#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/MyGpu/MyClip.h"
#include "game/MyGpu/PictureSource.h"

class SpriteSheet;

// The frames of every object kind and of the player, one list per object
// number, made once and shared by every object of that number for the run.
class TextureMasta final {
public:
    static constexpr int kSlots = 100;

    // Fills every slot of shipped pictures at once and starts the five atlas
    // loads; atlasDone runs once all five have arrived, with the first
    // failure's message (naming the file), or an empty text when all loaded.
    TextureMasta(const PictureSource& pictures, const TextLoader& loader,
                 std::function<void(const std::string& error)> atlasDone = {});
    ~TextureMasta();
    TextureMasta(const TextureMasta&) = delete;
    TextureMasta& operator=(const TextureMasta&) = delete;

    // Slot by object number; null for numbers outside 0..99 and empty slots.
    std::array<MyClip::FrameList, kSlots> monoTextures;
    MyClip::FrameList frames(int no) const;

    // Called by a sheet when its file has arrived (or failed).
    void sheetDone(int arrNo, MyClip::FrameList frames, const std::string& error);

    int atlasesPending() const { return pending_; }
    const std::string& atlasError() const { return error_; }

private:
    std::vector<std::unique_ptr<SpriteSheet>> sheets_;
    std::function<void(const std::string&)> atlasDone_;
    int pending_ = 0;
    std::string error_;
};

// One atlas load: the sheet picture, its description file and the prefix of
// the frames it gives to one slot.
class SpriteSheet final {
public:
    SpriteSheet(TextureMasta& textureMasta, int arrNo, rt::BitmapPtr bitmapData, std::string seetName,
                std::string texName);
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // Requests the description; the slot is filled when it arrives.
    void load(const TextLoader& loader);

    rt::gpu::TexturePtr texture;
    const std::string& seetName() const { return seetName_; }

    // Frames of the sheet whose names begin with prefix, in name order.
    static MyClip::FrameList framesFrom(const rt::gpu::TexturePtr& sheet, const std::string& xml,
                                        const std::string& prefix, const std::string& sourceName);

private:
    void arrived(std::optional<std::string> text, const std::string& reason);

    TextureMasta& masta_;
    int arrNo_;
    std::string seetName_;
    std::string texName_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~SpriteSheet() { *alive_ = false; }
};

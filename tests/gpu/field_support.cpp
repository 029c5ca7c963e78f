/*
 * Builds play fields for the tests without shipped files or a real layer. A Field makes its root
 * from testServices(), emits the stage signal and answers the queued atlas reads, so its frame
 * lists are ready when the constructor returns. After that, build() lays out a stage, and ofKind()
 * and at() search the registry. The services keep the address of the FakePackage, so the package
 * must stay in place as long as they are used.
 */
#include "tests/gpu/field_support.h"

#include <cstdio>

namespace fieldtest {

std::string atlasXml(const std::string& prefix, int frames)
{
    std::string xml = "<TextureAtlas imagePath=\"sheet.png\">\n";
    for (int i = 0; i < frames; ++i) {
        char num[16];
        // Zero padding keeps name order equal to frame order: 0010 sorts after 0009, where 10
        // would sort before 9.
        std::snprintf(num, sizeof num, "%04d", i + 1);
        xml += "  <SubTexture name=\"" + prefix + num + "\" x=\"" + std::to_string(30 * i) +
               "\" y=\"0\" width=\"30\" height=\"30\"/>\n";
    }
    return xml + "</TextureAtlas>\n";
}

std::map<std::string, std::string> shippedAtlases()
{
    return {
        {"Seet/mono18.xml", atlasXml("動く床：左向き", 8)},
        {"Seet/mono19.xml", atlasXml("動く床：右向き", 8)},
        {"Seet/mono21.xml", atlasXml("マグマ", 13)},
        {"Seet/mono40.xml", atlasXml("追加：ワープ", 8)},
        {"Seet/mono42.xml", atlasXml("追加：水", 21)},
    };
}

TextLoader FakePackage::loader()
{
    return [this](const std::string& path, TextDone done) {
        // The lookup waits until delivery, so a test can still change or erase a file after the
        // read was asked for.
        pending.push_back([this, path, done] {
            const auto it = files.find(path);
            if (it == files.end()) {
                done(std::nullopt, "no such file " + path);
            } else {
                done(it->second, "");
            }
        });
    };
}

void FakePackage::deliverAll()
{
    while (!pending.empty()) {
        // Taken out of the queue before it runs, so a callback may queue further reads, and the
        // loop serves those as well.
        auto next = std::move(pending.front());
        pending.pop_front();
        next();
    }
}

int def1(int no) { return no >= 3 && no <= 6 ? 2 : 0; }
int def2(int no) { return no == 20 || no == 27 || no == 65 ? 3 : 0; }

rt::BitmapPtr testPicture(const std::string& name)
{
    // Sheets are wide enough for 21 frames of 30 x 30.
    if (name.rfind("SP", 0) == 0) return std::make_shared<rt::BitmapData>(30 * 21, 30, 0xFF808080u);
    if (name.rfind("MonoBit47", 0) == 0) return std::make_shared<rt::BitmapData>(22, 22, 0xFFFFD700u);
    if (name.rfind("ShBit", 0) == 0) return std::make_shared<rt::BitmapData>(20, 20, 0xFF2040FFu);
    return std::make_shared<rt::BitmapData>(30, 30, 0xFF406040u);
}

GpuServices testServices(FakePackage& package, std::function<rt::BitmapPtr(const std::string&)> pictures)
{
    GpuServices s;
    s.pictures = pictures ? std::move(pictures) : PictureSource(testPicture);
    s.loadText = package.loader();
    s.skinBitmap = [](int skinNo) -> rt::BitmapPtr {
        // Skins 0 to 21 exist here and others give null. The number goes into the colour, so skin
        // 3 is filled with 0xFF000003.
        if (skinNo < 0 || skinNo > 21) return nullptr;
        return std::make_shared<rt::BitmapData>(930, 300, 0xFF000000u | static_cast<unsigned>(skinNo));
    };
    s.def1 = def1;
    s.def2 = def2;
    // Field::player() casts to TestPlayer unchecked and depends on this type.
    s.makePlayer = [](const MyClip::FrameList& frames) { return std::make_shared<TestPlayer>(frames); };
    return s;
}

Field::Field(std::function<rt::BitmapPtr(const std::string&)> pictures)
    : root(std::make_shared<GpuMain>(testServices(package, std::move(pictures))))
{
    root->addedToStage.emit();
    package.deliverAll();
}

void Field::build(const TestStage& s)
{
    // The reset comes before each new stage, so one Field can be built more than once.
    root->_ini2();
    root->gameSakusei(nullptr, s.no, s.p1, s.p2, s.skin);
}

std::vector<monoGpu::Mono*> Field::ofKind(int kind) const
{
    std::vector<monoGpu::Mono*> out;
    for (const auto& m : monos())
        if (m->shurui == kind) out.push_back(m.get());
    return out;
}

// Finds an object by its home position, not where it has moved to; cell (3, 7) is 120, 365. The
// first match in registry order wins, and an empty cell gives null.
monoGpu::Mono* Field::at(int c, int r) const
{
    for (const auto& m : monos())
        if (m->defX == 30 * c + 30 && m->defY == 30 * r + 155) return m.get();
    return nullptr;
}

} // namespace fieldtest

#include "game/Appjisha.h"

#include "game/Main.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace {

constexpr int kPageWidth = 930;

// Shows the picture as the part's content, in its top-left corner.
void putPicture(rt::DisplayObject* part, rt::BitmapPtr picture)
{
    rt::Container* holder = part ? part->asContainer() : nullptr;
    if (!holder || !picture) return;
    auto face = std::make_shared<rt::DisplayObject>();
    face->name = "picture";
    face->graphics.drawBitmap(std::move(picture));
    holder->addChildAt(std::move(face), 0);
}

} // namespace

Appjisha::Appjisha(Main& owner, const std::string& domain, int appID, const std::string& vNo, int,
                   rt::BitmapPtr JishaH, rt::BitmapPtr JishaC, rt::BitmapPtr JishaM)
    : OverlayAdClip(owner.library.timeline("Appjisha"), owner),
      haikei(getChildByName("haikei")),
      close_btn(getChildByName("close_btn")),
      moji(getChildByName("moji")),
      _in(getChildByName("_in"))
{
    // 1. The pictures of the background, the close button and the caption.
    putPicture(haikei, std::move(JishaH));
    putPicture(close_btn, std::move(JishaC));
    putPicture(moji, std::move(JishaM));
    // 2. The display's height as the start-up worked it out, from the longer
    //    and the shorter side of the screen, so a turned screen asks for the
    //    same page.
    displaynHeight = owner.displaynHeight;
    // 3. The page, as wide as the frame and as high as the display allows.
    adUrl = domain + "/prof/index_width.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo +
            "&width=" + std::to_string(kPageWidth) + "&height=" + std::to_string(displaynHeight - 120);
    // 4. The page part; the close button closes without a click.
    adZengamen = std::make_unique<AdAppJisha>(*this, owner, adUrl);
    handlers_.on(close_btn, rt::EventType::MouseDown, [this] { call_stop(0); });
    // 5. Off the stage until opened (Main adds it to its children).
    park();
    if (loading) loading->visible = false;
    // 6. The page's rectangle is the frame's; nothing is requested yet.
    rt::Rect frame{0, 0, 0, 0};
    if (_in) {
        frame = rt::Rect{_in->x, _in->y, _in->width(), _in->height()};
        _in->visible = false;
    }
    page()._set(frame);
}

void Appjisha::_start()
{
    raise();
    moveOnStage();
    if (stat != 2 && loading) loading->visible = true;
    adZengamen->_start();
}

void Appjisha::_complete()
{
    if (loading) loading->visible = false;
    stat = 2;
    moveOnStage();
}

// An open overlay stays open with its loading indicator until it is closed.
void Appjisha::_error() { stat = 9; }

void Appjisha::call_stop(int flag)
{
    park();
    adZengamen->_stop();
    main.call_appJisha_stop(flag);
}

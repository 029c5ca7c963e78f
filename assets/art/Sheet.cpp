/*
 * Lays pictures out on one ARGB surface, lets each draw itself through its own callback, and saves
 * the pixels together with an XML list of the rectangles. Positions are settled first, because the
 * surface needs its final width and height before anything can be drawn. They are stored by input
 * index, so packing order, drawing order and the name order of the XML can differ and still agree
 * on where a picture lies. Both kinds of XML pass through the same escaping and the same throwing
 * text writer.
 */
#include "Sheet.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace art {

namespace {

// Works byte by byte, which leaves multi-byte UTF-8 intact. Apostrophes pass unchanged, since the
// attributes written here use double quotes.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps each newline a single byte on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

struct Slot {
    int x = 0, y = 0;
};

} // namespace

SheetSize writeSheet(const std::string& dir, const std::string& base, const std::vector<Picture>& pictures, int maxWidth) {
    // Tallest first keeps the shelves tight.
    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so pictures of equal height stay in input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pictures[a].h > pictures[b].h; });
    std::vector<Slot> slots(pictures.size());
    int x = 0, y = 0, shelf = 0, width = 0;
    for (std::size_t i : order) {
        const Picture& p = pictures[i];
        // With maxWidth 1024, widths 600 and 400 end at 1001; a third of 30 would start at 1002
        // and reach 1032, so it opens a new shelf. The x > 0 test lets an overwide picture take an
        // empty shelf, making the sheet wider than maxWidth.
        if (x > 0 && x + p.w > maxWidth) {
            y += shelf + 1;
            x = 0;
            shelf = 0;
        }
        slots[i] = {x, y};
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
        // x already includes the gap after the picture; the gap is not counted at the right edge.
        width = std::max(width, x - 1);
    }
    const int height = y + shelf;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        cairo_save(cr);
        cairo_translate(cr, slots[i].x, slots[i].y);
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        // Keeps a picture from painting over its neighbours; the restore undoes both clip and
        // shift.
        cairo_clip(cr);
        p.draw(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const std::string png = base + ".png";
    if (cairo_surface_write_to_png(sheet, (dir + "/" + png).c_str()) != CAIRO_STATUS_SUCCESS) {
        // The raw handle has no destructor, so it is released before the throw.
        cairo_surface_destroy(sheet);
        throw std::runtime_error("cannot write " + dir + "/" + png);
    }
    cairo_surface_destroy(sheet);

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" + escapeXml(png) + "\">\n";
    std::vector<std::size_t> byName(pictures.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return pictures[a].name < pictures[b].name; });
    for (std::size_t i : byName) {
        const Picture& p = pictures[i];
        xml += "  <SubTexture name=\"" + escapeXml(p.name) + "\" x=\"" + std::to_string(slots[i].x) + "\" y=\"" +
               std::to_string(slots[i].y) + "\" width=\"" + std::to_string(p.w) + "\" height=\"" +
               std::to_string(p.h) + "\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    writeText(dir + "/" + base + ".xml", xml);
    return SheetSize{width, height};
}

void writeAlias(const std::string& dir, const std::string& name, const std::string& imagePath, int w, int h) {
    writeText(dir + "/" + name + ".xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" + escapeXml(imagePath) +
                  "\">\n  <SubTexture name=\"" + escapeXml(name) + "\" x=\"0\" y=\"0\" width=\"" +
                  std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n</TextureAtlas>\n");
}

} // namespace art

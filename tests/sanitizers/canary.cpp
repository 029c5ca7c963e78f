// Does one wrong thing a sanitizer must catch, named by its argument, then
// says it survived. "clean" and "text" do nothing wrong ("text" lays out a
// line with the font library, whose lifetime allocations are suppressed).
#include <pango/pangocairo.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile int sink;
void* volatile held;

int overflowHeap()
{
    char* p = static_cast<char*>(std::malloc(16));
    volatile std::size_t n = 17;
    std::memset(p, 0, n);
    const int v = p[0];
    std::free(p);
    return v;
}

int useAfterFree()
{
    int* p = new int(7);
    delete p;
    volatile int* q = p;
    return *q;
}

int overflowSigned()
{
    volatile int big = INT_MAX;
    return big + 1;
}

int leak()
{
    held = std::malloc(64);
    held = nullptr; // the last pointer to it is gone
    return 0;
}

int layOutText()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_text(layout, "zelvo ぜるぼ", -1);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const char* what = argv[1];
    if (!std::strcmp(what, "heap-overflow")) sink = overflowHeap();
    else if (!std::strcmp(what, "use-after-free")) sink = useAfterFree();
    else if (!std::strcmp(what, "signed-overflow")) sink = overflowSigned();
    else if (!std::strcmp(what, "leak")) sink = leak();
    else if (!std::strcmp(what, "text")) sink = layOutText();
    else if (std::strcmp(what, "clean") != 0) return 2;
    std::puts("survived");
    return 0;
}

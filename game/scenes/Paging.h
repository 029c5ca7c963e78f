#pragma once
#include <string>

#include "game/clips/ClipParts.h"

// Entries shown on pages of a fixed number of rows, the way the stage lists
// and the news page them: entries and rows count from 1.
struct Paging {
    int rowsPerPage;
    int page;
    int count;

    // The entry that row `row` of the page shows, 0 when it lies past the end.
    int entryOfRow(int row) const
    {
        const int n = row + (page - 1) * rowsPerPage;
        return n >= 1 && n <= count ? n : 0;
    }
    // The count divided by the rows, taken upward (0 for no entries).
    int pages() const { return (count + rowsPerPage - 1) / rowsPerPage; }

    // `page_txt` reads the page, "/" and the pages; `mae` is hidden on page
    // 1 and `tugi` when no entry follows this page. Neither is shown here:
    // they stay as laid out otherwise.
    void show(const rt::Container& screen) const
    {
        if (auto* text = screen.child<rt::TextField>("page_txt"))
            text->text = std::to_string(page) + "/" + std::to_string(pages());
        if (page == 1) clipparts::setShown(screen.getChildByName("mae"), false);
        if (count < page * rowsPerPage + 1) clipparts::setShown(screen.getChildByName("tugi"), false);
    }
};

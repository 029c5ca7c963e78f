/*
 * Holds the default CSS as one constant string. Page.cpp loads it into the litehtml context that
 * its pages share, and a page's own rules are then applied over it. An element with no rule here
 * falls back to the CSS initial values, such as inline display, so a new block-level or hidden
 * element has to be listed. The string has static lifetime, so the caller must not free it.
 */
#include "runtime/web/MasterStylesheet.h"

namespace rt::web {

// How every page looks before its own styles: the usual rendering of HTML
// elements, set in the view's one font family at 16 px.
const char* masterStylesheet() {
    // The raw string ends at the first )css", so quotes and parentheses need no escapes. Em
    // margins count from the element's own font size: h1 is 2em of 16 px, or 32 px, and its 0.67em
    // margin is 21.44 px. Vertical-align is not inherited by itself, so tr, td and th say inherit
    // to pass the row group's middle down to the cells. The three-level list selectors win over
    // the two-level ones by specificity. The family name monospace is what PageFonts looks for
    // when it picks a font.
    return R"css(
html { display: block; position: relative; }
head, title, meta, link, style, script, noscript, template, base, param, datalist, area, map { display: none; }
body { display: block; margin: 8px; line-height: 1.2; }

address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset, figcaption,
figure, footer, form, frameset, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, listing, main, menu,
nav, ol, p, plaintext, pre, section, summary, ul, xmp { display: block; }

p, dl, multicol { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin: 1em 40px; }
center { text-align: center; }
address, cite, dfn, em, i, var { font-style: italic; }
b, strong, th { font-weight: bold; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
code, kbd, samp, tt, pre, listing, plaintext, xmp { font-family: monospace; }
pre, listing, plaintext, xmp { white-space: pre; margin: 1em 0; }
nobr { white-space: nowrap; }
mark { background-color: #ffff00; color: #000000; }

a, abbr, acronym, b, bdi, bdo, big, cite, code, data, del, dfn, em, font, i, ins, kbd, label, mark, q, s,
samp, small, span, strike, strong, sub, sup, time, tt, u, var { display: inline; }
a:link, a { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
wbr { display: inline; }

ul, menu, dir { list-style-type: disc; margin: 1em 0; padding-left: 40px; }
ol { list-style-type: decimal; margin: 1em 0; padding-left: 40px; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ol ol, ul ol, ol ul ul, ul ul ul { list-style-type: square; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }

hr { border: 1px inset #a0a0a0; margin: 0.5em auto; height: 0; }
fieldset { margin: 0 2px; padding: 0.35em 0.75em 0.625em; border: 2px groove #c0c0c0; }

table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
colgroup { display: table-column-group; }
col { display: table-column; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
table[border] td, table[border] th { border: 1px inset gray; }
table[border] { border: 1px outset gray; }

input, button, select, textarea { display: inline-block; border: 1px solid #767676; padding: 1px 4px;
    background-color: #efefef; color: #000000; }
textarea { white-space: pre-wrap; }
input[type="hidden"] { display: none; }
)css";
}

} // namespace rt::web

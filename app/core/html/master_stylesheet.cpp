// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/master_stylesheet.h"

namespace {

// Written for the engine's CSS subset: no :is(), no attr(); presentational attributes it does not
// map itself get attribute selectors here. Margins follow what browsers use for mail.
constexpr const char *kSheet = R"CSS(
html { display: block; position: relative; }
head, script, style, title, meta, link, base, template, noscript, datalist, param, area, map { display: none; }
[hidden] { display: none; }

body { display: block; margin: 8px; color: @TEXT@; background-color: transparent; line-height: normal; }

address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, main, menu,
nav, ol, p, pre, section, summary, ul, listing, plaintext, xmp, optgroup { display: block; }

p { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-top: 1em; margin-bottom: 1em; margin-left: 40px; margin-right: 40px; }
blockquote[type=cite] { margin-left: 0; margin-right: 0; padding-left: 1ex; border-left: 2px solid #c4c7c5; }
address { font-style: italic; }
center { text-align: center; }
dl { margin-top: 1em; margin-bottom: 1em; }
dd { margin-left: 40px; }
fieldset { margin-left: 2px; margin-right: 2px; padding: 0.35em 0.75em 0.625em 0.75em; border: 2px groove #c0c0c0; }
legend { padding-left: 2px; padding-right: 2px; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

ul, menu, dir { display: block; list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { display: block; list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
li { display: list-item; }
ul ul, ol ul, menu ul, dir ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
ol ol, ul ol, ol ul, ul ul { margin-top: 0; margin-bottom: 0; }
ol[type="a"] { list-style-type: lower-alpha; }
ol[type="A"] { list-style-type: upper-alpha; }
ol[type="i"] { list-style-type: lower-roman; }
ol[type="I"] { list-style-type: upper-roman; }
ul[type="circle"] { list-style-type: circle; }
ul[type="square"] { list-style-type: square; }

hr { display: block; height: 0; margin-top: 0.5em; margin-bottom: 0.5em; margin-left: auto; margin-right: auto;
     border-top: 1px solid #c4c7c5; border-bottom: 1px solid #eeeeee; border-left-width: 0; border-right-width: 0; }
hr[noshade] { border: 1px solid #808080; background-color: #808080; }

pre, xmp, plaintext, listing { display: block; white-space: pre; margin-top: 1em; margin-bottom: 1em; font-family: monospace; }
code, kbd, samp, tt, var { font-family: monospace; }
var, dfn, cite, em, i { font-style: italic; }
b, strong { font-weight: bold; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small { font-size: smaller; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
mark { background-color: #ffff00; color: #000000; }
abbr[title], acronym[title] { text-decoration: underline; }
nobr { white-space: nowrap; }
br { display: block; }
wbr { display: inline; }

a:link, a[href] { color: @LINK@; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
a img { border-width: 0; }

table { display: table; border-collapse: separate; border-spacing: 2px; border-color: #808080; text-indent: 0; }
table[cellspacing="0"] { border-spacing: 0; }
caption { display: table-caption; text-align: center; }
colgroup { display: table-column-group; }
col { display: table-column; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; text-align: inherit; }
th { font-weight: bold; text-align: center; }
table[align="center"], table[align="middle"] { margin-left: auto; margin-right: auto; }
table[align="left"] { float: left; }
table[align="right"] { float: right; }
table[border] td, table[border] th { border: 1px inset #808080; }
table[border="0"] td, table[border="0"] th { border-width: 0; }
table[border] { border-style: outset; border-color: #808080; }
table[border="0"] { border-style: none; }
tr[align="center"], td[align="center"], th[align="center"], tr[align="middle"], td[align="middle"], th[align="middle"] { text-align: center; }
tr[align="left"], td[align="left"], th[align="left"] { text-align: left; }
tr[align="right"], td[align="right"], th[align="right"] { text-align: right; }
tr[align="justify"], td[align="justify"], th[align="justify"] { text-align: justify; }
tr[valign="top"], td[valign="top"], th[valign="top"], tbody[valign="top"] { vertical-align: top; }
tr[valign="middle"], td[valign="middle"], th[valign="middle"], tbody[valign="middle"] { vertical-align: middle; }
tr[valign="bottom"], td[valign="bottom"], th[valign="bottom"], tbody[valign="bottom"] { vertical-align: bottom; }
tr[valign="baseline"], td[valign="baseline"], th[valign="baseline"] { vertical-align: baseline; }
td[nowrap], th[nowrap] { white-space: nowrap; }
td[align="center"] > table, th[align="center"] > table, div[align="center"] > table, p[align="center"] > table,
center > table, td[align="middle"] > table { margin-left: auto; margin-right: auto; }
td[align="right"] > table, th[align="right"] > table, div[align="right"] > table { margin-left: auto; margin-right: 0; }
div[align="center"], p[align="center"], h1[align="center"], h2[align="center"], h3[align="center"],
h4[align="center"], h5[align="center"], h6[align="center"] { text-align: center; }
div[align="right"], p[align="right"], h1[align="right"], h2[align="right"], h3[align="right"] { text-align: right; }
div[align="left"], p[align="left"], h1[align="left"], h2[align="left"], h3[align="left"] { text-align: left; }
div[align="justify"], p[align="justify"] { text-align: justify; }
img[align="left"] { float: left; }
img[align="right"] { float: right; }
img[align="middle"], img[align="absmiddle"] { vertical-align: middle; }
img[align="top"] { vertical-align: top; }

input, select, button, textarea { display: inline-block; }
button { padding: 1px 6px; border: 1px solid #767676; background-color: #efefef; }
)CSS";

// Writes a colour the way the sheet's own literals are written, as `#rrggbb`: QColor(0x65, 0x55,
// 0x8F) becomes `#65558f`.
QString cssColor(const QColor &c)
{
    // HexRgb leaves out the alpha channel, so a translucent colour comes out opaque. An invalid
    // QColor has zero components and yields `#000000`, which is still a usable CSS value.
    return c.name(QColor::HexRgb);
}

// Replaces each occurrence of `what` in place, from left to right. `what` must not be empty: an
// empty pattern matches at any position, and the loop would never reach its end. If the pattern
// does not occur, the string stays as it was.
void replaceAll(std::string &s, std::string_view what, const std::string &with)
{
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. In `color: @TEXT@;` the token is found at 7; after `#1f1f1f` (seven
    // characters) goes in, the next search starts at 14, on the semicolon.
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size()))
        s.replace(pos, what.size(), with);
}

} // namespace

// Builds the default stylesheet for HTML bodies by filling the two colour tokens of `kSheet`. Only
// the body text and the links follow the arguments; the greys of rules, table borders and buttons
// are fixed in the sheet, and `mark` sets black text on its yellow so that it does not inherit the
// body colour. Nothing is cached, so a caller that changes a colour has to call this again to get
// a sheet that shows it.
std::string htmlMasterStylesheet(const QColor &textColor, const QColor &linkColor)
{
    // A fresh copy for each call, since the template is constant and must keep its tokens for the
    // next one. When editing the template, mind the order of rules: between selectors of equal
    // specificity the later one wins. `table[border] td` draws a 1px border and `table[border="0"]
    // td` takes it away again; swapped, tables with border="0" would get cell borders.
    std::string sheet(kSheet);
    // The token must match the template letter for letter. A misspelt one would stay in the sheet
    // as an invalid colour, with no error raised here. This one sits in the `body` rule, from
    // which other elements inherit their text colour unless a rule sets another.
    replaceAll(sheet, "@TEXT@", cssColor(textColor).toStdString());
    // Used by the rule for `a:link` and `a[href]`, so an anchor without an address keeps the
    // surrounding text colour. The order of the two replacements does not matter, because a hex
    // colour never contains an `@`.
    replaceAll(sheet, "@LINK@", cssColor(linkColor).toStdString());
    return sheet;
}

// Text as it stands in HTML or SVG markup, in an element or an attribute in
// double quotes: for the command line's flight picture and the page's markup.
#ifndef QUORVANE_MARKUP_TEXT_H
#define QUORVANE_MARKUP_TEXT_H

#include <string>
#include <string_view>

// `text` with &, <, > and " written as character references.
std::string MarkupEscaped(std::string_view text);

#endif

// Writing JSON text without building a document.
#ifndef QUORVANE_JSON_TEXT_H
#define QUORVANE_JSON_TEXT_H

#include <string>
#include <string_view>

// Appends the text as a JSON string, quotes included: '"', '\' and control
// characters escaped (\b \f \n \r \t, the others as \u00xx), every other byte
// as it is. The text must be UTF-8 for the result to be JSON.
void AppendJsonString(std::string& out, std::string_view text);

#endif

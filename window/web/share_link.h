// Share links: the session of the page's last pass held in its URL fragment,
// "fighter=DK&damage=12&...", under the batch protocol's keys. Opening a link
// replays the session: the window opens, the fighter is picked, the texts are
// typed, the radio buttons clicked, and Enter is pressed.
#ifndef QUORVANE_SHARE_LINK_H
#define QUORVANE_SHARE_LINK_H

#include <string>
#include <string_view>
#include <vector>

// The window as a pass left it: the fighter selected, each input box's whole
// text in the key catalogue's order, and the checked radio button of each
// radio group in its order (-1 when none is).
struct LinkSession {
    int fighter;
    std::vector<std::string> texts;
    std::vector<int> radios;
};

// The fragment, without "#", that replays `session`: the fighter, then each
// text and radio group that differs from what opening the window and picking
// that fighter leave; "" for the window as it opens. Every byte but letters,
// digits and "-._~" is percent-encoded.
std::string ShareFragment(const LinkSession& session);

// What a fragment asks for, as far as it is valid, and a message for each
// part skipped: an unknown or repeated key, a pair without "=", bad
// percent-encoding, text that is not UTF-8 or holds a control character, a
// number box text with a character other than a digit, a text longer than
// any box shows, an unknown fighter or choice. Messages quote at most a
// short excerpt, marked as cut.
struct LinkText {
    std::string_view key;
    int control;
    std::string text;
};

struct LinkReplay {
    int fighter = -1;            // roster index, or none
    std::vector<LinkText> texts; // to type, in the link's order
    std::vector<int> radios;     // radio buttons to click
    std::vector<std::string> skipped;
};

LinkReplay ReadShareFragment(std::string_view fragment);

// The longest text a link gives a box: more than any box shows.
inline constexpr std::size_t kLinkTextLimit = 64;

#endif

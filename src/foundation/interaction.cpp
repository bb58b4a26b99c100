// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/interaction.h"

namespace tessaret {

// Turns a message text into plain text: "&&" gives one "&", "&<" and "&>" give "<=" and ">=", and
// any other "&" is dropped while the character after it is kept. A trailing "&" is also dropped.
std::string PlainMessageText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else if (i + 1 < text.size() && text[i + 1] == '<') {
                out += "<=";
                ++i;
            } else if (i + 1 < text.size() && text[i + 1] == '>') {
                out += ">=";
                ++i;
            }
            continue; // an accelerator mark shows nothing
        }
        out += text[i];
    }
    return out;
}

} // namespace tessaret

/*
 * Writes a TextLayout to a JSON file. Each laid-out item becomes an object tagged with a readable
 * kind, leaders become small position records, and rules are copied as they stand. Character items
 * also get their matrix and font. When the font cache maps the item's code back to a Unicode
 * value, the character itself is added as UTF-8.
 */
#include "TextJson.h"

#include <nlohmann/json.hpp>

#include "CommandOutput.h"
#include "FontCodes.h"
#include "fonts/FontCaching.h"
#include "text/TextParameters.h"

namespace Quillon {

namespace {

using nlohmann::json;
using namespace QuillonCore;

// Classifies an engine code by range first: negative codes are parameter changes and anything
// above kTextSpace is a font character. Only codes from 0 to kTextSpace reach the switch, and
// unnamed ones among those are reported as "special".
const char* kindName(int kind) {
    if (kind < 0) return "parameter";
    if (kind > kTextSpace) return "character";
    switch (kind) {
        case kTextSpace:
            return "space";
        case kTextHiddenHyphen:
            return "hidden-hyphen";
        case kTextLineEnd:
            return "line-end";
        case kTextFlexibleSpace:
            return "flexible-space";
        case kTextTab:
            return "tab";
        case kTextParagraphEnd:
            return "paragraph-end";
        case kTextEnd:
            return "end";
        default:
            return "special";
    }
}

json itemJson(FontCaching& cache, const LaidOutItem& item) {
    json entry = {{"kind", kindName(item.kind)}, {"code", item.kind}, {"v", item.v}, {"h", item.h},
                  {"advance", item.advance},     {"line", item.line}};
    // A parameter item carries its parameter number negated in the kind, so a kind of -6 is
    // written as parameter 6.
    if (item.kind < 0) entry["parameter"] = -item.kind;
    if (item.kind > kTextSpace) {
        entry["matrix"] = item.matrix;
        entry["font"] = item.font;
        // A zero from the cache is taken as no known Unicode value, so the "char" field is then
        // left out.
        if (const unsigned unicode = cache.fontCacheUnicodeGet(item.font, item.kind, false))
            entry["char"] = encodeUtf8(unicode);
    }
    return entry;
}

}  // namespace

bool writeTextJson(FontCaching& cache, const TextLayout& layout, const std::string& path,
                   std::string& error) {
    json items = json::array();
    for (const LaidOutItem& item : layout.items) items.push_back(itemJson(cache, item));
    json leaders = json::array();
    for (const LeaderMark& mark : layout.leaders)
        leaders.push_back({{"v", mark.v}, {"h", mark.h}, {"code", mark.character}});
    const json document = {{"unitsPerPoint", unitsPerPoint()},
                           {"items", items},
                           {"rules", layout.rules},
                           {"leaders", leaders}};
    // dump(1) indents one space per level, and the added newline ends the file with a line break.
    return writeWholeFile(path, document.dump(1) + "\n", error);
}

}  // namespace Quillon

// quillon fonts [DIR...] [--json]: the fonts of folders as the registry
// numbers them, the families in menu order and the default fonts.

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "ArgumentReader.h"
#include "Command.h"
#include "FontSetup.h"
#include "fonts/DiskFontList.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "platform/diskfonts/FontFace.h"

namespace Quillon {

namespace {

using nlohmann::json;

std::string hexNumber(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(number));
    return text;
}

std::string nameOf(int number) {
    const char* name = fonnumtonam(number);
    return name ? name : "";
}

// What the font file says of a registered disk font: file, kind and style.
json fontEntry(int number) {
    json entry = {{"number", number},
                  {"ps_name", nameOf(number)},
                  {"family", QuillonCore::GetFontFamilyNameFromFont(number)},
                  {"style", ""},
                  {"kind", ""},
                  {"file", ""}};
    const auto* font = QuillonCore::gFontList.FindFont(number);
    if (!font || !font->GetFolder()) return entry;
    auto& host = QuillonCore::FreeTypeDiskFontInterface::Instance();
    if (const auto* face = host.FontFile(*font->GetFolder(), font->GetName())) {
        entry["style"] = face->style;
        entry["kind"] = DiskFonts::fontKindName(face->kind);
        entry["file"] = face->file;
    }
    return entry;
}

json describeRegistry() {
    json fonts = json::array();
    for (auto it = FontIterator::begin(); it != FontIterator::end(); ++it)
        fonts.push_back(fontEntry(*it));
    json families = json::array();
    for (std::size_t sorted = 0; sorted < QuillonCore::sSortedFamilyNumbers.size(); ++sorted) {
        json members = json::array();
        for (int n = 0;; ++n) {
            const int number = famfon(static_cast<int>(sorted), n);
            if (number == -1) break;
            members.push_back(nameOf(number));
        }
        families.push_back(
            {{"name", QuillonCore::GetFontFamilyName(QuillonCore::sSortedFamilyNumbers[sorted])},
             {"fonts", members}});
    }
    return {{"fonts", fonts},
            {"families", families},
            {"defaults", {{"first", nameOf(fondef())}, {"second", nameOf(fondef2())}}}};
}

void printText(const json& registry) {
    std::cout << "Fonts (" << registry["fonts"].size() << ")\n";
    for (const auto& font : registry["fonts"])
        std::cout << "  " << hexNumber(font["number"].get<int>()) << "  "
                  << font["ps_name"].get<std::string>() << "  family "
                  << font["family"].get<std::string>() << "  style "
                  << font["style"].get<std::string>() << "  " << font["kind"].get<std::string>()
                  << "  " << font["file"].get<std::string>() << "\n";
    std::cout << "Families (menu order)\n";
    for (const auto& family : registry["families"]) {
        std::cout << "  " << family["name"].get<std::string>() << ":";
        for (const auto& name : family["fonts"]) std::cout << " " << name.get<std::string>();
        std::cout << "\n";
    }
    std::cout << "Default fonts: " << registry["defaults"]["first"].get<std::string>() << ", "
              << registry["defaults"]["second"].get<std::string>() << "\n";
}

int runFonts(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("fonts");
    std::vector<std::string> folders;
    bool asJson = false;
    ArgumentReader in(args);
    while (in.next()) {
        if (in.is("--json"))
            asJson = true;
        else if (in.isOption())
            return usageError(command, "unknown option '" + in.current() + "'");
        else
            folders.push_back(in.current());
    }
    std::string error;
    if (!setUpFonts(folders, error)) {
        std::cerr << "quillon fonts: " << error << "\n";
        return kExitFailure;
    }
    bool familiesSorted = false;
    QuillonCore::SetupDefaultFonts(" ", nullptr, familiesSorted);
    const json registry = describeRegistry();
    if (asJson)
        std::cout << registry.dump(2) << "\n";
    else
        printText(registry);
    return kExitSuccess;
}

const CommandRegistration kFonts{
    {"fonts", "[DIR...] [--json]", "List the fonts of font folders as the registry numbers them",
     "Lists every font FreeType opens in the folders (default: the folder of the\n"
     "standard PostScript fonts, fonts-urw-base35): registry number, PostScript\n"
     "name, family, style, kind (Type 1, OpenType CFF, TrueType) and file; then the\n"
     "families in menu order with their fonts, and the two default fonts.\n"
     "--json prints the same as one JSON object. Exit 1 when a folder does not exist.",
     runFonts}};

}  // namespace

}  // namespace Quillon

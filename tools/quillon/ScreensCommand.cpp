// quillon screens: the screening dialog's lists for a chosen screen.

#include <iostream>
#include <optional>

#include "ArgumentReader.h"
#include "Command.h"
#include "ScreenDialog.h"
#include "screening/QLScreensDB.h"
#include "screening/ScreeningNumbers.h"

namespace Quillon {

namespace {

struct ScreensOptions {
    std::optional<std::string> database;
    ScreenChoices choices;
    bool json = false;
    bool postScript = false;
};

// Fills the options; an empty result means they were fine, else what is wrong.
std::string parseOptions(const std::vector<std::string>& args, ScreensOptions& options) {
    ArgumentReader in(args);
    std::string value;
    auto number = [&](std::optional<double>& target) {
        const auto read = QuillonCore::ScreeningNumbers::LeadingDouble(value);
        if (!read || !std::isfinite(*read)) return false;
        target = *read;
        return true;
    };
    while (in.next()) {
        if (in.is("--json")) {
            options.json = true;
        } else if (in.is("--ps")) {
            options.postScript = true;
        } else if (in.is("--metric")) {
            options.choices.metric = true;
        } else if (in.is("--nominal")) {
            options.choices.nominal = true;
        } else if (in.option("--db", value)) {
            options.database = value;
        } else if (in.option("--family", value)) {
            options.choices.family = value;
        } else if (in.option("--shape", value)) {
            options.choices.shape = value;
        } else if (in.option("--ruling", value)) {
            if (!number(options.choices.ruling)) return "--ruling needs a number";
        } else if (in.option("--angle", value)) {
            if (!number(options.choices.angle)) return "--angle needs a number";
        } else if (in.option("--resolution", value)) {
            std::optional<double> dpi;
            if (!number(dpi) || *dpi <= 0) return "--resolution needs a positive number";
            options.choices.resolution = *dpi;
        } else {
            return in.unexpected();
        }
    }
    return {};
}

int runScreens(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("screens");
    ScreensOptions options;
    if (const std::string wrong = parseOptions(args, options); !wrong.empty())
        return usageError(command, wrong);

    const char* location = options.database ? options.database->c_str() : nullptr;
    std::string path;
    ScreensDB::MakeFullPath(location, path);
    if (const int status = QuillonCore::QLScreensDB::screensDBReinitialise(location); status != 0) {
        std::cerr << "quillon screens: " << path << ": " << QuillonCore::GetScreenError(status)
                  << "\n";
        return kExitFailure;
    }
    QuillonCore::UIScreensDB model;
    ScreenSelection selection;
    std::string error;
    if (!ScreenDialog::Choose(model, options.choices, selection, error)) {
        std::cerr << "quillon screens: " << error << "\n";
        return kExitFailure;
    }
    std::string postScript;
    if (options.postScript) {
        if (const int status = ScreenDialog::PostScript(model, selection, postScript);
            status != 0) {
            std::cerr << "quillon screens: " << QuillonCore::GetScreenError(status) << "\n";
            return kExitFailure;
        }
    }
    if (options.json) {
        nlohmann::json out = ScreenDialog::Describe(model, selection);
        out["database"] = path;
        if (options.postScript) out["postscript"] = postScript;
        std::cout << out.dump(2) << "\n";
    } else if (options.postScript) {
        std::cout << postScript;
    } else {
        std::cout << "Database: " << path << "\n";
        ScreenDialog::Print(std::cout, model, selection);
    }
    return kExitSuccess;
}

const CommandRegistration kScreens{
    {"screens",
     "[--db FILE] [--family NAME] [--shape NAME] [--ruling N] [--angle A] [--metric] [--nominal] "
     "[--resolution DPI] [--json] [--ps]",
     "Show the screening dialog's lists for a chosen screen",
     "Opens the screening database (FILE, a folder holding screens.json, or by default the\n"
     "bundled one), chooses the family, dot shape, ruling (lines per inch) and angle given\n"
     "(names in any case; by default the first family with its default shape and ruling),\n"
     "and prints every list the dialog shows, the current choice marked with '*'.\n"
     "--metric shows rulings per centimetre, --nominal the nominal rulings of the trade;\n"
     "scales are shown in micrometres at --resolution DPI (default 2400).\n"
     "--json prints the same as one JSON object (an array per list, the chosen indexes).\n"
     "--ps prints the PostScript that installs the chosen screen at the chosen angle.\n"
     "Exit 1 when the database cannot be read or a family or shape is not listed.",
     runScreens}};

}  // namespace

}  // namespace Quillon

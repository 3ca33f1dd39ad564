#pragma once
// Reads a command's arguments one at a time, the same way in every command:
//
//     ArgumentReader in(args);
//     while (in.next()) {
//         if (in.is("--json")) json = true;
//         else if (in.option("--folder", folder)) folders.push_back(folder);
//         else if (!in.isOption()) paths.push_back(in.current());
//         else return usageError(command, in.unexpected());
//     }
//
// The first "--" ends the options: every argument after it is positional, so
// a file name or a text that begins with '-' can still be given. "-" alone is
// positional too (standard input where a command reads one).

#include <string>
#include <string_view>
#include <vector>

namespace Quillon {

class ArgumentReader {
  public:
    explicit ArgumentReader(const std::vector<std::string>& args) : mArgs(args) {}

    // Moves to the next argument, stepping over the "--" that ends the
    // options; false when there is none left.
    bool next();
    const std::string& current() const { return mArgs[mCurrent]; }

    // Whether the current argument is an option: it begins with '-', is more
    // than "-", and comes before "--".
    bool isOption() const;
    // Whether the current argument is the option `name`.
    bool is(std::string_view name) const { return isOption() && current() == name; }
    // Takes the argument after the current one as its value, whatever it
    // looks like ("--title -x"); false when there is none.
    bool value(std::string& out);
    // is(name) and value(out): the option `name` with its value.
    bool option(std::string_view name, std::string& out) { return is(name) && value(out); }

    // "unexpected argument '...'" for the current argument.
    std::string unexpected() const { return "unexpected argument '" + current() + "'"; }

  private:
    const std::vector<std::string>& mArgs;
    std::size_t mNext = 0;
    std::size_t mCurrent = 0;
    bool mOptionsEnded = false;
};

// The bytes of the file a --text-file option names ("-": standard input),
// taken as TEXT would be. False with a message when it cannot be read or
// holds more than kMaxTextFileBytes (far more than a page of text; the bound
// keeps a runaway pipe from filling memory).
constexpr std::size_t kMaxTextFileBytes = 1 << 20;
bool readTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace Quillon

#pragma once
// The table of action kinds: the catalogue key of each kind's description
// and whether consecutive actions of the kind fold into one edit-log entry.

#include <string>

#include "editing/HISTORY_ID.h"
#include "platform/velsys/ustring.h"

namespace QuillonCore {

class HistoryText {
  public:
    // Looks a catalogue key up. The library's localization installs its own
    // lookup when it is loaded, so that the descriptions follow its rules
    // (disabled domains give their keys); editing itself stays below
    // services. Without it the system library's catalogue answers.
    using Lookup = ustring (*)(const std::string& key);
    static void SetLookup(Lookup lookup);

    // The key without its "EDITLOG/" prefix; null for a kind without text.
    static const char* Key(HISTORY_ID id);
    static bool IsMergeable(HISTORY_ID id);
    // The localized description; empty for a kind without text.
    static ustring Description(HISTORY_ID id);
};

}  // namespace QuillonCore

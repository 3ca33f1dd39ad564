/*
 * Turns a string object into its stored bytes; a failure reading them becomes a GException.
 */
#include "platform/pdf/GAString.h"

#include "platform/pdf/GErrors.h"

std::optional<GAString> GAString::Cast(const GAObject& object) {
    if (!object.IsString()) return std::nullopt;
    return GAString(
        GGuarded("reading a string", [&] { return object.GetHandle().getStringValue(); }));
}

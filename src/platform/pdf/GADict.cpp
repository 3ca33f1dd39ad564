#include "platform/pdf/GADict.h"

#include "platform/pdf/GAStream.h"
#include "platform/pdf/GErrors.h"

std::optional<GADict> GADict::Cast(const GAObject& object) {
    if (object.IsDict()) return GADict(object);
    if (object.IsStream()) {
        return GADict(GAObject(
            GGuarded("reading a stream dictionary", [&] { return object.GetHandle().getDict(); })));
    }
    return std::nullopt;
}

bool GADict::Has(const std::string& key) const {
    return GGuarded("reading a dictionary", [&] { return mObject.GetHandle().hasKey(key); });
}

GAObject GADict::Get(const std::string& key) const {
    return GAObject(
        GGuarded("reading a dictionary", [&] { return mObject.GetHandle().getKey(key); }));
}

std::optional<GAString> GADict::GetString(const std::string& key) const {
    return GAString::Cast(Get(key));
}

std::optional<GADict> GADict::GetDict(const std::string& key) const {
    GAObject value = Get(key);
    if (!value.IsDict()) return std::nullopt;
    return GADict(std::move(value));
}

std::optional<GAStream> GADict::GetStream(const std::string& key) const {
    return GAStream::Cast(Get(key));
}

std::optional<std::string> GADict::GetName(const std::string& key) const {
    return Get(key).GetName();
}

std::optional<double> GADict::GetNumber(const std::string& key) const {
    return Get(key).GetNumber();
}

#pragma once
// A PDF dictionary (or the dictionary of a stream) with lookups by key. Values
// come back with references resolved; a lookup of the wrong type gives nothing.

#include <optional>
#include <string>

#include "platform/pdf/GAObject.h"
#include "platform/pdf/GAString.h"

class GAStream;

class GADict {
  public:
    // Nothing unless the object is a dictionary; a stream gives its dictionary.
    static std::optional<GADict> Cast(const GAObject& object);

    // Keys are written with their slash: "/Producer".
    bool Has(const std::string& key) const;
    GAObject Get(const std::string& key) const;  // null when absent
    std::optional<GAString> GetString(const std::string& key) const;
    std::optional<GADict> GetDict(const std::string& key) const;
    std::optional<GAStream> GetStream(const std::string& key) const;
    std::optional<std::string> GetName(const std::string& key) const;
    std::optional<double> GetNumber(const std::string& key) const;

    const GAObject& GetObject() const { return mObject; }

  private:
    explicit GADict(GAObject object) : mObject(std::move(object)) {}
    GAObject mObject;
};

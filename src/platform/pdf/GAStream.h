#pragma once
// A PDF stream. Its contents come back decoded (Flate, LZW, ASCII85,
// ASCIIHex, RunLength), never more than a cap: a small file can declare or
// inflate to gigabytes.

#include <cstddef>
#include <optional>

#include "platform/pdf/GADict.h"
#include "platform/pdf/GAObject.h"
#include "platform/pdf/GBuffer.h"

class GAStream {
  public:
    static constexpr std::size_t kDefaultCap = 64 * 1024 * 1024;

    // Nothing unless the object is a stream.
    static std::optional<GAStream> Cast(const GAObject& object);

    GADict GetDict() const;
    // The decoded contents; false (out cleared) when a filter is not one of
    // the above, the data are damaged, or they decode to more than cap bytes.
    bool GetContents(GBuffer& out, std::size_t cap = kDefaultCap) const;
    // The stored bytes, still encoded; false beyond the cap.
    bool GetRawContents(GBuffer& out, std::size_t cap = kDefaultCap) const;

    const GAObject& GetObject() const { return mObject; }

  private:
    explicit GAStream(GAObject object) : mObject(std::move(object)) {}
    bool Pipe(GBuffer& out, std::size_t cap, bool decode) const;
    GAObject mObject;
};

#pragma once
// The character codes of a composite font's strings and their CIDs: the
// predefined Identity-H/Identity-V maps or a CMap embedded as a stream
// (codespace ranges, cidrange and cidchar sections). A code outside every
// codespace range takes one byte and CID 0, as PDF readers do.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GPdf {

struct GOCode {
    std::uint32_t code = 0;
    int byteCount = 1;
    std::uint32_t cid = 0;
};

class GOCodeMap {
  public:
    // Identity over two-byte codes.
    static std::shared_ptr<GOCodeMap> Identity(bool vertical);
    // From the text of an embedded CMap; null when it defines no codespace.
    static std::shared_ptr<GOCodeMap> Parse(const std::string& text);

    std::vector<GOCode> Codes(const std::string& bytes) const;
    bool IsVertical() const { return mVertical; }

  private:
    struct Range {
        std::uint32_t low, high;
        int byteCount;
        std::uint32_t cid;  // of low (cid ranges only)
    };
    bool codespaceMatch(const std::string& bytes, std::size_t at, int n, std::uint32_t* code) const;
    std::uint32_t cidOf(std::uint32_t code, int byteCount) const;

    bool mIdentity = false;
    bool mVertical = false;
    std::vector<Range> mCodespace;
    std::vector<Range> mCids;  // later entries take precedence
};

}  // namespace GPdf

#pragma once
// A text object: its stream and, for text on a path or in a shape, the path
// it is laid out on (owned); optionally its outline vector object, the
// characters as paths made by the host (owned).
//
// Whether the layout path is a baseline or a shape is told by the flags of
// the path's root object (0x400000 text on a path, 0x4000000 text flowed into
// a shape), as the text engine reads them.

#include "platform/veldb/Object.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/textyp.h"

namespace VelDB {

inline constexpr unsigned kKindText = 32;

class Text : public Object {
  public:
    Text() = default;
    ~Text() override;

    unsigned kindBits() const override { return kKindText; }
    Object* clone() const override;
    // The box of the origin and of the layout path; the characters are the
    // text engine's matter.
    VelSys::ql_rectangle<int> getBoundingBox() const override;
    bool hasPoints() const override { return true; }

    textyp* getTextStream() { return &mStream; }
    const textyp* getTextStream() const { return &mStream; }
    // The layout path, or null. setLayoutPath takes ownership (the previous
    // one is deleted).
    Path* getLayoutPath() const { return mPath; }
    void setLayoutPath(Path* path);
    // The outline vector object, or null; setOutlineVector takes ownership.
    Object* getOutlineVector() const { return mVector; }
    void setOutlineVector(Object* vector);

  private:
    textyp mStream;
    Path* mPath = nullptr;
    Object* mVector = nullptr;
};

inline constexpr unsigned kFlagTextOnPath = 0x400000;
inline constexpr unsigned kFlagTextInShape = 0x4000000;

Text* texnew();
// The layout path of a text object, or null.
Path* texgetpat(const Text* text);
// The outline vector object of a text object, or null.
Object* texvecget(const Text* text);
// The stream of a text object; null for a null text or a stream that was
// never filled (no byte at all).
const textyp* texrea(const Text* text);
// Whether the text's stream holds a font code for `font`.
bool getTextFont(int font, const Text* text);

}  // namespace VelDB

/*
 * Holds a path's styling and subpaths, which Emit writes once the page is finished; the setters
 * may be called in any order until then.
 */
#pragma once
// A path of subpaths, stroked and/or filled with device colours.

#include <memory>
#include <optional>
#include <vector>

#include "platform/pdf/GOColorValue.h"
#include "platform/pdf/GOObject.h"
#include "platform/pdf/GOSubPath.h"

// How a path's inside is filled.
enum class GOFillType { None = 0, EvenOdd = 1, NonZero = 2 };

class GOPath : public GOObject {
  public:
    void SetStrokeColor(const GOColorValue& color) { mStrokeColor = color; }
    void SetFillColor(const GOColorValue& color) { mFillColor = color; }
    void SetStroked(bool stroked) { mStroked = stroked; }
    void SetFillType(GOFillType type) { mFillType = type; }
    void SetLineWidth(double width) { mLineWidth = width; }
    void AppendSubPath(std::shared_ptr<GOSubPath> subPath) {
        mSubPaths.push_back(std::move(subPath));
    }
    std::size_t GetSubPathCount() const { return mSubPaths.size(); }

    void Emit(GOContentWriter& out, GOResources& resources) const override;

  private:
    // When unset, no colour operator is written and the stream's current colour applies.
    std::optional<GOColorValue> mStrokeColor;
    std::optional<GOColorValue> mFillColor;
    bool mStroked = false;
    // None with mStroked false paints nothing (n).
    GOFillType mFillType = GOFillType::None;
    // Used only when stroked.
    double mLineWidth = 1;
    // Null entries are skipped when writing.
    std::vector<std::shared_ptr<GOSubPath>> mSubPaths;
};

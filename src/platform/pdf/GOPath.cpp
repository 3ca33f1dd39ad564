/*
 * Writes a path's colours, line width, subpaths and one painting operator.
 */
#include "platform/pdf/GOPath.h"

namespace {

// Stroked fills give B or B*, fills alone f or f*, a stroke alone S, and n ends a path that is
// painted neither way.
const char* PaintOperator(bool stroked, GOFillType fill) {
    switch (fill) {
        case GOFillType::NonZero:
            return stroked ? "B" : "f";
        case GOFillType::EvenOdd:
            return stroked ? "B*" : "f*";
        case GOFillType::None:
            break;
    }
    return stroked ? "S" : "n";
}

}  // namespace

void GOPath::Emit(GOContentWriter& out, GOResources&) const {
    // A path with no subpaths writes nothing, not even its colours.
    if (mSubPaths.empty()) return;
    if (mStroked) {
        out.SetState(GOContentWriter::State::LineWidth,
                     GOContentWriter::FormatNumber(mLineWidth) + " w");
        if (mStrokeColor) mStrokeColor->Emit(out, true);
    }
    if (mFillType != GOFillType::None && mFillColor) mFillColor->Emit(out, false);
    for (const auto& subPath : mSubPaths) {
        if (subPath) subPath->Emit(out);
    }
    out.Op(PaintOperator(mStroked, mFillType));
}

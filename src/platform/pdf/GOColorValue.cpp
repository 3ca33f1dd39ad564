/*
 * Holds a device colour whose components are clamped on construction, and writes the operator
 * selecting it through the writer's state cache.
 */
#include "platform/pdf/GOColorValue.h"

#include <algorithm>
#include <cmath>

GOColorValue::GOColorValue(GOColorSpace space, std::vector<double> components)
    : mSpace(space), mComponents(std::move(components)) {
    // NaN and infinities become 0 rather than being clamped; 1.5 becomes 1 and -0.2 becomes 0.
    for (double& v : mComponents) v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

void GOColorValue::Emit(GOContentWriter& out, bool stroking) const {
    std::string operation;
    for (double v : mComponents) operation += GOContentWriter::FormatNumber(v) + ' ';
    if (mSpace == GOColorSpace::DeviceRGB) {
        operation += stroking ? "RG" : "rg";
    } else {
        operation += stroking ? "K" : "k";
    }
    out.SetState(stroking ? GOContentWriter::State::StrokeColor : GOContentWriter::State::FillColor,
                 operation);
}

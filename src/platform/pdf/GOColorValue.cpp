#include "platform/pdf/GOColorValue.h"

#include <algorithm>
#include <cmath>

GOColorValue::GOColorValue(GOColorSpace space, std::vector<double> components)
    : mSpace(space), mComponents(std::move(components)) {
    for (double& v : mComponents) v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

void GOColorValue::Emit(GOContentWriter& out, bool stroking) const {
    for (double v : mComponents) out.Number(v);
    if (mSpace == GOColorSpace::DeviceRGB) {
        out.Op(stroking ? "RG" : "rg");
    } else {
        out.Op(stroking ? "K" : "k");
    }
}

// The length, first font and first size of a text, a stream's frame and the
// text's scale.

#include <cmath>

#include "platform/veldb/Text.h"
#include "platform/veldb/texsca.h"
#include "text/TextUtilities.h"

namespace {

// The value of the first code for parameter k, or -1.
int firstCodeValue(const VelDB::Text* text, int k) {
    if (!text) return -1;
    VelDB::texsca scanner(*text->getTextStream());
    for (int kind = scanner.getnexcod(); kind != VelDB::texsca::kEnd; kind = scanner.getnexcod())
        if (scanner.parameter() == k) return scanner.value();
    return -1;
}

}  // namespace

int texlen(const VelDB::textyp* text) {
    if (!text) return 0;
    VelDB::texsca scanner(*text);
    int count = 0;
    while (scanner.getnexcha() != VelDB::texsca::kEnd) ++count;
    return count;
}

int texfon(const VelDB::Text* text) {
    return firstCodeValue(text, VelDB::textyp::kFontParameter);
}

int GetTextSize(const VelDB::Text* text) {
    return firstCodeValue(text, 1);
}

VelDB::textyp* texbufall(const VelDB::textyp& text) {
    auto* copy = new VelDB::textyp();
    copy->originV = text.originV;
    copy->originH = text.originH;
    copy->boxHeight = text.boxHeight;
    copy->boxWidth = text.boxWidth;
    copy->matrix = text.matrix;
    return copy;
}

bool getTextScale(const VelDB::Text* text, double& scale, double& other) {
    if (!VelDB::texrea(text)) return false;
    const VelDB::mattyp& m = text->getTextStream()->matrix;
    scale = std::sqrt(m.b * m.b + m.d * m.d);
    // A degenerate matrix has no scale to divide by.
    other = scale == 0 ? 0 : (m.a * m.d - m.c * m.b) / scale;
    return true;
}

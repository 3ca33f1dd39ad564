#include "platform/pdf/GflFlavorData.h"

namespace {

std::unique_ptr<GflFlavorData>& instance() {
    static std::unique_ptr<GflFlavorData> flavor;
    return flavor;
}

}  // namespace

void GflFlavorData::SetInstance(std::unique_ptr<GflFlavorData> flavor) {
    instance() = std::move(flavor);
}

const GflFlavorData* GflFlavorData::GetInstance() {
    return instance().get();
}

#include "platform/pdf/GvdCoreLayer.h"

GvdCoreLayer& GvdCoreLayer::GetInstance() {
    static GvdCoreLayer instance;
    return instance;
}

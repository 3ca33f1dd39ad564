#include "platform/pdf/GvdtLayer.h"

#include "platform/pdf/GException.h"

namespace {

bool sStarted = false;

}  // namespace

// No viewer is part of this component: the flag only has to be false.
void GvdtLayer::Initialize(bool withViewer) {
    if (withViewer) throw GException("the document-tools layer has no viewer");
    if (sStarted) throw GException("the document-tools layer is already initialised");
    sStarted = true;
}

void GvdtLayer::Finalize() {
    if (!sStarted) throw GException("the document-tools layer is not initialised");
    sStarted = false;
}

bool GvdtLayer::IsInitialized() {
    return sStarted;
}

#pragma once
// The framework's core layer: where certificates for signed documents are
// looked for. Nothing here verifies signatures; the folder is kept for the
// host to ask.

#include "platform/pdf/GPathName.h"

class GvdCoreLayer {
  public:
    static GvdCoreLayer& GetInstance();

    void SetDigSigCertLocation(const GPathName& folder) { mCertificates = folder; }
    const GPathName& GetDigSigCertLocation() const { return mCertificates; }

  private:
    GPathName mCertificates;
};

#pragma once
// What the PDF framework is started with: where its resources are and which
// product it works for. The product names end up nowhere in written files;
// they identify the host in the component's diagnostics.

#include "platform/pdf/GPathName.h"
#include "platform/pdf/GString.h"

class GResourceLocation {
  public:
    // Throws GException unless the path names an existing folder.
    void SetResourceFolderPath(const GPathName& folder);
    const GPathName& GetResourceFolderPath() const { return mFolder; }

  private:
    GPathName mFolder;
};

class GProductInfo {
  public:
    void SetApplicationName(const GString& name) { mApplicationName = name; }
    void SetCrypticApplicationName(const GString& name) { mCrypticName = name; }
    void SetVersionInfo(const GString& version) { mVersion = version; }
    void SetProductCode(const GString& code) { mProductCode = code; }

    const GString& GetApplicationName() const { return mApplicationName; }
    const GString& GetCrypticApplicationName() const { return mCrypticName; }
    const GString& GetVersionInfo() const { return mVersion; }
    const GString& GetProductCode() const { return mProductCode; }

  private:
    GString mApplicationName;
    GString mCrypticName;
    GString mVersion;
    GString mProductCode;
};

class GPrInitializeInfo {
  public:
    GResourceLocation& GetResourceLocation() { return mResources; }
    const GResourceLocation& GetResourceLocation() const { return mResources; }
    GProductInfo& GetProductInfo() { return mProduct; }
    const GProductInfo& GetProductInfo() const { return mProduct; }

  private:
    GResourceLocation mResources;
    GProductInfo mProduct;
};

#include "interop/VelPDF.h"

#include <exception>
#include <memory>

#include "interop/PdfMetadata.h"
#include "platform/pdf/GADoc.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GFileSystemBase.h"
#include "platform/pdf/GPrInterface.h"
#include "platform/pdf/GUTF8Encoding.h"
#include "platform/pdf/GflFlavorData.h"
#include "platform/pdf/GvdCoreLayer.h"
#include "platform/pdf/GvdtLayer.h"
#include "platform/velsys/Debug.h"
#include "platform/velsys/FileSupport.h"
#include "platform/velsys/Packages.h"

namespace VelPDF {

using namespace QuillonCore;

namespace {

// Never below 0: a finalisation without its initialisation is ignored.
int sInitCount = 0;
bool sReady = false;

constexpr std::uint32_t kResourceFolder = 0x72737263;  // 'rsrc'

GString utf8(const std::string& text) {
    return GString(text, GUTF8Encoding::GetInstance());
}

// The folder holding the CMap resources, else the application's resource folder.
VelSys::FileSpec resourceFolder() {
    VelSys::FileSpec folder;
    const auto cmaps = VelSys::Packages::GetInstance().GetResourceSpec("CMap", true);
    if (!cmaps.empty()) {
        folder = cmaps.front();
        if (!folder.ToParent()) folder = VelSys::FileSpec();
    } else if (!VelSys::FileSupport::GetAppPackageFolder(folder, kResourceFolder, false)) {
        folder = VelSys::FileSpec();
    }
    return folder;
}

GPrInitializeInfo startUpInfo(const VelSys::FileSpec& resources, const std::string& name,
                              const std::string& product, const std::string& version) {
    GPrInitializeInfo info;
    if (resources.IsValid())
        info.GetResourceLocation().SetResourceFolderPath(FileSpecToGPathName(resources));
    GProductInfo& about = info.GetProductInfo();
    about.SetApplicationName(utf8(name));
    about.SetCrypticApplicationName(utf8(name + version));
    about.SetVersionInfo(utf8(version));
    about.SetProductCode(utf8(product));
    return info;
}

// The steps whose failures do not stop the start-up.
template <class Step>
void tolerated(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        VelSys::debug("PDFLib init step failed: %s", e.what());
    }
}

void startFramework(std::string name, std::string product, const std::string& version) {
    if (name.empty()) name = "Quillon", product = "TORV";
    GPrInterface::InitBasicFrameworkLayer();
    const GBuffer nameBytes(name);
    GflFlavorData::SetInstance(std::make_unique<GflFlavorData>(
        nameBytes, nameBytes, nameBytes, nameBytes, GBuffer("ML"), 2, 0, 4, 0, 0, 3, GString()));
    GvdtLayer::Initialize(false);
    const VelSys::FileSpec resources = resourceFolder();
    const GPrInitializeInfo info = startUpInfo(resources, name, product, version);
    tolerated([&] {
        GPrInterface::Initialize(info);
        GPrInterface::sInterface->ApplySettings();
        GPrInterface::sInterface->SelfTest();
        FontAddDefaultSystemFolders();
    });
    tolerated(
        [&] { GvdCoreLayer::GetInstance().SetDigSigCertLocation(FileSpecToGPathName(resources)); });
}

void stopFramework() {
    tolerated([] {
        if (GvdtLayer::IsInitialized()) GvdtLayer::Finalize();
    });
    tolerated([] { GPrInterface::Finalize(); });
    GflFlavorData::SetInstance(nullptr);
}

// Opens the file, hands the document to read, and turns every failure into false.
template <class Read>
bool readDocument(const VelSys::FileSpec& pdf, Read&& read) {
    if (!sReady) return false;
    try {
        GADoc doc(FileSpecToGPathName(pdf));
        const bool found = read(doc);
        doc.Close();
        return found;
    } catch (const std::exception& e) {
        VelSys::debug("PDF read failed: %s", e.what());
        return false;
    }
}

}  // namespace

void CalderPDFLibInitialize(const char* applicationName, const char* productCode,
                            const char* version) {
    if (++sInitCount > 1) return;
    try {
        startFramework(applicationName ? applicationName : "", productCode ? productCode : "",
                       version ? version : "");
        sReady = GPrInterface::IsInitialized();
    } catch (const std::exception& e) {
        VelSys::debug("PDFLib init failed: %s", e.what());
        sReady = false;
    }
}

void CalderPDFLibFinalize() {
    if (sInitCount == 0) return;
    if (--sInitCount > 0) return;
    sReady = false;
    stopFramework();
}

bool CalderPDFLibIsReady() {
    return sReady;
}

GPathName FileSpecToGPathName(const VelSys::FileSpec& spec) {
    GPathName path;
    path.SetNativePath(spec.GetPathUtf8());
    return path;
}

void SetCalderPDFLibTempFolder(const VelSys::FileSpec& folder) {
    if (folder.IsValid() && folder.IsFolder())
        GFileSystemBase::AddSpecialPath(GFileSystemBase::kTemporaryFolder,
                                        FileSpecToGPathName(folder));
}

bool getCreatorAndCreationDate(const VelSys::FileSpec& pdf, std::string& creator,
                               std::string& creationDate) {
    readDocument(pdf, [&](const GADoc& doc) {
        PdfMetadata::ReadInfoString(doc, "/Creator", creator);
        PdfMetadata::ReadInfoString(doc, "/CreationDate", creationDate);
        return false;
    });
    return false;
}

bool getProducer(const VelSys::FileSpec& pdf, std::string& producer) {
    return readDocument(pdf, [&](const GADoc& doc) {
        return PdfMetadata::ReadInfoString(doc, "/Producer", producer);
    });
}

bool getMetadata(const VelSys::FileSpec& pdf, std::string& xml) {
    return readDocument(pdf, [&](const GADoc& doc) { return PdfMetadata::ReadXmp(doc, xml); });
}

bool GetAurelSettings(const VelSys::FileSpec& pdf, std::string& settings) {
    return readDocument(
        pdf, [&](const GADoc& doc) { return PdfMetadata::ReadAurelSettings(doc, settings); });
}

}  // namespace VelPDF

#include "platform/pdf/GPrInterface.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/pdf/GErrors.h"
#include "platform/pdf/GODocument.h"

GPrInterface* GPrInterface::sInterface = nullptr;

namespace {

bool sBasicLayer = false;
std::vector<std::string> sFontFolders;

class Framework : public GPrInterface {
  public:
    explicit Framework(const GPrInitializeInfo& info) : mPending(info) {}

    void ApplySettings() override { mSettings = mPending; }

    void SelfTest() override {
        GGuarded("PDF framework self-test", [] {
            GODocument made(true);
            made.InsertPage(0, GRectBase{0, 0, 72, 72}).SetContents("0 0 m 72 72 l S");
            QPDFWriter writer(made.GetADoc().GetQPDF());
            writer.setOutputMemory();
            writer.write();
            std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
            GADoc read(std::string_view(reinterpret_cast<const char*>(bytes->getBuffer()),
                                        bytes->getSize()),
                       "self-test");
            if (read.GetPageCount() != 1) throw GException("a written page did not read back");
        });
    }

    const GPrInitializeInfo& GetSettings() const override { return mSettings; }

  private:
    GPrInitializeInfo mPending;
    GPrInitializeInfo mSettings;
};

std::unique_ptr<Framework> sFramework;

}  // namespace

void GPrInterface::InitBasicFrameworkLayer() {
    sBasicLayer = true;
}

void GPrInterface::Initialize(const GPrInitializeInfo& info) {
    if (!sBasicLayer) throw GException("the basic framework layer is not initialised");
    if (sFramework) throw GException("the PDF framework is already initialised");
    sFramework = std::make_unique<Framework>(info);
    sInterface = sFramework.get();
}

void GPrInterface::Finalize() {
    if (!sBasicLayer) throw GException("the PDF framework is not initialised");
    sInterface = nullptr;
    sFramework.reset();
    sFontFolders.clear();
    sBasicLayer = false;
}

void FontAddDefaultSystemFolders() {
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) continue;
        if (std::find(sFontFolders.begin(), sFontFolders.end(), folder) == sFontFolders.end())
            sFontFolders.emplace_back(folder);
    }
}

std::vector<std::string> FontGetFolders() {
    return sFontFolders;
}

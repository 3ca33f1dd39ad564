#pragma once
// Pages of a PDF file as a temporary PostScript file, made by the pacify
// component. The file lives as long as the Pacifier (and its copies: they
// share it, and the last one deletes it). Construction either leaves a whole
// PostScript file or throws an int after telling the user: −1 when no
// temporary file can be made, otherwise the component's error code.
//
// When the component fails on text in CFF fonts (12) or on JPEG 2000 images
// (14), a repaired copy of the PDF (text outlined, images recompressed as
// JPEG) is converted instead, once; the copy lives as the PostScript does.

#include <memory>
#include <string>

#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "platform/velsys/filref.h"
#include "platform/velsys/Progress.h"

namespace QuillonCore {

class Pacifier {
  public:
    using Callback = void (*)(const char*);

    Pacifier(const VelSys::FileSpec& pdf, int page, int flag, Callback message, Callback warning,
             const VelSys::filref* temporaryFolder, bool option);
    Pacifier(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag, Callback message,
             Callback warning, const VelSys::filref* temporaryFolder, bool option);
    Pacifier(const Pacifier& other);
    Pacifier& operator=(const Pacifier& other);
    virtual ~Pacifier();

    void Initialize(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag,
                    const VelSys::filref* temporaryFolder, bool option);
    // Appends to the PostScript file; the file's error state (0 when fine).
    int WritePSBuffer(const unsigned char* bytes, int length);
    void HandleMessage(const char* text);
    void HandleWarning(const char* text);
    // False once the user cancelled the conversion under way.
    bool HandleIdle() const;

    const VelSys::FileSpec& GetPSFileSpec() const { return mPSFile; }
    const VelSys::filref* getTemporaryFolder() const {
        return mTemporaryFolder.isEmpty() ? nullptr : &mTemporaryFolder;
    }
    const std::string& getOriginalName() const { return mSourceName; }
    const std::string& getOriginalFullName() const { return mSourceFullName; }
    // The code that made a repaired copy necessary (12 or 14), 0 without one.
    int getRepairCode() const { return mRepair; }

  private:
    struct Files;
    int Run(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag, bool option);
    // Writes the repaired copy for the component's code; throws the int to
    // fail with after telling the user.
    void Repair(const VelSys::FileSpec& pdf, int code, int firstPage, int pageCount);
    VelSys::FileSpec CreateTemporaryFile();

    VelSys::FileSpec mPSFile;
    VelSys::FileSpec mRepairedPDF;
    VelSys::filref mTemporaryFolder;
    std::string mSourceName;
    std::string mSourceFullName;
    int mRepair = 0;
    // The component's text for the last failed run.
    std::string mErrorText;
    // Open only while the component writes; never shared by copies.
    std::unique_ptr<VelSys::fil> mOutput;
    bool mOutputFailed = false;
    // The progress of the conversion under way (null between runs).
    const VelSys::Progress* mProgress = nullptr;
    Callback mMessage = nullptr;
    Callback mWarning = nullptr;
    // The temporary files, deleted with the last Pacifier sharing them.
    std::shared_ptr<Files> mFiles;
};

}  // namespace QuillonCore

#pragma once
// The PDF library services: start and stop of the PDF framework for the
// process (counted), path conversion, and a few values read from existing
// PDF files. Values read are the raw bytes of the PDF string, or the decoded
// contents of the stream (at most 64 MiB).
//
// The readers give false, leaving their outputs as they were, when the file
// cannot be opened or read (damaged, encrypted with a user password, missing),
// when the value is absent or of another type, and while the framework is
// not started or failed to start.

#include <string>

#include "platform/pdf/GPathName.h"
#include "platform/velsys/FileSpec.h"

namespace VelPDF {

// Application name, product code, version text; null texts count as empty.
// Only the first of nested calls starts the framework; a start that fails is
// written to the debug output and leaves the readers refusing until a later
// start succeeds (after the matching finalisations).
void CalderPDFLibInitialize(const char* applicationName, const char* productCode,
                            const char* version);
// Ends one initialisation; the last one stops the framework. Without a
// matching initialisation it does nothing.
void CalderPDFLibFinalize();
// True between a successful start and the finalisation that stops it.
bool CalderPDFLibIsReady();

// Empty when the path is not valid UTF-8.
GPathName FileSpecToGPathName(const VelSys::FileSpec& spec);
// Where the framework puts temporary files; ignored unless the folder exists.
void SetCalderPDFLibTempFolder(const VelSys::FileSpec& folder);

// Fills creator and creation date from the Info dictionary where they are
// strings; always gives false (its callers look at the outputs).
bool getCreatorAndCreationDate(const VelSys::FileSpec& pdf, std::string& creator,
                               std::string& creationDate);
bool getProducer(const VelSys::FileSpec& pdf, std::string& producer);
// The catalog's XMP metadata stream.
bool getMetadata(const VelSys::FileSpec& pdf, std::string& xml);
// The editor's colour settings kept in the catalog (BrellPNDS → RDB → Aurel → Settings).
bool GetAurelSettings(const VelSys::FileSpec& pdf, std::string& settings);

}  // namespace VelPDF

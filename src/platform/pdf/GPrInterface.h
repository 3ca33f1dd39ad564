#pragma once
// Start and stop of the PDF framework for the process. The basic layer comes
// first, then Initialize with the start-up settings, then the two start-up
// operations of the interface object; Finalize undoes all of it. Starting
// twice or stopping what is not started is refused with GException, so
// unbalanced callers are found rather than double-freed.
//
// qpdf itself needs no start-up: what the framework keeps is its settings
// (product, resource folder, font folders) and the proof, by a self-test at
// start-up, that documents can be written and read back.

#include <string>
#include <vector>

#include "platform/pdf/GPrInitializeInfo.h"

class GPrInterface {
  public:
    virtual ~GPrInterface() = default;

    static void InitBasicFrameworkLayer();
    // Throws GException without the basic layer or when already initialised.
    static void Initialize(const GPrInitializeInfo& info);
    static void Finalize();
    static bool IsInitialized() { return sInterface != nullptr; }

    // The interface object while the framework is initialised, else null.
    static GPrInterface* sInterface;

    // Start-up operation 1: takes over the settings Initialize was given.
    virtual void ApplySettings() = 0;
    // Start-up operation 2: writes a one-page document in memory and reads it
    // back; throws GException when that does not work.
    virtual void SelfTest() = 0;

    virtual const GPrInitializeInfo& GetSettings() const = 0;
};

// Adds the system's font folders that exist to the framework's font folders.
void FontAddDefaultSystemFolders();
std::vector<std::string> FontGetFolders();

#pragma once
// An open PDF document: its Info dictionary, catalog and pages. Opened from a
// path or from bytes in memory with the empty user password (files that need
// another password are refused); damaged cross-reference data is repaired
// where qpdf can. qpdf's warnings are collected here instead of printed.
// Copies share the one document, which lives until the last copy goes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/GADict.h"
#include "platform/pdf/GAObject.h"
#include "platform/pdf/GPathName.h"

class QPDF;

class GADoc {
  public:
    // All throw GException when the file cannot be opened as a PDF.
    explicit GADoc(const GPathName& path);
    // The bytes are copied; description names the document in errors.
    GADoc(std::string_view bytes, const std::string& description);
    // A new document with a catalog and an empty page tree.
    static GADoc CreateEmpty();

    bool HasInfoDict() const;
    GAObject GetInfoDict() const;  // null when there is none
    GADict GetCatalog() const;
    int GetPageCount() const;
    // The warnings qpdf gave since the last call (repairs, damaged objects).
    std::vector<std::string> TakeWarnings();
    // This handle lets the document go (copies keep it); later calls on
    // this handle throw GException.
    void Close();
    bool IsOpen() const { return mState != nullptr; }

    QPDF& GetQPDF() const;

  private:
    struct State;
    GADoc() = default;
    std::shared_ptr<State> mState;
};

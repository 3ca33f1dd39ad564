#pragma once
// A PDF document for writing: made new or opened from a file, pages inserted
// and fetched by index, saved as a whole to a path. A save writes a temporary
// file beside the target and renames it only when everything was written, so
// a failed save (full disk, unwritable folder) throws GException and leaves
// no partial file under the final name.

#include "platform/pdf/GADoc.h"
#include "platform/pdf/GADocSaveParams.h"
#include "platform/pdf/GOPage.h"
#include "platform/pdf/GRectBase.h"

class GODocument {
  public:
    // A new empty document (the flag is the original call's "create").
    explicit GODocument(bool create);
    // Opens an existing file; throws GException like GADoc.
    explicit GODocument(const GPathName& path);

    // Inserts a page with this media box before the page at index (at the
    // end for index = page count); throws GException outside 0 … count.
    GOPage InsertPage(int index, const GRectBase& mediaBox);
    // Throws GException outside 0 … count − 1.
    GOPage GetPage(int index) const;
    int GetPageCount() const { return mDoc.GetPageCount(); }

    void Save(const GADocSaveParams& params);

    GADoc& GetADoc() { return mDoc; }
    const GADoc& GetADoc() const { return mDoc; }

  private:
    GADoc mDoc;
};

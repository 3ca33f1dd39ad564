#pragma once
// One page of a GODocument: its dictionary, media box and content. Valid as
// long as its document is.

#include <qpdf/QPDFPageObjectHelper.hh>

#include <string>

#include "platform/pdf/GADict.h"
#include "platform/pdf/GRectBase.h"

class GOPage {
  public:
    explicit GOPage(QPDFPageObjectHelper page) : mPage(std::move(page)) {}

    GADict GetDict() const;
    GRectBase GetMediaBox() const;
    // The content streams joined and decoded (capped like any stream).
    std::string GetContents() const;
    // Replaces the page's content by one stream (compressed when saved).
    void SetContents(const std::string& bytes);

    QPDFPageObjectHelper& GetHelper() { return mPage; }

  private:
    QPDFPageObjectHelper mPage;
};

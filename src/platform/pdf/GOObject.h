#pragma once
// An object of a page's content: it writes its operators when the page is
// finished, so it may still change after being appended.

#include "platform/pdf/GOContentWriter.h"

class GOResources;

class GOObject {
  public:
    virtual ~GOObject() = default;
    virtual void Emit(GOContentWriter& out, GOResources& resources) const = 0;
};

#pragma once
// A cell of a report's table: it measures and draws itself on a document.
// Rows share cells through shared pointers.

#include <memory>

#include "reports/OutputDocument.h"

namespace QuillonCore {

class ReportCell {
  public:
    virtual ~ReportCell() = default;
    virtual void GetDimensions(OutputDocument& doc, double& width, double& height) const = 0;
    virtual void Output(OutputDocument& doc, const double& x, const double& y) const = 0;
};

using ReportCellPtr = std::shared_ptr<ReportCell>;

}  // namespace QuillonCore

#pragma once
// The PDF component's one error type: every failure of the component,
// whatever qpdf or the system raised underneath, reaches callers as a
// GException carrying a UTF-8 description.

#include <exception>
#include <string>

class GException : public std::exception {
  public:
    explicit GException(std::string description) : mDescription(std::move(description)) {}

    const std::string& GetDescription() const { return mDescription; }
    const char* what() const noexcept override { return mDescription.c_str(); }

  private:
    std::string mDescription;
};

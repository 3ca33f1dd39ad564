#pragma once
// Any object of an open PDF document. Indirect references resolve on access;
// a reference to an object that does not exist reads as null. Type tests never
// throw: an object that cannot be loaded is of no type. The qpdf handle is
// open to the component's other classes (and to code that edits documents).

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>

class GAObject {
  public:
    GAObject() : mHandle(QPDFObjectHandle::newNull()) {}
    explicit GAObject(QPDFObjectHandle handle) : mHandle(std::move(handle)) {}

    bool IsNull() const;
    bool IsString() const;
    bool IsName() const;
    bool IsNumber() const;
    bool IsArray() const;
    bool IsDict() const;  // a stream is not a dictionary here
    bool IsStream() const;

    // The value of a name ("/Type" gives "/Type") or number; nothing for other types.
    std::optional<std::string> GetName() const;
    std::optional<double> GetNumber() const;

    // qpdf's accessors are not const even where they only read.
    QPDFObjectHandle& GetHandle() const { return mHandle; }

  private:
    mutable QPDFObjectHandle mHandle;
};

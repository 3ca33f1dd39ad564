#pragma once
// Any object of an open PDF document. Indirect references resolve on access;
// a reference to an object that does not exist reads as null. Type tests never
// throw: an object that cannot be loaded is of no type. Objects fetched from a
// GADoc keep their document alive. The qpdf handle is open to the component's
// other classes (and to code that edits documents).

#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <optional>
#include <string>

class GAObject {
  public:
    GAObject() : mHandle(QPDFObjectHandle::newNull()) {}
    // owner: what keeps the handle's document alive (shared with the values
    // looked up through this object).
    explicit GAObject(QPDFObjectHandle handle, std::shared_ptr<const void> owner = {})
        : mHandle(std::move(handle)), mOwner(std::move(owner)) {}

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
    // Another object of the same document (kept alive the same way).
    GAObject Sibling(QPDFObjectHandle handle) const { return GAObject(std::move(handle), mOwner); }

  private:
    mutable QPDFObjectHandle mHandle;
    std::shared_ptr<const void> mOwner;
};

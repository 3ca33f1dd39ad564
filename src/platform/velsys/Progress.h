#pragma once
// A scoped sign that a long operation is under way, for code that can be
// cancelled but reports no fraction. The host's progress display covers the
// life of the outermost one; isCanceled() asks the host whether the user
// cancelled (without a host query installed: never).

#include <functional>

namespace VelSys {

class Progress {
  public:
    using CancelQuery = std::function<bool()>;

    Progress();
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool isCanceled() const;

    // Installs the host's query and returns the previous one.
    static CancelQuery SetCancelQuery(CancelQuery query);
    // How many Progress objects are alive.
    static int Depth();
};

}  // namespace VelSys

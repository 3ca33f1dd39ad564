#pragma once
// A line of progress text on stderr ("Page 2 of 5"), redrawn in place while
// the work goes on. Like the progress bar, it is drawn only when stderr is a
// terminal: logs and pipes never receive carriage returns or progress text.

namespace Quillon {

class ProgressLine {
  public:
    // Draws text over the line shown before; a plain function, so that it can
    // be handed to the library as a message callback.
    static void Show(const char* text);
    // Ends a line that was drawn, so that what follows starts a line of its own.
    static void Finish();

  private:
    static bool sShown;
};

}  // namespace Quillon

#pragma once
// The framework's document-tools layer: started after the basic layer and
// stopped before it. Stopping what is not started throws GException.

class GvdtLayer {
  public:
    static void Initialize(bool withViewer);
    static void Finalize();
    static bool IsInitialized();
};

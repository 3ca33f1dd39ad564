#pragma once
// Device colours: the space and its components (fractions, clamped to 0..1).

#include <vector>

#include "platform/pdf/GOContentWriter.h"

enum class GOColorSpace { DeviceRGB, DeviceCMYK };

class GOColorValue {
  public:
    GOColorSpace GetSpace() const { return mSpace; }
    const std::vector<double>& GetComponents() const { return mComponents; }
    // Writes the operator that selects this colour (rg/k for filling, RG/K for stroking).
    void Emit(GOContentWriter& out, bool stroking) const;

  protected:
    GOColorValue(GOColorSpace space, std::vector<double> components);

  private:
    GOColorSpace mSpace;
    std::vector<double> mComponents;
};

class GORGBValue : public GOColorValue {
  public:
    GORGBValue(double r, double g, double b) : GOColorValue(GOColorSpace::DeviceRGB, {r, g, b}) {}
};

class GOCMYKValue : public GOColorValue {
  public:
    GOCMYKValue(double c, double m, double y, double k)
        : GOColorValue(GOColorSpace::DeviceCMYK, {c, m, y, k}) {}
};

// A decoration that spins its object about its own axes at random speeds, drawn again every few seconds.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace oru::game {

class RotationCube : public Cloneable<RotationCube> {
  public:
    void Start() override { DrawSpeeds(); }
    void Update() override;

    // For tests and tools: the countdown and the speeds.
    float RamdonTime() const { return ramdonTime; }
    Vec3 RotateDir() const { return rotateDir; }

  private:
    // Speeds about x, y and z (drawn in that order) in [5, 10), then the countdown in [2, 5) seconds.
    void DrawSpeeds();

    float ramdonTime = 0;
    Vec3 rotateDir;
};

}  // namespace oru::game

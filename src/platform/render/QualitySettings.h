#pragma once

#include <string>
#include <vector>

namespace platform {

// What one quality level draws.
struct QualityLevel {
    std::string name;
    // Point lights per draw, nearest first (0..8).
    int pointLights;
    // Light every surface per vertex (as the VertexLit path does), not per pixel.
    bool vertexLighting;
    // Light what never moves per pixel too; otherwise per vertex, so most of the screen
    // costs a texture read a pixel.
    bool staticPerPixel;
    // Shadows of what moves (ball, flippers) in a shadow map fitted around them.
    bool shadows;
    bool softShadows;
    int shadowMapSize;
    // Surfaces further than this from the camera take no shadows.
    float shadowDistance;
    // Share of the screen's width and height the table is drawn at, then stretched to the
    // screen (the overlays stay sharp): on a phone's screen the cheap levels shade a
    // quarter or half of the pixels.
    float renderScale;
    // Lit lamps shed a soft pool of light around them (a few small quads, one draw).
    bool lampHalos;
    // Lit lamps bloom instead: what glows in the frame, blurred at 1/bloomDivisor of its
    // width and height, is added back around it; 0 for none. Passes over the whole screen cost
    // much more than the halos on a software renderer.
    int bloomDivisor;
    // Edge in pixels of the cube map that chrome reflects, taken from the scene once; 0 for
    // the drawn sky alone.
    int environmentSize;
    // A faint reflection of the room's lights on the glass over the playfield.
    bool glassReflection;
};

// The quality levels, from "Fastest" to "Fantastic"; a change shows from the next frame.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Clamped into the list.
    static void SetQualityLevel(int level);
    // One step; they stop at the ends of the list.
    static void IncreaseLevel();
    static void DecreaseLevel();
    static const QualityLevel& current();
    static const std::vector<QualityLevel>& levels();
};

}  // namespace platform

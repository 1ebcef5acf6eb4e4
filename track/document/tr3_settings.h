#pragma once
// The program settings that the 3D export writes into its header or that decide what it
// writes; the shell fills them from its settings, the document layer keeps the defaults.

#include <string>

struct Tr3Settings {
    std::string modelFolder;        // "PfadFwk"
    bool reportMissingModel = true; // "FWKDateiMelden"
    int routeWidth = 70;            // "Trasse", H0 mm
    bool ribsAtOnce = true;         // "Spanten"
    bool text3d = true;             // "3dText"
    bool cameraDialog = false;      // "KameraDialog"
    bool realisticWires = true;     // seventh value of "Oberleitung"
    int resolution = 1;             // "Aufloesung": 2 high, 1 normal
    bool bedding = true;            // "Bettung3d"
    bool escCloses = false;         // "EscTaste"
    bool floor = true;              // "Fussboden"
    bool rocksOnly = false;         // "NurFelsen"
    bool backdrops = true;          // "Kulissen3D"
    bool waterColour = false;       // "WasserFarbe3D"
    int waterTexture = 1;           // "WasserTextur"
};

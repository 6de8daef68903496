// The seven kinds of fighters and objects: their sizes and speeds (kinds.cpp,
// which holds nothing else, so the map editor can link it alone).
#pragma once

constexpr int KindCount = 7;

struct CharacterKind {
    float halfWidth;
    double walkSpeed;
    float footDepth;
    float headHeight;
    bool carryable;
};

extern const CharacterKind characterKindRows[KindCount];

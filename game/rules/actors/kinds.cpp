#include "rules/actors/actors.h"

const CharacterKind characterKindRows[KindCount] = {
    {0.3f, 0.05, 0.48f, 0.48f, false},  {0.3f, 0.03, 0.48f, 0.48f, false},
    {0.4f, 0.04, 0.48f, 0.48f, false},  {0.4f, 0.03, 0.5f, 0.3f, false},
    {0.4f, 0.03, 0.27f, 0.25f, false},  {0.13f, 0.03, 0.01f, 0.26f, true},
    {0.408f, 0.03, 0.32f, 0.32f, true},
};

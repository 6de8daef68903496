// Drawing an MD2 model at one frame, at the current transform.
#pragma once

struct ModelSlot;

// The frame's triangles with the slot's skin coordinates; a frame past the
// stored ones shows the nearest stored frame, a model without frames nothing.
void drawModelFrame(const ModelSlot &slot, int frame);
// A fighter or an item in its slot's texture, turned a quarter to face ahead.
void drawCharacterModel(int kind, int frame);
void drawItemModel(int slot, int frame);

// What a view inside the level can see. The open space is the rooms (empty
// blocks); a room's face with a picture hides all that lies behind it, so out
// of a room the eye sees only through its faces without one. Each such face
// leads into the rooms beyond it, is closed by pictured faces lying in its
// plane, or looks outside, where nothing hides anything and the sky shows.
// A view walks the rooms from the eye's through those openings, each seen
// through a part of the screen, and draws only the faces the walk reaches.
#pragma once
#include "worldmesh/worldmesh.h"

#include <vector>

// A flat box lying in a room's face: where the face leads into `room`, or
// outside when `room` is -1.
struct RoomOpening {
    int room;
    float low[3], high[3];
};

// A block's box and its six faces (1..6 at 0..5), whether each has a picture.
struct BlockBox {
    float low[3], high[3];
    float faceLow[6][3], faceHigh[6][3];
    bool closed[6];
};

struct Room : BlockBox {
    std::vector<RoomOpening> openings[6];
    std::vector<int> faces; // the mesh's faces that meet the room
};

struct RoomGraph {
    std::vector<Room> rooms;
    // Solids that close an opening from inside its room (a wall piece standing
    // in the doorway's plane): an eye in or at one of them sees past it.
    std::vector<BlockBox> closers;
    std::vector<float> faceLow, faceHigh; // 3 a mesh face: its box
};

// The rooms of the two tables and the openings between them; `mesh` is what
// was built from the same tables.
void buildRoomGraph(RoomGraph &graph, const WorldMesh &mesh, const BlockTable &empty,
                    const BlockTable &full);

struct ViewGeometry {
    const double *projection, *modelview; // column-major, as GL keeps them
    double depthLimit;                    // 0: none
    float skyLow[3], skyHigh[3];          // the sky box, drawn after the world
};

// What the view draws: the mesh's faces, and where the sky can show.
struct Sight {
    std::vector<char> shown; // one a mesh face
    bool wholeSky = true;
    std::vector<ScreenRect> sky; // when not whole: the parts of the screen it may show in
};

// The faces the eye can see, walking the rooms through their openings; with
// the eye outside every room, every face in the frustum.
void lookThroughRooms(const WorldMesh &mesh, const RoomGraph &graph, const ViewGeometry &view,
                      Sight &sight);

// The shown faces, in their order, as runs of one texture each.
void shownRuns(const WorldMesh &mesh, const Sight &sight, std::vector<FaceRun> &runs);

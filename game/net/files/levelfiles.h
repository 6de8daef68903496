// A level's three files as network play sees them: their digests, and the
// copies a client keeps of a server's files in its own "reseau/" folder,
// never over its own.
#pragma once
#include "net/protocol/messages.h"

#include <cstdint>
#include <string>

namespace net {

constexpr const char *ReceivedFolder = "reseau";
// What "reseau/" keeps at most: a server cannot fill the player's disk. The
// oldest files go first; 120 files are 40 levels.
constexpr uint64_t MaxReceivedBytes = 8u << 20;
constexpr int MaxReceivedFiles = 120;

// The most a peer sends or takes of each file (map, match, weapons): the
// map's reader limit; the text files get far more than any real one needs.
size_t levelFileLimit(int file);

uint64_t digestOf(const Bytes &bytes);

// The file, whole, up to its limit; false when missing or too big.
bool readLevelFile(const std::string &path, int file, Bytes &out);

// The name and digest of a level file of `folder`, as a server announces it.
LevelFile describeLevelFile(const std::string &folder, const std::string &name, int file);

// Where under `folder` a client finds the announced file: the name itself when
// its own copy is the same, else the received copy; empty when it has neither.
std::string findLevelFile(const std::string &folder, const LevelFile &wanted, int file);

// Stores a received file as folder/reseau/name, whole or not at all, then
// keeps the folder to its cap; false when the name is unsafe, the file past
// its limit, the bytes not the announced ones or the write fails.
bool storeReceivedFile(const std::string &folder, const LevelFile &wanted, int file,
                       const Bytes &bytes);

} // namespace net

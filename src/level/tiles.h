// The tiles of a board, one row each: the character a level file holds, its name,
// whether the editor can place it and with which function key, the tile whose
// picture it shows, its square on the sprite sheet, the movement classes the rules
// give its true terrain, how it shows on the board at level start and what the
// player gets on it. The glyphs of the sprite sheet that are no tile (digits,
// status icons, the editor's cursor) follow. Code names tiles by the constants
// below, never by their characters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qtod {

// The tile characters, as level files and the boards hold them.
namespace tile {
inline constexpr char kBlank = '.';
inline constexpr char kDigWall = '!';
inline constexpr char kSolWall = '@';
inline constexpr char kLadder = '#';
inline constexpr char kExitLadder = '$';
inline constexpr char kCatwalk = '%';
inline constexpr char kPlayer = '*';
inline constexpr char kEnemy = '(';
inline constexpr char kDeath = '&';
inline constexpr char kGold = '^';
inline constexpr char kInvisWall = 'I';
inline constexpr char kFakeWall = 'A';
inline constexpr char kImmedExit = 'R';
inline constexpr char kTeleporter = 'F';
inline constexpr char kHole = 'X';
inline constexpr char kWallWalkToken = 'T';
inline constexpr char kBonus = '+';
inline constexpr char kNone = ' ';  // a cell a short file row leaves empty: no tile
}  // namespace tile

// The sprite-sheet glyphs that never stand in a board cell.
namespace glyph {
inline constexpr char kCursor = ')';       // the editor's cursor
inline constexpr char kSpareLife = 'M';    // one spare life on the status line
inline constexpr char kWalkCharge = 'G';   // one wall-walk charge on the status line
inline constexpr char kStatusBlank = 'B';  // erases a status cell
inline constexpr char kDigit0 = '0';       // the digits '0' to '9' follow in order
}  // namespace glyph

// Movement classes, as bits; the last two are read on the shown board.
enum TileClass : uint16_t {
  kBlocks = 1,          // cannot be entered from any side
  kFooting = 2,         // a figure directly above stands on it
  kHolds = 4,           // a figure inside hangs or clings there
  kClimbable = 8,       // a figure inside can go up
  kLeavableDown = 16,   // a figure inside can go down
  kDeadly = 32,         // the player dies in it
  kStopsDigging = 64,   // shown beside the player, it keeps him from digging below it
  kEndsWallWalk = 128,  // shown where a wall walk ends, it kills the player
};

// What the player gets on a tile: pickups on the shown board, the others on the
// true terrain.
enum class PlayerGets : uint8_t {
  kNothing,
  kGold,           // counts towards the exit ladders
  kBonus,          // points only
  kWallWalkToken,  // points and one wall-walk charge
  kLevelWon,       // the level is completed at once
  kTeleport,       // a jump to the other end of the pair
};

// Where a tile comes from.
enum class Source : uint8_t {
  kEditorKey,  // in level files; the editor's tile keys place it
  kLinked,     // in level files; the editor places it by linking teleporters
  kPlay,       // made in play only, never written by the editor
};

struct TileInfo {
  char character;         // also the editor's key for it, when its keys place it
  std::string_view name;  // as the editor's legend and the art tools show it
  Source source;
  int functionKey;  // the editor's F1 to F10 that places it, 0 for none
  char drawnAs;     // the tile whose picture it shows
  int sheetX;       // its square on the sprite sheet (that of drawnAs)
  int sheetY;
  uint16_t classes;
  char shownAtStart;  // what the board shows of it at level start
  PlayerGets gets;
  int points;  // the score for taking it
};

// In the order their squares are cut from the sheet; a tile drawn as another has
// no square of its own.
inline constexpr std::array<TileInfo, 17> kTiles{{
    {tile::kSolWall, "Sol. Wall", Source::kEditorKey, 2, tile::kSolWall, 272, 184,
     kBlocks | kFooting | kStopsDigging | kEndsWallWalk, tile::kSolWall, PlayerGets::kNothing, 0},
    {tile::kDigWall, "Dig. Wall", Source::kEditorKey, 3, tile::kDigWall, 280, 184,
     kBlocks | kFooting | kStopsDigging | kEndsWallWalk, tile::kDigWall, PlayerGets::kNothing, 0},
    {tile::kLadder, "Ladder", Source::kEditorKey, 4, tile::kLadder, 288, 184,
     kFooting | kHolds | kClimbable | kLeavableDown | kStopsDigging, tile::kLadder,
     PlayerGets::kNothing, 0},
    // Hidden until the last gold is taken, but footing and holding all along.
    {tile::kExitLadder, "Exit Ladder", Source::kEditorKey, 5, tile::kExitLadder, 296, 184,
     kFooting | kHolds | kClimbable | kLeavableDown | kStopsDigging, tile::kBlank,
     PlayerGets::kNothing, 0},
    {tile::kCatwalk, "Catwalk", Source::kEditorKey, 6, tile::kCatwalk, 304, 184,
     kHolds | kLeavableDown | kStopsDigging, tile::kCatwalk, PlayerGets::kNothing, 0},
    {tile::kWallWalkToken, "Wall-walk token", Source::kPlay, 0, tile::kWallWalkToken, 312, 184,
     kLeavableDown, tile::kWallWalkToken, PlayerGets::kWallWalkToken, 5000},
    // The start marks: the board keeps a Blank where they stand.
    {tile::kPlayer, "Player", Source::kEditorKey, 8, tile::kPlayer, 272, 192, 0, tile::kBlank,
     PlayerGets::kNothing, 0},
    {tile::kEnemy, "Enemy", Source::kEditorKey, 9, tile::kEnemy, 280, 192, 0, tile::kBlank,
     PlayerGets::kNothing, 0},
    {tile::kGold, "Gold", Source::kEditorKey, 7, tile::kGold, 288, 192, kLeavableDown, tile::kGold,
     PlayerGets::kGold, 100},
    {tile::kDeath, "Death", Source::kEditorKey, 10, tile::kDeath, 296, 192,
     kLeavableDown | kDeadly | kEndsWallWalk, tile::kDeath, PlayerGets::kNothing, 0},
    {tile::kBlank, "Blank", Source::kEditorKey, 1, tile::kBlank, 304, 192, kLeavableDown,
     tile::kBlank, PlayerGets::kNothing, 0},
    {tile::kBonus, "Bonus", Source::kPlay, 0, tile::kBonus, 312, 192, kLeavableDown, tile::kBonus,
     PlayerGets::kBonus, 1000},
    {tile::kFakeWall, "Fake Wall", Source::kEditorKey, 0, tile::kFakeWall, 288, 160, kLeavableDown,
     tile::kSolWall, PlayerGets::kNothing, 0},
    // A figure in a teleporter cannot be left downward.
    {tile::kTeleporter, "Teleporter", Source::kLinked, 0, tile::kTeleporter, 296, 160, 0,
     tile::kTeleporter, PlayerGets::kTeleport, 0},
    {tile::kImmedExit, "Immed. Exit", Source::kEditorKey, 0, tile::kImmedExit, 304, 160,
     kLeavableDown, tile::kImmedExit, PlayerGets::kLevelWon, 0},
    {tile::kInvisWall, "Invis. Wall", Source::kEditorKey, 0, tile::kInvisWall, 312, 160,
     kBlocks | kFooting, tile::kBlank, PlayerGets::kNothing, 0},
    // A dug-out Dig. Wall, drawn as a Blank.
    {tile::kHole, "Hole", Source::kPlay, 0, tile::kBlank, 304, 192, kLeavableDown, tile::kHole,
     PlayerGets::kNothing, 0},
}};

struct GlyphInfo {
  char character;
  std::string_view name;
  int sheetX;
  int sheetY;
};

// In the order their squares are cut, after the tiles.
inline constexpr std::array<GlyphInfo, 14> kGlyphs{{
    {glyph::kCursor, "Cursor", 272, 160},
    {glyph::kDigit0 + 1, "Digit 1", 272, 168},
    {glyph::kDigit0 + 2, "Digit 2", 280, 168},
    {glyph::kDigit0 + 3, "Digit 3", 288, 168},
    {glyph::kDigit0 + 4, "Digit 4", 296, 168},
    {glyph::kDigit0 + 5, "Digit 5", 304, 168},
    {glyph::kWalkCharge, "Charge", 312, 168},
    {glyph::kDigit0 + 6, "Digit 6", 272, 176},
    {glyph::kDigit0 + 7, "Digit 7", 280, 176},
    {glyph::kDigit0 + 8, "Digit 8", 288, 176},
    {glyph::kDigit0 + 9, "Digit 9", 296, 176},
    {glyph::kDigit0, "Digit 0", 304, 176},
    {glyph::kSpareLife, "Life", 312, 176},
    {glyph::kStatusBlank, "Blank status cell", 280, 160},
}};

// One 8 by 8 square of the sprite sheet: the character it draws and its top-left pixel.
struct SheetSquare {
  char character;
  std::string_view name;
  int x;
  int y;
};

// Every square of the sheet in cutting order: the tiles with a picture of their
// own, then the glyphs.
inline constexpr int kSheetSquareCount = [] {
  int n = static_cast<int>(kGlyphs.size());
  for (const TileInfo& t : kTiles) n += t.drawnAs == t.character;
  return n;
}();

inline constexpr std::array<SheetSquare, kSheetSquareCount> kSheetSquares = [] {
  std::array<SheetSquare, kSheetSquareCount> squares{};
  int i = 0;
  for (const TileInfo& t : kTiles) {
    if (t.drawnAs == t.character) squares[i++] = {t.character, t.name, t.sheetX, t.sheetY};
  }
  for (const GlyphInfo& g : kGlyphs) squares[i++] = {g.character, g.name, g.sheetX, g.sheetY};
  return squares;
}();

// The square of the sheet each character is drawn with (an index into
// kSheetSquares), -1 for one without a picture. A tile drawn as another (the dug
// hole looks like an empty cell) shares that one's square.
inline constexpr std::array<int8_t, 256> kSquareOfCharacter = [] {
  std::array<int8_t, 256> index{};
  index.fill(-1);
  for (int i = 0; i < kSheetSquareCount; ++i) {
    index[static_cast<unsigned char>(kSheetSquares[i].character)] = static_cast<int8_t>(i);
  }
  for (const TileInfo& t : kTiles) {
    index[static_cast<unsigned char>(t.character)] = index[static_cast<unsigned char>(t.drawnAs)];
  }
  return index;
}();

constexpr int SheetSquareOf(char c) {
  return kSquareOfCharacter[static_cast<unsigned char>(c)];
}

// The row of a tile character, or nullptr.
constexpr const TileInfo* FindTile(char tile) {
  for (const TileInfo& t : kTiles)
    if (t.character == tile) return &t;
  return nullptr;
}

// The classes of every character, 0 for one that is no tile.
inline constexpr std::array<uint16_t, 256> kTileClasses = [] {
  std::array<uint16_t, 256> classes{};
  for (const TileInfo& t : kTiles) classes[static_cast<unsigned char>(t.character)] = t.classes;
  return classes;
}();

constexpr bool HasClass(char tile, TileClass c) {
  return (kTileClasses[static_cast<unsigned char>(tile)] & c) != 0;
}

// What the board shows of a tile at level start; a character that is no tile
// stays as it is.
constexpr char ShownAtStart(char tile) {
  const TileInfo* t = FindTile(tile);
  return t != nullptr ? t->shownAtStart : tile;
}

// What the player gets on each character, kNothing for one that is no tile: a
// table, for play asks it of the player's cell on every tick.
inline constexpr std::array<PlayerGets, 256> kTileGets = [] {
  std::array<PlayerGets, 256> gets{};
  gets.fill(PlayerGets::kNothing);
  for (const TileInfo& t : kTiles) gets[static_cast<unsigned char>(t.character)] = t.gets;
  return gets;
}();

constexpr PlayerGets GetsOn(char tile) {
  return kTileGets[static_cast<unsigned char>(tile)];
}

// The editor writes it to level files.
constexpr bool IsLevelFileTile(char tile) {
  const TileInfo* t = FindTile(tile);
  return t != nullptr && t->source != Source::kPlay;
}

}  // namespace qtod

// Placeholders for game routines not yet written; each is removed when it is built.
#include "game/game.h"

namespace qtod {

void PlayerStep(Program& p) {
  (void)p;
}
void ReadPlayerKey(Program& p) {
  (void)p;
}
void Teleport(Program& p) {
  (void)p;
}
void WallWalk(Program& p) {
  (void)p;
}
void ChooseEnemyDirection(Program& p, int n) {
  (void)p;
  (void)n;
}
void EnemyStep(Program& p, int n) {
  (void)p;
  (void)n;
}
bool IsRowShown(const Program& p, int row) {
  (void)p;
  (void)row;
  return false;
}
void FlipViewPage(Program& p) {
  (void)p;
}

}  // namespace qtod

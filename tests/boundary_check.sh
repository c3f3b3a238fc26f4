#!/usr/bin/env bash
# Fails when game code includes a platform header: the game sees engine types only.
set -euo pipefail
dir=${1:?usage: boundary_check.sh GAME_DIR}
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|epoxy/|bullet/|Bullet|btBullet|LinearMath/|BulletCollision/|BulletDynamics/|recastnavigation/|Recast|Detour|DetourCrowd)'
if hits=$(grep -rnE "$pattern" "$dir" --include='*.h' --include='*.hpp' --include='*.cpp' 2>/dev/null); then
  echo "game code must not include platform headers:"
  echo "$hits"
  exit 1
fi
echo "boundary ok: no platform headers under $dir"

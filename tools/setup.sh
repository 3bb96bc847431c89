# Shared by ./play and ./check: install what is missing, configure, build.
set -euo pipefail
LEXARO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What the build writes into the program folder is read by every account that
# plays from it, whatever the builder's own umask.
umask 022

lexaro_install_packages() {
  local missing=()
  while read -r pkg; do
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$LEXARO_ROOT/tools/packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
    install -y --no-install-recommends "${missing[@]}"
}

# lexaro_build <build-dir> [--target <t>] [cmake options...]
lexaro_build() {
  local dir=$1; shift
  local target=()
  if [ "${1:-}" = --target ]; then
    target=(--target "$2")
    shift 2
  fi
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$LEXARO_ROOT" -B "$dir" "${gen[@]}" "$@"
  else
    cmake -S "$LEXARO_ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)" "${target[@]}"
}

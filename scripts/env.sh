# Shared build settings for the run and test scripts (sourced).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
jobs=$(nproc)
configure() { # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
  # Ninja does not rerun moc when new sources arrive through the folder globs: force the scan.
  find "$root/$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
}

# Sourced by the comparison scripts: makes sure the peer program they measure
# against is installed, installing its Debian package when run as root.
#
#   need_peer_tool SCRIPT PROGRAM PACKAGE
need_peer_tool() {
  local script=$1 program=$2 package=$3
  command -v "$program" >/dev/null && return 0
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >/dev/null
  fi
  command -v "$program" >/dev/null || { echo "$script: install the Debian package $package ($program)" >&2; exit 2; }
}
